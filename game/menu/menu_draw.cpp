// menu_draw.cpp: drawing the menu's pages and dialogs in the 1600 x 900 UI
// space. Every text position is whole pixels, truncated toward zero.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "game/menu/menu.h"
#include "game/view/frame_layout.h"
#include "game/view/frame_shapes.h"
#include "game/view/ui_font.h"

namespace {

using RowAction = Menu::RowAction;

// Indexed by settings.windowMode; SettingValue reads entries 1 and 2 only for exactly those modes
// and falls back to entry 0 for any other value, so even an out-of-range mode shows a name.
constexpr std::array<const char*, 3> kWindowModeNames{"Оконный", "Без рамки", "Полный экран"};

constexpr Color kTitle{190, 182, 166, 255};
constexpr Color kHint{150, 142, 128, 255};
constexpr Color kNotice{222, 208, 178, 255};
// The kDialog colours are shared by the exit dialog and the keep-or-revert dialog, so both dialogs
// look alike.
constexpr Color kDialogFill{26, 26, 30, 250};
constexpr Color kDialogOutline{180, 150, 104, 255};
constexpr Color kDialogTitle{245, 236, 220, 255};
constexpr Color kDialogText{198, 190, 176, 255};
constexpr Color kDialogHint{160, 152, 138, 255};
constexpr Color kAccent{232, 206, 150, 255};

// The middle of the slider track: kSliderTrack.y 273 plus half its 16-pixel height gives 281, so
// the knob sits on the track's centre line.
constexpr float kKnobY = 281.0f;

// Centres the text on frame::kUiCentreX by its width measured at this size; y is passed through
// unchanged.
void CentredText(const char* text, int y, int size, Color colour) {
    ui::Text(text, ui::CentredX(frame::kUiCentreX, ui::Measure(text, size)), y, size, colour);
}

// The fill is drawn first and the outline second, so the outline stays visible over the fill.
void RoundedPanel(Rectangle r, float roundness, int segments, Color fill, Color outline) {
    DrawRectangleRounded(r, roundness, segments, fill);
    DrawRectangleRoundedLines(r, roundness, segments, outline);
}

// selected picks the fill and highlighted picks the outline; every caller in this file passes the
// same value for both. A disabled button ignores both and keeps its grey fill, dim outline and dim
// text, so a focused disabled row looks unfocused.
void DrawButton(Rectangle rect, const char* label, bool selected, bool highlighted, bool enabled) {
    Color fill{34, 34, 38, 235};
    Color outline{64, 62, 58, 255};
    Color text{120, 116, 108, 255};
    if (enabled) {
        fill = selected ? Color{92, 84, 68, 245} : Color{42, 42, 46, 235};
        outline = highlighted ? Color{236, 214, 170, 255} : Color{96, 92, 84, 255};
        text = Color{240, 234, 222, 255};
    }
    RoundedPanel(rect, 0.25f, 8, fill, outline);
    constexpr int kSize = Menu::kButtonTextSize;
    const int x = ui::CentredX(rect.x + rect.width / 2.0f, ui::Measure(label, kSize));
    // Centres the kSize-tall text in the button's height. For example, kKeepButton at y 495 with
    // height 48 gives 495 + (48 - 24) / 2 = 507.
    const int y = static_cast<int>(rect.y + (rect.height - static_cast<float>(kSize)) / 2.0f);
    ui::Text(label, x, y, kSize, text);
}

// Formats the resolution at this index as width x height. The 32-byte buffer holds two ints and
// the separator, and snprintf truncates anything longer.
std::string SizeText(int index) {
    const WindowSize size = ResolutionAt(index);
    char text[32];
    std::snprintf(text, sizeof text, "%d x %d", size.width, size.height);
    return text;
}

// text is a local buffer, but every return turns it into a std::string before the function ends.
std::string SettingValue(const GameSettings& settings, RowAction row) {
    char text[32];
    switch (row) {
        case RowAction::RenderDistance: std::snprintf(text, sizeof text, "%d", settings.renderDistance); return text;
        case RowAction::Vsync: return settings.vsync ? "Вкл" : "Выкл";
        case RowAction::FpsLimit:
            // An fpsLimit of 0 means no limit, so a word is shown instead of a number.
            if (settings.fpsLimit == 0) {
                return "Без лимита";
            }
            std::snprintf(text, sizeof text, "%d", settings.fpsLimit);
            return text;
        case RowAction::Fxaa: return settings.fxaa ? "FXAA" : "Выкл";
        case RowAction::WindowMode:
            if (settings.windowMode == 1 || settings.windowMode == 2) {
                return kWindowModeNames[static_cast<size_t>(settings.windowMode)];
            }
            return kWindowModeNames[0];
        // Every action not matched above lands here and shows the current resolution.
        // DrawSettingsRows never calls this function for the Back row.
        default:  // RowAction::Resolution
            return SizeText(settings.resolution);
    }
}

void DrawSlider(int renderDistance) {
    constexpr Rectangle kSliderTrack = Menu::kSliderTrack;
    DrawRectangleRounded(kSliderTrack, 0.5f, 6, Color{58, 56, 52, 255});
    // Share of the track per chunk above the smallest render distance.
    constexpr float kStepShare = 1.0f / static_cast<float>(cfg::kRenderDistanceSteps);
    // The filled width is (renderDistance - cfg::kMinRenderDistance) / cfg::kRenderDistanceSteps
    // of the 156-pixel track. At the minimum it is 0; at the minimum plus kRenderDistanceSteps it
    // is the full 156.
    const float w = static_cast<float>(renderDistance - cfg::kMinRenderDistance) * kStepShare * kSliderTrack.width;
    // A fill under 4 pixels wide is not drawn at all, leaving only the knob over the start of the
    // track.
    if (w > 4.0f) {
        DrawRectangleRounded(Rectangle{kSliderTrack.x, kSliderTrack.y, w, kSliderTrack.height}, 0.5f, 6,
                             Color{198, 176, 126, 255});
    }
    // The knob is centred at the fill's right end, so it travels from x 823 at the smallest
    // distance to x 979 at the largest.
    DrawCircleV(Vector2{kSliderTrack.x + w, kKnobY}, Menu::kSliderKnobRadius, Color{240, 228, 200, 255});
}

}  // namespace

