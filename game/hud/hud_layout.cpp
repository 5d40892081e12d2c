// hud_layout.cpp: the HUD's texts and formulas, free of any drawing.
#include "game/hud/hud_layout.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <limits>
#include "game/rules/survival.h"
#include "game/view/ui_font.h"
#include "world/clamps.h"
#include "world/world_queries.h"

// Keeps the HUD's text and geometry as plain functions of passed-in values, with no drawing: each
// text is formatted into a HudLine's fixed 384-byte buffer, and the numbers are screen positions,
// sizes and thresholds. The draw code calls these and only places the results. PromptText and
// GoalText choose their case by testing conditions in a fixed order, so the first match wins.
// Clamps and guards keep NaN or out-of-range inputs from reaching an int cast or a bar width.
HudLine FormatHudLine(const char* format, ...) {
    HudLine line;
    va_list args;
    va_start(args, format);
    // vsnprintf writes at most buf.size() bytes including the terminator, so overlong text is cut
    // at 383 bytes.
    std::vsnprintf(line.buf.data(), line.buf.size(), format, args);
    va_end(args);
    return line;
}

namespace hud {

namespace {

// Passing the text through "%s" keeps any '%' in it from being read as a conversion.
HudLine Copy(const char* text) {
    return FormatHudLine("%s", text);
}

}  // namespace

// The stages are tested in order and the first one still open is shown. The final text appears
// only once all three are met.
HudLine GoalText(const GoalState& s) {
    if (!s.rewardGiven) {
        return FormatHudLine("Этап 1/3 - поделись едой с выжившими: %d / %d (F у котла)", s.foodShared,
                             cfg::kFoodForReward);
    }
    if (s.furnaceBroken) {
        return FormatHudLine("Этап 2/3 - почини большой котёл: части %d / %d (ищи в городах)", s.partsInstalled,
                             kFurnacePartsNeeded);
    }
    if (s.homeFuel < cfg::kWinFuelSeconds) {
        // Fuel seconds are shown as whole minutes, truncated: 179 s reads 2 min.
        return FormatHudLine("Этап 3/3 - запаси огонь в котле: %d / %d мин", static_cast<int>(s.homeFuel / 60.0f),
                             kFuelGoalMinutes);
    }
    return Copy("Дом переживёт зиму - огонь не гаснет");
}

// timeOfDay is a fraction of a day. For example, 0.5625 gives 13.5 hours, which reads 13:30. The %
// 24 wraps a full 1.0 back to 0:00.
ClockTime ClockFromTimeOfDay(float timeOfDay) {
    const float hours = timeOfDay * 24.0f;
    const int hour = static_cast<int>(hours) % 24;
    const int minute = static_cast<int>((hours - std::floor(hours)) * 60.0f) % 60;
    return ClockTime{hour, minute};
}

const char* WeatherWord(float weatherIntensity) {
    // The tests are strict: an intensity of exactly 0.7 reads snowfall, and exactly 0.15 reads
    // clear.
    if (weatherIntensity > 0.7f) return "blizzard";
    if (weatherIntensity > 0.15f) return "snowfall";
    return "clear";
}

int ShownMetres(float distance) {
    // Casting a float outside int's range is undefined behaviour, so the guards come first.
    // 2147483648 is 2^31 and exact in float. NaN fails both comparisons in this line, which makes
    // it return 0.
    if (!(distance < 2147483648.0f)) return distance > 0.0f ? std::numeric_limits<int>::max() : 0;
    if (!(distance > -2147483648.0f)) return std::numeric_limits<int>::min();
    return static_cast<int>(distance);
}

HudLine AirshipLineText(const AirshipLineValues& v) {
    // "%%" prints a literal percent sign after the throttle, which is scaled from 0..1 to a whole
    // percent.
    return FormatHudLine(
        "корабль  огонь %.0f с   бункер %d   уголь %d   кабина %d C   высота %.0f   тяга %d%%"
        "   скорость %.0f   печь %d C",
        static_cast<double>(v.fuel), v.bunkerCoal, v.coalCarried, ShownTemperature(v.cabinTemp),
        static_cast<double>(v.altitude), ui::HalfUp(v.throttle * 100.0f), static_cast<double>(v.speed),
        ShownTemperature(v.furnaceTemp));
}

HudLine TowerLineText(int currentFloor, int floorCount, int dockFloor, bool moored) {
    // Floors are counted from zero in the game but shown from one.
    return FormatHudLine("башня  этаж %d / %d   причал %d   %s", currentFloor + 1, floorCount, dockFloor + 1,
                         moored ? "причален" : "дрейфует");
}

WarningRows AirshipWarnings(bool piloting, float airshipFuel, float warmth) {
    WarningRows rows{0, 0};
    // The first warning shown takes row 74. The freezing warning moves down to 98 only when the
    // cold-furnace warning holds 74.
    if (piloting && airshipFuel <= 0.0f) rows.coldFurnaceY = 74;
    if (warmth < 25.0f) rows.freezingY = rows.coldFurnaceY != 0 ? 98 : 74;
    return rows;
}

WarningRows TowerWarnings(float warmth) {
    // The tower has no furnace warning, so freezing always takes the first row.
    return WarningRows{0, warmth < 25.0f ? 74 : 0};
}

float NeedFillWidth(float value) {
    // The value is taken as a fraction of kNeedMax, passed through Clamp01NanToZero, and scaled to
    // the 160 px bar.
    return Clamp01NanToZero(value / cfg::kNeedMax) * kNeedBarWidth;
}

bool NeedFillShown(float fillWidth) {
    // Fills of 2 px or less are not drawn at all.
    return fillWidth > 2.0f;
}

float ThermometerColumn(float temperature) {
    // Maps -65 to -30 degrees onto a column 0 to 88 px tall. For example, -47.5 gives 0.5, a 44 px
    // column.
    return Clamp01NanToZero((temperature + 65.0f) / 35.0f) * 88.0f;
}

bool ThermometerColumnShown(float height) {
    return height > 1.0f;
}

int ShownTemperature(float temperature) {
    return static_cast<int>(std::lround(temperature));
}

float HomeDistance(float homeX, float homeZ, float playerX, float playerZ) {
    const float dx = homeX - playerX;
    const float dz = homeZ - playerZ;
    return std::sqrt(dx * dx + dz * dz);
}

float FreezeSeconds(float coldestWarmth) {
    // A warmth of 8 gives 50 s. fmax turns a negative warmth, and also NaN, into 0.
    return std::fmax(coldestWarmth / 0.16f, 0.0f);
}

HudLine MinutesSeconds(float seconds) {
    // A NaN or negative input fails the test and reads 0:00. Otherwise the seconds are truncated:
    // 125.7 reads 2:05.
    const int whole = seconds > 0.0f ? static_cast<int>(seconds) : 0;
    return FormatHudLine("%d:%02d", whole / 60, whole % 60);
}

bool PanelFillShown(float fraction) {
    return fraction > 0.002f;
}

bool CompassShown(float distance) {
    return distance >= kCompassMinDistance;
}

CompassArrow CompassArrowFor(float dx, float dz) {
    // The angle is measured from straight ahead, which is negative z. u points along the arrow in
    // screen space, where y grows downward, and v points to its right. Home due north (dx 0, dz
    // -10) gives a = 0 and u = (0, -1), so the tip sits 17 px above the centre. Home due east (dx
    // 10, dz 0) gives u = (1, 0), so the tip points right.
    const float a = std::atan2(dx, -dz);
    const float s = std::sin(a);
    const float c = std::cos(a);
    const Vector2 o = kCompassCentre;
    const Vector2 u{s, -c};
    const Vector2 v{c, s};
    auto at = [&](float along, float side) {
        return Vector2{o.x + along * u.x + side * v.x, o.y + along * u.y + side * v.y};
    };
    // The tip is 17 px ahead of the centre. The two back corners are 9 px behind it and 10 px to
    // either side, and the notch is 2 px behind it.
    return CompassArrow{at(17.0f, 0.0f), at(-9.0f, -10.0f), at(-2.0f, 0.0f), at(-9.0f, 10.0f)};
}

float CompassPulse(float clock) {
    // Swings between 0.5 and 1.0, one cycle every 2π/2.2 ≈ 2.86 clock units.
    return 0.75f + 0.25f * std::sin(2.2f * clock);
}

HudLine PromptText(const PromptState& s) {
    HudLine prompt;
    // Only the first matching branch sets the prompt, so the order decides which station or target
    // wins.
    if (s.piloting) {
        prompt = Copy("[E] Отпустить штурвал   W/S тяга   A/D поворот");
    } else if (s.station == AirshipStation::Helm) {
        prompt = Copy("[E] Встать к штурвалу");
    } else if (s.station == AirshipStation::Furnace) {
        prompt = Copy("[E] Накормить печь (уголь или дрова)");
    } else if (s.station == AirshipStation::CoalBunker) {
        prompt = FormatHudLine("[E] Взять уголь (%d)   [F] Вернуть уголь", s.bunkerCoal);
    } else if (s.inTower && s.onStairs) {
        prompt = Copy("[E] Наверх   [F] Вниз");
    } else if (s.inTower && s.towerItem != ItemType::None) {
        prompt = FormatHudLine("[E] Взять: %s", ItemDetails(s.towerItem).name);
    } else if (s.nearLoosePart) {
        prompt = Copy("[E] Взять запасную часть");
    } else if (s.nearFurnace) {
        prompt = s.furnaceBroken
                     ? FormatHudLine("[E] Установить запасную часть (%d / %d)", s.partsInstalled, kFurnacePartsNeeded)
                     : Copy("[E] Накормить большую топку (уголь или дрова)");
    } else if (!s.rewardGiven && !s.aboard && !s.inTower && s.homeDistanceSq < cfg::kShareRadiusSq) {
        prompt = FormatHudLine("[F] Поделиться едой с выжившими (%d / %d)", s.foodShared, cfg::kFoodForReward);
    }

    // These later checks override the chain above, each in turn. Boarding shows only when nothing
    // else matched. The axe hint (unless piloting), a targeted item and a cabinet each replace any
    // earlier prompt.
    if (prompt.empty() && s.nearBoarding) return Copy("[E] Подняться на дирижабль");
    if (s.axeNearTree && !s.piloting) return Copy("[ЛКМ] Срубить дерево топором");
    if (s.targetKind == InteractionKind::Item) return FormatHudLine("[E] Взять: %s", ItemDetails(s.targetItem).name);
    if (s.targetKind == InteractionKind::Cabinet) return Copy("[F] Обыскать шкаф");
    return prompt;
}

float StatusAlpha(float messageTimer) {
    // The alpha stays full while the timer is 1 or more, then fades linearly over the last second.
    return std::fmin(1.0f, messageTimer);
}

Rectangle HotbarSlotBox(int slot) {
    // Slots are 48 px wide on a 54 px pitch, leaving 6 px gaps. Slot 0 starts at x 533, so ten
    // slots span 533 to 1067.
    return Rectangle{533.0f + 54.0f * static_cast<float>(slot), 836.0f, 48.0f, 48.0f};
}

const char* HotbarKeyLabel(int slot) {
    static constexpr const char* kLabels[10] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
    // Slots outside 0..9 get an empty label.
    return slot >= 0 && slot < 10 ? kLabels[slot] : "";
}

int CoalCarried(const Inventory& inv) {
    int n = 0;
    for (const InventorySlot& slot : inv.slots) {
        if (slot.type == ItemType::Coal) n += slot.count;
    }
    return n;
}

int CartridgesInReserve(const Inventory& inv) {
    int boxes = 0;
    for (const InventorySlot& slot : inv.slots) {
        if (slot.type == ItemType::Ammo) boxes += slot.count;
    }
    // Each ammo box counts as 8 cartridges, summed over every slot: 3 boxes read 24.
    return 8 * boxes;
}

const char* HelpText(bool piloting, bool aboard) {
    // Piloting is tested first, so it wins over being aboard.
    if (piloting) {
        return "W/S тяга   A/D поворот   Shift/Ctrl вверх/вниз   E штурвал   M карта   Esc меню";
    }
    if (aboard) {
        return "WASD идти   E штурвал / печь / уголь   ЛКМ огонь   Q оружие   R магазин   M карта"
               "   F5 сейв";
    }
    return "WASD идти   Shift бег   ЛКМ огонь   Q оружие   R магазин   E взять / кормить   F обыск"
           "   M карта   Esc меню";
}

HudLine WeaponLineText(bool reloading, WeaponKind weapon, int magazine, int reserve) {
    if (reloading) return Copy("ПЕРЕЗАРЯДКА");
    switch (weapon) {
        case WeaponKind::Pistol: return FormatHudLine("ПИСТОЛЕТ  %d / %d", magazine, reserve);
        case WeaponKind::Axe: return Copy("ТОПОР");
        case WeaponKind::Knife: return Copy("НОЖ");
    }
    // A value outside the three weapons gives an empty line.
    return HudLine{};
}

}  // namespace hud
