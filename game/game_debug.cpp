// game_debug.cpp: the KIRN_ debug starts: a fixed world started at once, the
// player placed at a chosen kind of place, and the tower with its dock probe.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "actors/finite_or.h"
#include "game/files/save_file.h"
#include "game/game.h"
#include "game/platform/window.h"
#include "game/rules/fuel_goal.h"
#include "game/view/zoom_limits.h"
#include "world/full_turn.h"

namespace {

// The seed used when the world variables start the debug world, or when KIRN_AUTOSTART reads as 0.
constexpr uint32_t kDebugSeed = 20261113u;
// The eye height above ground for most debug placements. The tower, tree and hearth placements use
// kEyeHeight instead.
constexpr float kStandHeight = 1.8f;
// The tower is generated this far toward -z from the spawn point, and the same value is also
// passed to Generate as its last argument.
constexpr float kTowerDistance = 68.0f;
constexpr float kFlySpeed = 170.0f;

// The variables that start the fixed debug world on their own.
constexpr const char* kWorldVariables[] = {
    "KIRN_BIOME", "KIRN_CAMERA",  "KIRN_ITEM",    "KIRN_CAB",    "KIRN_NEAR",   "KIRN_INV",    "KIRN_FLY",
    "KIRN_ZOOM",  "KIRN_WARMTH",  "KIRN_ALT",     "KIRN_HEALTH", "KIRN_HUNGER", "KIRN_THIRST", "KIRN_AUTOFIRE",
    "KIRN_TREE",  "KIRN_AUTOAXE", "KIRN_AIRSHIP", "KIRN_TOWER",  "KIRN_HEARTH", "KIRN_MAP",    "KIRN_DOCK_TEST",
};

const char* Env(const char* name) {
    return std::getenv(name);
}

bool IsSet(const char* name) {
    return Env(name) != nullptr;
}

// What atof cannot read counts as 0; "nan" counts as unreadable too.
float EnvNumber(const char* value) {
    // atof gives 0 for text it cannot read. Only NaN is replaced here; infinity passes through
    // unchanged.
    const float v = static_cast<float>(std::atof(value));
    return std::isnan(v) ? 0.0f : v;
}

float GroundAt(const Game& game, float x, float z) {
    return game.world->gen.Height(x, z);
}

// Puts the player's eye at p, the camera with it, and builds every chunk around it.
void Jump(Game& game, Vector3 p) {
    game.player.Reset(p);
    game.camera.SetPosition(p);
    game.world->Update(p, kBuildEverything, 0.0f);
}

// Unlike Jump, this builds no chunks, and the camera follows player.position() rather than the
// point given. PlaceAboard builds the chunks once, after it has chosen a spot.
void StandAt(Game& game, Vector3 eye) {
    game.player.Reset(eye);
    game.camera.SetPosition(game.player.position());
}

void PlaceInBiome(Game& game, const char* name) {
    Vector3 pos{};
    // If the biome is not found within 4000 units, the player stays where they are and the view is
    // not changed.
    if (!game.world->FindBiome(name, 4000.0f, pos)) {
        return;
    }
    Jump(game, Vector3{pos.x, GroundAt(game, pos.x, pos.z) + kStandHeight, pos.z});
    // Settlements are matched by substring, so any name containing "city", "town" or "village"
    // gets the half-turn view with a steeper downward pitch.
    const bool settlement = std::strstr(name, "city") != nullptr || std::strstr(name, "town") != nullptr ||
                            std::strstr(name, "village") != nullptr;
    if (settlement) {
        game.camera.SetView(kFullTurn / 2.0f, -0.22f);
    } else {
        game.camera.SetView(game.world->SpawnYaw(), -0.05f);
    }
}

void PlaceByCamera(Game& game, const char* value) {
    CameraStart start{};
    // If the value is malformed, nothing is moved.
    if (!ParseCameraStart(value, start)) {
        return;
    }
    // The height always comes from the ground, because ParseCameraStart does not keep the y it
    // reads.
    Jump(game, Vector3{start.x, GroundAt(game, start.x, start.z) + kStandHeight, start.z});
    game.camera.SetView(start.yaw, start.pitch);
}

void PlaceNearSettlement(Game& game) {
    SettlementInfo info{};
    // The search starts at the world origin, not at the player, and reaches 6000 units.
    if (!game.world->NearestSettlement(Vector3{0.0f, 0.0f, 0.0f}, 6000.0f, info)) {
        return;
    }
    const Vector3 c = info.position;
    // The player stands 12 units toward +z from the settlement centre, and the ground is sampled
    // at that offset spot.
    Jump(game, Vector3{c.x, GroundAt(game, c.x, c.z + 12.0f) + kStandHeight, c.z + 12.0f});
    game.camera.SetView(0.0f, -0.05f);
    // A second build centred on the settlement itself, so the chunks around it exist as well as
    // those around the player.
    game.world->Update(c, kBuildEverything, 0.0f);
    TraceLog(LOG_INFO, "NEAR: settlement type %d at %.1f,%.1f", info.type, static_cast<double>(c.x),
             static_cast<double>(c.z));
}

void PlaceAtFirstItem(Game& game) {
    Vector3 pos{};
    // If the world has no item, the player is not moved.
    if (game.world->FirstItem(pos)) {
        Jump(game, Vector3{pos.x, GroundAt(game, pos.x, pos.z) + kStandHeight, pos.z});
        game.camera.SetView(0.0f, -1.5f);
    }
}

void PlaceAtFirstCabinet(Game& game) {
    Vector3 pos{};
    if (game.world->FirstCabinet(pos)) {
        Jump(game, Vector3{pos.x, GroundAt(game, pos.x, pos.z) + kStandHeight, pos.z});
        game.camera.SetView(0.0f, -0.1f);
    }
}

// The menu page KIRN_MENU asks for: Top for a value it does not name.
enum class MenuPageAsked { None, Top, Settings, NewWorld, Exit };

MenuPageAsked AskedMenuPage() {
    const char* page = Env("KIRN_MENU");
    if (page == nullptr) return MenuPageAsked::None;
    if (std::strcmp(page, "settings") == 0) return MenuPageAsked::Settings;
    if (std::strcmp(page, "newworld") == 0) return MenuPageAsked::NewWorld;
    if (std::strcmp(page, "exit") == 0) return MenuPageAsked::Exit;
    return MenuPageAsked::Top;
}

void OpenPauseMenuPage(Game& game, MenuPageAsked page) {
    if (page == MenuPageAsked::Settings) {
        // These are the pause-menu versions of the pages. NewWorld and Top both open the plain
        // pause menu. For Exit, the pause menu is opened before the confirm so the confirm sits
        // over it.
        game.menu.OpenPauseSettings();
    } else if (page == MenuPageAsked::Exit) {
        game.menu.OpenPause();
        game.menu.OpenExitConfirm();
    } else {
        game.menu.OpenPause();
    }
    // The cursor is shown so the menu can be used.
    window::EnableCursor();
}

void PlaceAtTowerDock(Game& game) {
    const Building& tower = game.tower;
    // The spot is offset 3 in x and 4 in z from the tower centre, on the dock floor.
    // tower.center.y holds the world z coordinate.
    Jump(game, Vector3{tower.center.x + 3.0f, tower.FloorY(tower.dockFloor) + kEyeHeight, tower.center.y + 4.0f});
}

void FillDebugInventory(Game& game) {
    const ItemType kinds[] = {ItemType::Groats, ItemType::CannedFood, ItemType::Water, ItemType::Medkit,
                              ItemType::FuelCan};
    for (ItemType kind : kinds) {
        game.inventory.Add(kind);
    }
    game.OpenInventory();
}

void PlaceAboard(Game& game, const char* mode) {
    Airship& ship = game.airship;
    // Every mode gets one fuel can. The furnace mode adds two coal and the wood mode two firewood,
    // both at the furnace stand point.
    game.inventory.Add(ItemType::FuelCan);
    if (std::strcmp(mode, "helm") == 0) {
        StandAt(game, ship.HelmStandPoint());
    } else if (std::strcmp(mode, "furnace") == 0) {
        game.inventory.Add(ItemType::Coal);
        game.inventory.Add(ItemType::Coal);
        StandAt(game, ship.FurnaceStandPoint());
    } else if (std::strcmp(mode, "coal") == 0) {
        StandAt(game, ship.CoalStandPoint());
    } else if (std::strcmp(mode, "wood") == 0) {
        game.inventory.Add(ItemType::Firewood);
        game.inventory.Add(ItemType::Firewood);
        StandAt(game, ship.FurnaceStandPoint());
    } else if (std::strcmp(mode, "pilot") == 0) {
        StandAt(game, ship.HelmStandPoint());
        // The player is placed at the helm first; StartPiloting then places the pilot again,
        // facing the heading.
        game.StartPiloting();
    } else {
        // Any other mode name puts the player at the deck spawn.
        game.PlacePlayerOnDeck();
    }
    // Chunks are built once, around wherever the mode left the player.
    game.world->Update(game.player.position(), kBuildEverything, 0.0f);
}

float Percent(const char* value) {
    // Negative values become 0, values above kNeedMax become kNeedMax, and unreadable text gives
    // 0.
    return std::clamp(EnvNumber(value), 0.0f, cfg::kNeedMax);
}

void ApplyNeeds(Game& game) {
    if (const char* v = Env("KIRN_WARMTH")) {
        game.warmth = Percent(v);
    }
    if (const char* v = Env("KIRN_HEALTH")) {
        game.health = Percent(v);
    }
    if (const char* v = Env("KIRN_HUNGER")) {
        // KIRN_HUNGER sets food and KIRN_THIRST sets water, using the same scale as the other
        // needs.
        game.food = Percent(v);
    }
    if (const char* v = Env("KIRN_THIRST")) {
        game.water = Percent(v);
    }
}

void PlaceAtTree(Game& game) {
    WorldTree tree{};
    if (!game.world->NearestTree(game.player.position(), 3000.0f, tree)) {
        return;
    }
    const Vector3 t = tree.position;
    // The player stands 2.5 units toward +z from the tree, and the axe is equipped.
    Jump(game, Vector3{t.x, GroundAt(game, t.x, t.z + 2.5f) + kEyeHeight, t.z + 2.5f});
    game.weapon = WeaponKind::Axe;
    TraceLog(LOG_INFO, "TREE: teleported to %.1f,%.1f", static_cast<double>(t.x), static_cast<double>(t.z));
}

void PlaceAtHearth(Game& game, const char* mode) {
    HomeSettlement& home = game.home;
    const float x = home.partX + 2.4f;
    Jump(game, Vector3{x, GroundAt(game, x, home.partZ) + kEyeHeight, home.partZ});
    // The survivor count passed to RestoreState is the full list size, except in "lost", which
    // passes 0.
    const uint32_t everyone = static_cast<uint32_t>(home.survivors.size());
    if (std::strcmp(mode, "empty") == 0) {
        // The four modes: "empty" restores 0 fuel, "win" restores kWinFuelSeconds, "parts" only
        // adds kFurnacePartsNeeded spare parts and leaves the state as it was, and "lost" restores
        // 0 fuel with 0 survivors. Any other value only teleports.
        home.RestoreState(0.0f, everyone, false, kFurnacePartsNeeded, true);
    } else if (std::strcmp(mode, "win") == 0) {
        home.RestoreState(cfg::kWinFuelSeconds, everyone, false, kFurnacePartsNeeded, true);
    } else if (std::strcmp(mode, "parts") == 0) {
        for (int i = 0; i < kFurnacePartsNeeded; ++i) {
            game.inventory.Add(ItemType::SparePart);
        }
    } else if (std::strcmp(mode, "lost") == 0) {
        home.RestoreState(0.0f, 0, false, kFurnacePartsNeeded, true);
    }
    // The log shows the settlement's cx and cz, not the spot the player jumped to.
    TraceLog(LOG_INFO, "HEARTH: teleported to %.1f,%.1f", static_cast<double>(home.cx), static_cast<double>(home.cz));
}

// The placements of a debug start, in a fixed order; later ones win.
void ApplyPlacements(Game& game) {
    if (const char* v = Env("KIRN_BIOME")) {
        PlaceInBiome(game, v);
    }
    if (const char* v = Env("KIRN_CAMERA")) {
        PlaceByCamera(game, v);
    }
    game.ApplySettings();
    if (const char* v = Env("KIRN_ZOOM")) {
        const float zoom = EnvNumber(v);
        if (zoom > 0.0f) {
            // The value multiplies the default zoom. For example, 2 gives twice kDefaultZoom,
            // clamped to the zoom limits. Zero, negative or unreadable values are ignored.
            game.zoom = std::clamp(kDefaultZoom * zoom, kMinZoom, kMaxZoom);
        }
    }
    if (IsSet("KIRN_NEAR")) {
        PlaceNearSettlement(game);
    }
    if (IsSet("KIRN_ITEM")) {
        PlaceAtFirstItem(game);
    }
    if (IsSet("KIRN_CAB")) {
        PlaceAtFirstCabinet(game);
    }
    if (const MenuPageAsked page = AskedMenuPage(); page != MenuPageAsked::None) {
        OpenPauseMenuPage(game, page);
    }
    if (IsSet("KIRN_TOWER")) {
        PlaceAtTowerDock(game);
    }
    if (IsSet("KIRN_INV")) {
        FillDebugInventory(game);
    }
    if (IsSet("KIRN_MAP")) {
        game.OpenMap();
    }
    if (const char* v = Env("KIRN_AIRSHIP")) {
        PlaceAboard(game, v);
    }
    if (const char* v = Env("KIRN_ALT")) {
        // This runs after KIRN_AIRSHIP, so the player is then moved to the deck spawn at the new
        // altitude, overriding any station chosen there.
        game.airship.SetAltitude(EnvNumber(v));
        Jump(game, game.airship.DeckSpawn());
    }
    ApplyNeeds(game);
    // The tree placement comes after the airship and altitude placements, so it wins over them.
    // Only the hearth placement comes later.
    if (IsSet("KIRN_TREE")) {
        PlaceAtTree(game);
    }
    if (const char* v = Env("KIRN_HEARTH")) {
        PlaceAtHearth(game, v);
    }
}

}  // namespace