// Nothing is drawn while the menu is closed. Pause and Settings dim the world at alpha 170 and the
// other pages at 95; Settings uses 170 even when opened from Main.
void Menu::Draw(const GameSettings& settings) const {
    if (!open) {
        return;
    }
    const bool dim = page == Page::Pause || page == Page::Settings;
    DrawWindowDim(Color{8, 9, 12, static_cast<unsigned char>(dim ? 170 : 95)});
    RoundedPanel(PanelFor(page), 0.04f, 8, Color{26, 26, 30, 242}, Color{110, 102, 88, 255});
    DrawPage(settings);

    // Dialogs are drawn after the page so they cover it. The confirmation comes after the
    // dropdown, so it stays on top if both are open.
    if (page == Page::Main || page == Page::Pause) {
        if (exitConfirmOpen) {
            DrawExitConfirm();
        }
    } else if (page == Page::Settings) {
        if (dropdownOpen) {
            DrawResolutionDropdown(settings);
        }
        if (confirmOpen) {
            DrawResolutionConfirm(settings);
        }
    }
}

void Menu::DrawPage(const GameSettings& settings) const {
    const Rectangle panel = PanelFor(page);
    // Titles and hints are placed from the panel's top and bottom edges, truncated to whole
    // pixels, so each keeps its distance from the edge whatever height PanelFor gives.
    const int top = static_cast<int>(panel.y);
    const int bottom = static_cast<int>(panel.y + panel.height);

    switch (page) {
        case Page::Main:
            CentredText("Стылоземье", top + 74, 18, kTitle);
            DrawPageButtons();
            // The notice appears only while the game has set one, 52 pixels above the bottom on
            // Main and 56 on Pause.
            if (!notice.empty()) {
                CentredText(notice.c_str(), bottom - 52, 16, kNotice);
            }
            CentredText("Esc - выход", bottom - 28, 15, kHint);
            break;
        case Page::Pause:
            CentredText("ПАУЗА", top + 76, 20, kTitle);
            DrawPageButtons();
            if (!notice.empty()) {
                CentredText(notice.c_str(), bottom - 56, 16, kNotice);
            }
            CentredText("Esc - продолжить", bottom - 28, 15, kHint);
            break;
        case Page::NewWorld:
            CentredText("НОВЫЙ МИР", top + 72, 20, kTitle);
            DrawSeedBlock();
            DrawPageButtons();
            CentredText("Только цифры, Backspace стирает", bottom - 26, 15, kHint);
            break;
        case Page::Settings:
            CentredText("НАСТРОЙКИ", top + 70, 20, kTitle);
            DrawSettingsRows(settings);
            CentredText("Стрелки - изменить, Esc - назад", bottom - 28, 15, kHint);
            break;
    }
}

