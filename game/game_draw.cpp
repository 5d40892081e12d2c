// game_draw.cpp: one whole frame: the world scene into the capture target in a
// fixed layer order, post-processing, snow and frost on the screen, then the
// interface in the 1600 x 900 UI space; the menu backdrop when no world exists.
#include <cmath>

#include "game/game.h"
#include "game/hud/inventory_view.h"
#include "game/view/frame_layout.h"
#include "game/view/frame_shapes.h"
#include "rlgl.h"
#include "world/ground_projection.h"

namespace {

// Per-frame view values shared by the scene's layers.
struct FrameView {
    float w;
    float h;
    float scale;
    Vector2 centre;
    Vector3 centre3;

    Vector2 Project(float x, float z) const { return GroundToScreen(Vector2{w / 2.0f, h / 2.0f}, centre, scale, x, z); }
    // The same point raised up the screen by a height above the ground.
    Vector2 ProjectLifted(float x, float z, float lift) const {
        return LiftedToScreen(Vector2{w / 2.0f, h / 2.0f}, centre, scale, x, z, lift);
    }
};

// Every translucent layer drawn into the capture also wears down its alpha,
// while its colours are already the finished picture. Presented with plain
// alpha blending, the screen's leftovers of the last frame would show through
// (haze alone leaves a tenth of them), so the capture replaces the screen.
void PresentOpaque(ScreenFx& fx) {
    rlSetBlendFactors(RL_ONE, RL_ZERO, RL_FUNC_ADD);
    BeginBlendMode(BLEND_CUSTOM);
    fx.Present();
    EndBlendMode();
}

void BeginUiPass(int windowWidth, int windowHeight) {
    const frame::UiFit fit = frame::UiFitFor(windowWidth, windowHeight);
    Camera2D ui{};
    ui.offset = Vector2{fit.offsetX, 0.0f};
    ui.target = Vector2{0.0f, 0.0f};
    ui.rotation = 0.0f;
    ui.zoom = fit.scale;
    BeginMode2D(ui);
}

// The ring over the tower's dock window while an unmoored airship is near it
// at about its height.
void DrawTowerDockMarker(const Game& game, const FrameView& view, float parallax) {
    if (game.moored) return;
    const Vector3 w = game.tower.DockWindowPoint();
    const float dx = game.airship.pos.x - w.x;
    const float dz = game.airship.pos.y - w.z;
    if (dx * dx + dz * dz > 90.0f * 90.0f) return;
    if (!(std::fabs(game.airship.altitude + game.airship.groundY + kAirshipDeckHeight - w.y) < 6.0f)) return;
    const float push = 1.0f + parallax;
    const float s = view.scale;
    const Vector2 q{view.w / 2.0f + (w.x - view.centre.x) * s * push,
                    view.h / 2.0f + ((w.z - view.centre.y) * s - game.tower.dockLift() * s) * push};
    DrawDockMarker(q, game.clock);
}

void DrawPlayer(const Game& game, Vector2 p, float scale) {
    const Vector3 f = game.player.forward();
    DrawPlayerFigure(p, frame::FigureSize(scale), frame::FigureAxesFor(f.x, f.z), game.weapon);
}

// Shots leave the drawn figure, which stands raised by the render lift (a
// tower floor), so their traces and the flash are raised with it.
void DrawShots(const Game& game, const FrameView& view) {
    const float lift = game.renderLift;
    for (const ShotTrace& shot : game.shots) {
        DrawShotTrace(view.ProjectLifted(shot.from.x, shot.from.z, lift),
                      view.ProjectLifted(shot.to.x, shot.to.z, lift), shot.life);
    }
    if (game.flashTimer > 0.0f) {
        DrawMuzzleFlash(view.ProjectLifted(game.muzzlePoint.x, game.muzzlePoint.z, lift), game.flashTimer);
    }
}

// The frame's view: the camera's centre moved by the deck's sway and the
// screen shake, at the camera's scale.
FrameView ViewOf(const Game& game, int width, int height, bool onDeck) {
    FrameView view{static_cast<float>(width), static_cast<float>(height), game.viewZoom,
                   Vector2{game.viewCenter.x, game.viewCenter.z}, Vector3{}};
    if (onDeck) {
        const Vector2 sway = frame::DeckSway(game.world->worldTime);
        view.centre.x += sway.x;
        view.centre.y += sway.y;
    }
    const Vector2 jolt = frame::ShakeOffset(game.shake, view.scale, game.clock);
    view.centre.x += jolt.x;
    view.centre.y += jolt.y;
    view.centre3 = Vector3{view.centre.x, game.viewCenter.y, view.centre.y};
    return view;
}

// The ground, the home settlement, the tower from outside, the camps and the
// airship, bottom layer first; inside the tower its lit floor covers the ship.
void DrawWorldLayers(const Game& game, const FrameView& view, Color tint, float altitudeFraction) {
    const World& world = *game.world;
    const Atmosphere& atmosphere = world.atmosphere;
    const Vector2 c = view.centre;
    const Vector3 c3 = view.centre3;
    const float s = view.scale;
    world.Draw2D(c, s, tint);
    if (!game.inTower) game.home.DrawGround(c3, s, tint);
    world.DrawTrees2D(c, s, tint);
    world.DrawItems2D(c, s);
    // The tower's shadow, roof and dock marker belong to the view from
    // outside; inside, its lit floor is drawn further down instead.
    if (!game.inTower) {
        game.home.Draw(c3, s, tint);
        if (game.tower.floorCount > 0) {
            const float parallax = frame::TowerParallax(altitudeFraction);
            game.tower.DrawShadow(c3, s, atmosphere);
            game.tower.DrawExterior(c3, s, tint, parallax);
            DrawTowerDockMarker(game, view, parallax);
        }
    }
    game.DrawCamps(c3, s);
    game.DrawMarauders(c3, s);
    game.airship.DrawShadow(c3, s, atmosphere);
    game.airship.DrawGondola(c3, s, atmosphere);
    game.airship.DrawCanopyShadow(c3, s, atmosphere);
    if (game.inTower) {
        game.tower.DrawFloor(c3, s, tint);
        game.tower.DrawLight(c3, s, atmosphere);
    } else {
        game.airship.DrawCanopy(c3, s, atmosphere);
    }
}

// The whole scene into the capture target, cloud shadows, haze and fog over
// it, then presented onto the screen.
void DrawScene(Game& game, const FrameView& view, Vector2 playerPoint, float altitudeFraction) {
    const Atmosphere& atmosphere = game.world->atmosphere;
    const Color tint = frame::GroundTint(atmosphere.lightColor, altitudeFraction);
    game.screenFx.BeginCapture();
    ClearBackground(atmosphere.fogColor);
    DrawWorldLayers(game, view, tint, altitudeFraction);
    DrawPlayer(game, playerPoint, view.scale);
    DrawShots(game, view);

    game.screenFx.DrawAerial(game.world->worldTime, view.centre, view.scale);
    DrawRectangle(0, 0, static_cast<int>(view.w), static_cast<int>(view.h),
                  Fade(atmosphere.fogColor, frame::HazeAlpha(altitudeFraction)));
    game.screenFx.DrawFog(atmosphere, view.scale);
    game.screenFx.EndCapture();
    PresentOpaque(game.screenFx);
}

// Falling snow and the frost rim over the presented scene.
void DrawScreenWeather(Game& game, bool onDeck) {
    const Atmosphere& atmosphere = game.world->atmosphere;
    const float t = game.world->worldTime;
    game.screenFx.DrawWeather(atmosphere, t);
    const frame::FrostInputs frost{atmosphere.temperature, game.warmth, onDeck, game.airship.cabinTemp, game.gameOver};
    game.screenFx.DrawFrost(frame::FrostIntensity(frost), t);
}

// The pistol's aim line from the figure to the pointer, while the player
// walks free with the pistol and nothing covers the view.
void DrawAimLine(const Game& game, Vector2 playerPoint, bool onDeck) {
    if (!game.piloting && !game.inventoryOpen && !game.menu.open && !game.gameOver &&
        game.weapon == WeaponKind::Pistol && !onDeck) {
        DrawLineEx(playerPoint, game.input.mouse, 1.0f, Fade(WHITE, 0.55f));
    }
}

// The interface in the UI space: the menu, else the map, else the HUD with
// the inventory and the end overlay over it.
void DrawInterface(Game& game, int windowWidth, int windowHeight) {
    BeginUiPass(windowWidth, windowHeight);
    if (game.menu.open) {
        game.menu.Draw(game.settings);
    } else if (game.worldMap.open) {
        game.worldMap.Draw(*game.world, game.home, game.tower, game.input.mouse);
    } else {
        game.DrawHud();
        if (game.inventoryOpen) game.DrawInventory();
        if (game.gameOver) DrawEndOverlay(frame::EndState{game.wonOverlay, game.settlementFroze, game.froze});
    }
    EndMode2D();
}

// Before any world: the backdrop and the main menu over it.
void DrawWithoutWorld(Game& game, int width, int height) {
    DrawMenuBackdrop(width, height);
    BeginUiPass(width, height);
    game.menu.Draw(game.settings);
    EndMode2D();
}

}  // namespace

void Game::Draw() {
    const int width = GetScreenWidth();
    const int height = GetScreenHeight();
    if (!world) {
        DrawWithoutWorld(*this, width, height);
        return;
    }

    const float a = AirshipAltitudeFraction(airship.altitude);
    const bool onDeck = airship.OnDeck(player.feet);
    const FrameView view = ViewOf(*this, width, height, onDeck);
    const Vector3 eye = player.position();
    const Vector2 playerPoint = view.ProjectLifted(eye.x, eye.z, renderLift);

    DrawScene(*this, view, playerPoint, a);
    DrawScreenWeather(*this, onDeck);
    DrawAimLine(*this, playerPoint, onDeck);
    DrawInterface(*this, width, height);
}

// The hover uses the frame's input record, the same mouse the clicks test.
void Game::DrawInventory() const {
    DrawInventoryWindow(inventory, ToUiSpace(input.mouse, frame::UiFitFor(GetScreenWidth(), GetScreenHeight())));
}