bool ParseCameraStart(const char* value, CameraStart& out) {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float yaw = 0.0f;
    float pitch = 0.0f;
    // All five numbers are needed, separated by commas. With fewer, the function returns false and
    // out is left unchanged.
    if (std::sscanf(value, "%f,%f,%f,%f,%f", &x, &y, &z, &yaw, &pitch) != 5) {
        return false;
    }
    // "nan", "inf" or an overflowing number counts as 0, as elsewhere; so
    // does a place no save could hold.
    const auto place = [](float v) { return std::isfinite(v) && std::fabs(v) < cfg::kMaxSavedMagnitude ? v : 0.0f; };
    // CameraStart is filled with x, z, yaw and pitch; the parsed y is dropped.
    out = CameraStart{place(x), place(z), FiniteOr(yaw, 0.0f), FiniteOr(pitch, 0.0f)};
    return true;
}

uint32_t AutostartSeed(const char* value) {
    // 64 bits on every build (unsigned long is 32 on Windows), then the low 32.
    const uint32_t seed = static_cast<uint32_t>(std::strtoull(value, nullptr, 10));
    return seed != 0 ? seed : kDebugSeed;
}

bool StartDebugWorld(Game& game) {
    // KIRN_AUTOSTART takes priority over the world variables and supplies the seed itself.
    if (const char* v = Env("KIRN_AUTOSTART")) {
        game.NewWorld(AutostartSeed(v));
    } else if (std::any_of(std::begin(kWorldVariables), std::end(kWorldVariables), IsSet)) {
        game.NewWorld(kDebugSeed);
    } else {
        return false;
    }
    // These debug flags are set only when a debug world actually starts.
    game.debugAutoFire = IsSet("KIRN_AUTOFIRE");
    game.debugAutoAxe = IsSet("KIRN_AUTOAXE");
    ApplyPlacements(game);
    return true;
}