// "Загрузить" is drawn disabled while there is no save to load.
void Menu::DrawPageButtons() const {
    const std::span<const Row> rows = Rows(page);
    for (size_t i = 0; i < rows.size(); ++i) {
        const int index = static_cast<int>(i);
        // One flag drives both the fill and the outline. Only the Load row can be disabled, and
        // only while hasSave is false.
        const bool focus = selected == index;
        DrawButton(MenuButton(page, index), rows[i].label, focus, focus, rows[i].action != RowAction::Load || hasSave);
    }
}

void Menu::DrawSeedBlock() const {
    const Rectangle panel = PanelFor(Page::NewWorld);
    ui::Text("Сид", 580, static_cast<int>(panel.y) + 108, 18, Color{210, 200, 182, 255});
    // The field's outline turns to the accent colour while the Start row is highlighted. ActionAt
    // returns None for an index outside the rows, so an out-of-range selection leaves it plain.
    RoundedPanel(SeedField(), 0.15f, 6, Color{20, 20, 24, 235},
                 ActionAt(Rows(Page::NewWorld), selected) == RowAction::Start ? kAccent : Color{90, 86, 78, 255});
    ui::Text(seedText.c_str(), 596, 386, 26, Color{244, 238, 226, 255});
    // The caret blinks every half second: at t = 1.3 s, floor(2.6) = 2 is even and the caret is
    // drawn; at t = 1.6 s, floor(3.2) = 3 is odd and it is hidden.
    if (static_cast<long long>(std::floor(2.0 * GetTime())) % 2 == 0) {
        // The caret sits 2 pixels past the seed's measured width at size 26, counted from x 596;
        // with no digits typed it stands at 598.
        const int caretX = static_cast<int>(596.0f + 2.0f + ui::Measure(seedText.c_str(), 26));
        DrawRectangle(caretX, 384, 2, 30, kAccent);
    }
}

void Menu::DrawSettingsRows(const GameSettings& settings) const {
    const std::span<const Row> rows = Rows(Page::Settings);
    for (size_t i = 0; i < rows.size(); ++i) {
        const Rectangle row = SettingRow(static_cast<int>(i));
        const bool focus = selected == static_cast<int>(i);
        RoundedPanel(row, 0.2f, 6, focus ? Color{92, 84, 68, 245} : Color{40, 40, 44, 235},
                     focus ? Color{236, 214, 170, 255} : Color{88, 84, 76, 255});
        const int rowY = static_cast<int>(row.y);
        const RowAction action = rows[i].action;
        if (action == RowAction::Back) {
            // The Back row draws only its label, centred at a fixed y of 615 rather than placed
            // from row.y, and shows no value.
            CentredText(rows[i].label, 615, 24, Color{240, 234, 222, 255});
            continue;
        }
        ui::Text(rows[i].label, kSettingLabelX, rowY + 14, kSettingLabelSize, Color{238, 232, 220, 255});
        const std::string value = SettingValue(settings, action);
        ui::Text(value.c_str(), ui::RightAlignedX(kSettingValueRight, ui::Measure(value.c_str(), kSettingValueSize)),
                 rowY + 16, kSettingValueSize, Color{214, 198, 166, 255});
        // The slider is drawn after the value text, on the render-distance row only.
        if (action == RowAction::RenderDistance) {
            DrawSlider(settings.renderDistance);
        }
    }
}

void Menu::DrawExitConfirm() const {
    // This second dim goes over the already dimmed page, darkening it further behind the dialog.
    DrawWindowDim(Color{0, 0, 0, 170});
    RoundedPanel(kExitPanel, 0.05f, 8, kDialogFill, kDialogOutline);
    CentredText("ВЫЙТИ ИЗ ИГРЫ?", 357, 28, kDialogTitle);
    // One of three messages is shown: Pause after a failed save, Pause otherwise, and any other
    // page, which closes the game.
    if (page == Page::Pause && exitSaveFailed) {
        CentredText("Сохранить забег не удалось.", 403, 18, kDialogText);
        CentredText("Выход в меню: ещё одна попытка, иначе без сохранения.", 433, 16, kDialogHint);
    } else if (page == Page::Pause) {
        CentredText("Перед выходом в меню забег сохраняется.", 403, 18, kDialogText);
        CentredText("Куда отправиться?", 433, 16, kDialogHint);
    } else {
        CentredText("Выйти и закрыть игру?", 403, 18, kDialogText);
    }
    const std::span<const Row> buttons = ExitRows();
    for (size_t i = 0; i < buttons.size(); ++i) {
        const bool focus = exitChoice == static_cast<int>(i);
        DrawButton(ExitButton(static_cast<int>(i)), buttons[i].label, focus, focus, true);
    }
}

void Menu::DrawResolutionDropdown(const GameSettings& settings) const {
    RoundedPanel(kDropdownPanel, 0.06f, 6, Color{20, 20, 24, 248}, Color{130, 118, 96, 255});
    // All cfg::kResolutionCount sizes are listed. dropdownIndex picks the filled row, and the
    // current resolution gets brighter text and a tag.
    for (int i = 0; i < cfg::kResolutionCount; ++i) {
        const Rectangle row = DropdownRow(i);
        DrawRectangleRounded(row, 0.2f, 5, i == dropdownIndex ? Color{92, 84, 68, 245} : Color{30, 30, 34, 235});
        const bool current = i == settings.resolution;
        const int rowY = static_cast<int>(row.y);
        ui::Text(SizeText(i).c_str(), 578, rowY + 6, 22,
                 current ? Color{244, 230, 196, 255} : Color{224, 216, 200, 255});
        if (current) {
            ui::Text("текущее", 950, rowY + 8, 16, Color{198, 176, 126, 255});
        }
    }
}

void Menu::DrawResolutionConfirm(const GameSettings& settings) const {
    DrawWindowDim(Color{0, 0, 0, 150});
    RoundedPanel(kConfirmPanel, 0.05f, 8, kDialogFill, kDialogOutline);
    CentredText("ОСТАВИТЬ ЭТО РАЗРЕШЕНИЕ?", 361, 26, kDialogTitle);
    CentredText(SizeText(settings.resolution).c_str(), 407, 34, kAccent);
    char countdown[64];
    // The countdown rounds up and never goes below zero: 9.2 s shows 10, 0.4 s shows 1 and -0.1 s
    // shows 0.
    std::snprintf(countdown, sizeof countdown, "Возврат через %d с",
                  static_cast<int>(std::ceil(std::max(confirmTimer, 0.0f))));
    CentredText(countdown, 453, 18, kDialogText);
    // Exactly one button is focused while confirmChoice holds one of the two constants.
    const bool keep = confirmChoice == kConfirmKeep;
    const bool revert = confirmChoice == kConfirmRevert;
    DrawButton(kKeepButton, "Оставить", keep, keep, true);
    DrawButton(kRevertButton, "Вернуть", revert, revert, true);
}