void ApplyDebugMenuPage(Game& game) {
    const MenuPageAsked page = AskedMenuPage();
    // This is the menu without a world. Top adds nothing here, and the pages opened are the
    // main-menu versions, not the pause ones.
    if (page == MenuPageAsked::Settings) {
        game.menu.OpenSettings();
    } else if (page == MenuPageAsked::NewWorld) {
        game.menu.OpenNewWorldPage();
    } else if (page == MenuPageAsked::Exit) {
        game.menu.OpenExitConfirm();
    }
}

bool GenerateDebugTower(Game& game, Vector3 spawn) {
    // Without KIRN_TOWER or KIRN_DOCK_TEST no tower is generated, and false is returned.
    if (!IsSet("KIRN_TOWER") && !IsSet("KIRN_DOCK_TEST")) {
        return false;
    }
    const float z = spawn.z - kTowerDistance;
    // The tower's base height is the ground height at its centre.
    game.tower.Generate(game.seed, Vector2{spawn.x, z}, game.world->gen.Height(spawn.x, z), kTowerDistance);
    return true;
}

void LogDockProbe(const Game& game, Vector3 spawn) {
    if (!IsSet("KIRN_DOCK_TEST")) {
        return;
    }
    const Airship& ship = game.airship;
    const Building& tower = game.tower;
    // Probes 25 points, from 0 to 48 units back along -z from the spawn, in steps of 2.
    for (int l = 0; l <= 48; l += 2) {
        const float back = static_cast<float>(l);
        const Vector3 q{spawn.x, 0.0f, spawn.z - back};
        float s = 0.0f;
        const bool onShip = ship.SurfaceAt(q, s);
        float t = 0.0f;
        const bool onTower = tower.SurfaceAt(q, t);
        const Vector2 box{spawn.x, spawn.z - back};
        const Vector2 pushed = tower.ResolveShipBox(box, ship.heading, kAirshipHalfLength, kAirshipHalfBeam);
        const bool block = pushed.x != box.x || pushed.y != box.y;
        const bool inside = tower.inside(q);
        // Each line shows the ship surface height above groundY and the tower surface height above
        // baseY, plus 1/0 flags for a hit, for being inside the tower, and for whether the hull
        // box would be pushed.
        TraceLog(LOG_INFO, "DOCK z-%.0f ship %d (%.2f) tower %d (%.2f) inside %d block %d", static_cast<double>(back),
                 onShip ? 1 : 0, static_cast<double>(s - ship.groundY), onTower ? 1 : 0,
                 static_cast<double>(t - tower.baseY), inside ? 1 : 0, block ? 1 : 0);
    }
}

void ApplyDebugFly(Game& game, float dt) {
    if (!IsSet("KIRN_FLY")) {
        return;
    }
    const Vector3 e = game.player.position();
    // Each frame the player moves toward -z and is reset to the ground height plus kStandHeight.
    const float z = e.z - kFlySpeed * dt;
    game.player.Reset(Vector3{e.x, GroundAt(game, e.x, z) + kStandHeight, z});
}
