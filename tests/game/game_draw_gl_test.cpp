// game_draw_gl_test.cpp: the frame's own shapes (player figure with each
// weapon, end overlay, menu backdrop) in a render texture, and whole frames
// of a Game read back from the window: the figure in the middle, the aim
// line, shot traces, shake, the deck's sway, the end overlay and the menu
// over the world, the tint and haze of a climbing ship on a wide window, the
// snowfall and the frost rim over the scene, the canopy over the gondola,
// the tower's dock marker and the view from inside the tower.
#include <cmath>

#include "game/fx/screen_fx.h"
#include "game/platform/window.h"
#include "game/view/frame_layout.h"
#include "game/view/frame_shapes.h"
#include "support/image_guards.h"
#include "tests/game/draw_test_support.h"

namespace {

using drawtest::CountNear;
using drawtest::DrawFrame;
using drawtest::DrawTest;
using drawtest::RgbAt;

constexpr Color kSkin{196, 154, 118, 255};
constexpr Color kGround{40, 60, 40, 255};

// ---- The frame's shapes on their own ----

class FrameShapesGl : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ui::LoadFont()); }
};

Image Figure(WeaponKind weapon, frame::FigureAxes axes) {
    return testgl::Render(kGround, [&] { DrawPlayerFigure(Vector2{200.0f, 200.0f}, 40.0f, axes, weapon); });
}

TEST_F(FrameShapesGl, FigureFacingUpHoldsEachWeaponInItsRightHand) {
    const frame::FigureAxes up = frame::FigureAxesFor(0.0f, 0.0f);

    Image pistol = Figure(WeaponKind::Pistol, up);
    testgl::SavePng(pistol, "draw_figure_pistol");
    EXPECT_TRUE(RgbAt(pistol, 200, 188, kSkin, 2));                      // head, 0.3 J up
    EXPECT_TRUE(RgbAt(pistol, 186, 174, kSkin, 2));                      // left hand A
    EXPECT_TRUE(RgbAt(pistol, 210, 143, Color{214, 190, 128, 255}, 2));  // muzzle M
    EXPECT_TRUE(RgbAt(pistol, 210, 160, Color{38, 40, 44, 255}, 2));     // barrel
    EXPECT_TRUE(RgbAt(pistol, 186, 234, Color{48, 52, 60, 255}, 2));     // left foot
    EXPECT_TRUE(RgbAt(pistol, 200, 225, Color{58, 72, 68, 255}, 2));     // coat
    EXPECT_TRUE(RgbAt(pistol, 200, 203, Color{76, 92, 82, 255}, 2));     // shoulders
    EXPECT_TRUE(RgbAt(pistol, 200, 240, kGround, 0));                    // nothing below

    Image axe = Figure(WeaponKind::Axe, up);
    testgl::SavePng(axe, "draw_figure_axe");
    // The blade's middle: a culled (clockwise) triangle would leave ground here.
    EXPECT_TRUE(RgbAt(axe, 208, 147, Color{196, 202, 208, 255}, 2));
    EXPECT_TRUE(RgbAt(axe, 210, 160, Color{112, 78, 44, 255}, 2));  // handle
    EXPECT_EQ(CountNear(axe, 185, 130, 225, 160, Color{38, 40, 44, 255}, 2), 0);

    Image knife = Figure(WeaponKind::Knife, up);
    testgl::SavePng(knife, "draw_figure_knife");
    EXPECT_TRUE(RgbAt(knife, 209, 153, Color{206, 212, 218, 255}, 2));
    EXPECT_EQ(CountNear(knife, 185, 130, 225, 160, Color{196, 202, 208, 255}, 2), 0);

    UnloadImage(pistol);
    UnloadImage(axe);
    UnloadImage(knife);
}

TEST_F(FrameShapesGl, FigureTurnsWithItsFacing) {
    Image right = Figure(WeaponKind::Pistol, frame::FigureAxesFor(1.0f, 0.0f));
    testgl::SavePng(right, "draw_figure_right");
    EXPECT_TRUE(RgbAt(right, 212, 200, kSkin, 2));                      // head 0.3 J right
    EXPECT_TRUE(RgbAt(right, 257, 210, Color{214, 190, 128, 255}, 2));  // muzzle: 1.42 J u + 0.26 J v
    EXPECT_TRUE(RgbAt(right, 200, 160, kGround, 0));                    // nothing above
    UnloadImage(right);
}

TEST_F(FrameShapesGl, EndOverlayDimsAndCentresItsTexts) {
    Image image = testgl::Render(Color{200, 100, 50, 255}, [] { DrawEndOverlay(frame::EndState{false, false, true}); });
    const testsupport::ImageGuard imageGuard(image);
    testgl::SavePng(image, "draw_end_overlay");
    // (4, 8, 14) at alpha 0.72 (183 of 255) over the background.
    EXPECT_TRUE(RgbAt(image, 100, 100, Color{59, 34, 24, 255}, 2));
    EXPECT_TRUE(RgbAt(image, 1500, 850, Color{59, 34, 24, 255}, 2));

    const Color title{226, 238, 250, 255};
    const Color hint{186, 200, 216, 255};
    int left = 1600;
    int right = -1;
    for (int y = 378; y < 440; ++y) {
        for (int x = 0; x < 1600; ++x) {
            if (!drawtest::NearRgb(testgl::PixelAt(image, x, y), title, 20)) continue;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    ASSERT_LT(left, right);
    const float width = ui::Measure("ТЫ ЗАМЁРЗ НАСМЕРТЬ", 46);
    EXPECT_NEAR((left + right) / 2.0f, 800.0f, 4.0f);
    EXPECT_NEAR(static_cast<float>(right - left), width, 8.0f);
    EXPECT_EQ(CountNear(image, 0, 300, 1600, 376, title, 20), 0);
    EXPECT_GT(CountNear(image, 600, 450, 1000, 476, hint, 20), 20);
}

// ---- Whole frames of a Game ----

class GameDrawGl : public DrawTest {};

TEST_F(GameDrawGl, BackdropWithoutWorldIsTwoGradientBands) {
    Game& g = MakeGame();
    ASSERT_EQ(g.world, nullptr);
    g.menu.open = false;  // only the backdrop
    Image image = DrawFrame(g);
    testgl::SavePng(image, "draw_backdrop");
    EXPECT_TRUE(RgbAt(image, 10, 0, Color{26, 42, 66, 255}, 3));
    EXPECT_TRUE(RgbAt(image, 10, 575, Color{150, 172, 192, 255}, 3));
    EXPECT_TRUE(RgbAt(image, 1590, 576, Color{214, 226, 236, 255}, 3));
    EXPECT_TRUE(RgbAt(image, 800, 899, Color{166, 182, 198, 255}, 3));
    EXPECT_TRUE(RgbAt(image, 800, 288, Color{88, 107, 129, 255}, 3));  // halfway down the sky
    UnloadImage(image);

    g.menu.open = true;
    Image menu = DrawFrame(g);
    testgl::SavePng(menu, "draw_backdrop_menu");
    // The main menu's light dim lies over the same sky.
    const Color sky = testgl::PixelAt(menu, 10, 0);
    EXPECT_LT(sky.b, 66);
    EXPECT_GT(sky.b, 30);
    UnloadImage(menu);
}

TEST_F(GameDrawGl, PlayerStandsInTheMiddleWithThePistolsAimLine) {
    Game& g = MakeWorld();
    g.messageTimer = 0.0f;
    g.input.mouse = Vector2{1200.0f, 650.0f};
    g.player.yaw = 0.0f;  // facing up the screen
    ASSERT_FALSE(g.airship.OnDeck(g.player.feet));
    ASSERT_FLOAT_EQ(g.renderLift, 0.0f);

    Image pistol = DrawFrame(g);
    testgl::SavePng(pistol, "draw_world_pistol");
    const Vector3 eye = g.player.position();
    const float s = g.viewZoom;
    const float px = 800.0f + (eye.x - g.viewCenter.x) * s;
    const float py = 450.0f + (eye.z - g.viewCenter.z) * s;
    const float j = frame::FigureSize(s);
    // The head, under a little haze.
    const Color head = testgl::PixelAt(pistol, static_cast<int>(px), static_cast<int>(py - 0.3f * j));
    EXPECT_GT(head.r, head.b + 40) << int(head.r) << " " << int(head.b);
    EXPECT_GT(head.g, head.b + 15);

    g.weapon = WeaponKind::Knife;
    Image knife = DrawFrame(g);
    // The aim line runs from the figure to the mouse: a thin bright line
    // crosses the ground halfway, and ends at the mouse.
    const int mx = static_cast<int>((px + 1200.0f) / 2.0f);
    const int my = static_cast<int>((py + 650.0f) / 2.0f);
    const drawtest::Diff middle = drawtest::CompareIn(pistol, knife, mx - 4, my - 4, mx + 5, my + 5);
    EXPECT_GT(middle.count, 0);
    EXPECT_LE(middle.count, 30);
    EXPECT_GT(drawtest::CompareIn(pistol, knife, 1190, 640, 1200, 650).count, 0);
    EXPECT_EQ(drawtest::CompareIn(pistol, knife, 1205, 655, 1300, 750).count, 0);

    // No aim line while the inventory is open, even with the pistol.
    g.weapon = WeaponKind::Pistol;
    g.inventoryOpen = true;
    Image withInventory = DrawFrame(g);
    g.weapon = WeaponKind::Knife;
    Image knifeInventory = DrawFrame(g);
    EXPECT_EQ(drawtest::CompareIn(withInventory, knifeInventory, mx - 4, my - 4, mx + 5, my + 5).count, 0);
    UnloadImage(pistol);
    UnloadImage(knife);
    UnloadImage(withInventory);
    UnloadImage(knifeInventory);
}

TEST_F(GameDrawGl, ShotTracesAndMuzzleFlashAreDrawnAlongTheGround) {
    Game& g = MakeWorld();
    g.messageTimer = 0.0f;
    g.weapon = WeaponKind::Knife;  // no aim line
    Image before = DrawFrame(g);

    const Vector3 eye = g.player.position();
    g.shots.push_back(
        ShotTrace{Vector3{eye.x + 10.0f, eye.y, eye.z + 20.0f}, Vector3{eye.x + 60.0f, eye.y, eye.z + 20.0f}, 0.35f});
    g.flashTimer = 0.07f;
    g.muzzlePoint = Vector3{eye.x - 30.0f, eye.y, eye.z - 30.0f};
    Image after = DrawFrame(g);
    testgl::SavePng(after, "draw_world_shot");

    const float s = g.viewZoom;
    const float cx = 800.0f + (eye.x - g.viewCenter.x) * s;
    const float cy = 450.0f + (eye.z - g.viewCenter.z) * s;
    const drawtest::Diff diff = drawtest::Compare(before, after);
    EXPECT_GT(diff.count, 0);
    // The trace's middle is bright.
    const Color trace = testgl::PixelAt(after, static_cast<int>(cx + 35.0f * s), static_cast<int>(cy + 20.0f * s));
    EXPECT_GT(trace.r, 200);
    EXPECT_GT(trace.g, 200);
    // The flash brightens the ground around its point, warmly.
    const Color flash = testgl::PixelAt(after, static_cast<int>(cx - 30.0f * s), static_cast<int>(cy - 30.0f * s));
    const Color plain = testgl::PixelAt(before, static_cast<int>(cx - 30.0f * s), static_cast<int>(cy - 30.0f * s));
    EXPECT_GE(flash.r, plain.r);
    EXPECT_LT(flash.b, plain.b);
    EXPECT_GE(diff.left, static_cast<int>(cx - 30.0f * s - 22.0f));
    EXPECT_LE(diff.right, static_cast<int>(cx + 60.0f * s + 3.0f));
    UnloadImage(before);
    UnloadImage(after);
}

// The altitude share tints the ground toward the cold blue and thickens the
// haze from alpha 0.1 to 0.3 as the ship climbs; it is the ship's height
// above the ground under it, so a ship resting on a high hill looks landed.
TEST_F(GameDrawGl, ClimbingHazesTheViewButHighGroundDoesNot) {
    Game& g = MakeWorld();
    g.messageTimer = 0.0f;
    g.weapon = WeaponKind::Knife;  // no aim line
    g.airship.SetAltitude(0.0f);
    Image landed = DrawFrame(g);
    const testsupport::ImageGuard landedGuard(landed);
    g.airship.SetAltitude(kAirshipMaxAltitude);
    Image climbed = DrawFrame(g);
    const testsupport::ImageGuard climbedGuard(climbed);
    testgl::SavePng(climbed, "draw_world_ceiling");
    g.airship.SetAltitude(0.0f);
    g.airship.groundY = kAirshipMaxAltitude + 25.0f;  // the ground under the ship alone is high
    Image onHill = DrawFrame(g);
    const testsupport::ImageGuard onHillGuard(onHill);

    EXPECT_GT(drawtest::Compare(landed, climbed).count, landed.width * landed.height / 2);
    EXPECT_EQ(drawtest::Compare(landed, onHill).count, 0);
    // Away from the ship, the fog colour's share of a ground pixel grows.
    const Color fog = g.world->atmosphere.fogColor;
    auto fogDistance = [&fog](const Image& image) {
        long sum = 0;
        for (int y = 100; y < 800; y += 50) {
            for (int x = 100; x < 1500; x += 50) {
                const Color c = testgl::PixelAt(image, x, y);
                sum += std::abs(c.r - fog.r) + std::abs(c.g - fog.g) + std::abs(c.b - fog.b);
            }
        }
        return sum;
    };
    EXPECT_LT(fogDistance(climbed), fogDistance(landed));
}

// The player's view of the ground alone: the airship flown far off, no snow,
// no frost and no distance fog, so that only the altitude's tint and haze
// change the frame.
// No status line, no aim line, no snow, no frost and no fog.
void CalmAir(Game& g) {
    g.messageTimer = 0.0f;
    g.weapon = WeaponKind::Knife;  // no aim line
    Atmosphere& air = g.world->atmosphere;
    air.weatherIntensity = 0.0f;
    air.temperature = 0.0f;
    air.fogNear = 1.0e5f;
    air.fogFar = 2.0e5f;
}

void ClearViewOfTheGround(Game& g) {
    CalmAir(g);
    const Vector3 eye = g.player.position();
    g.airship.SetPosition(Vector2{eye.x + 600.0f, eye.z + 600.0f}, *g.world);
    g.warmth = 100.0f;
}

// The window at another size for the life of the guard, the frame's targets
// with it; the size it had comes back afterwards.
class WindowSize {
public:
    WindowSize(Game& resized, int width, int height)
        : game(resized), oldWidth(GetScreenWidth()), oldHeight(GetScreenHeight()) {
        Apply(width, height);
    }
    ~WindowSize() { Apply(oldWidth, oldHeight); }
    WindowSize(const WindowSize&) = delete;
    WindowSize& operator=(const WindowSize&) = delete;

private:
    void Apply(int width, int height) {
        SetWindowSize(width, height);
        window::FollowClientSize();
        game.screenFx.Resize(window::Width(), window::Height());
    }
    Game& game;
    int oldWidth;
    int oldHeight;
};

// On a window wider than tall, climbing tints the whole ground toward the
// cold blue and hazes every part of the window, right and bottom edges too.
TEST_F(GameDrawGl, ClimbingTintsAndHazesTheWholeOfAWideWindow) {
    Game& g = MakeWorld();
    ClearViewOfTheGround(g);
    const WindowSize wide(g, 1280, 720);
    ASSERT_EQ(GetScreenWidth(), 1280);
    ASSERT_EQ(GetScreenHeight(), 720);
    ASSERT_EQ(GetRenderWidth(), 1280);
    ASSERT_EQ(GetRenderHeight(), 720);
    Atmosphere& air = g.world->atmosphere;
    auto frames = [&g](const char* name) {
        g.airship.SetAltitude(0.0f);
        Image landed = DrawFrame(g);
        g.airship.SetAltitude(kAirshipMaxAltitude);
        Image climbed = DrawFrame(g);
        testgl::SavePng(climbed, name);
        return std::pair{landed, climbed};
    };

    // The tint: under a red light and a black fog, which the haze only
    // darkens, the ground's green grows against its red as the ship climbs.
    air.lightColor = Vector3{1.0f, 0.25f, 0.25f};
    air.fogColor = Color{0, 0, 0, 255};
    {
        auto [landed, climbed] = frames("draw_wide_tint");
        const testsupport::ImageGuard landedGuard(landed);
        const testsupport::ImageGuard climbedGuard(climbed);
        ASSERT_EQ(landed.width, 1280);
        ASSERT_EQ(landed.height, 720);
        auto greenOverRed = [](const Image& image) {
            double red = 0.0;
            double green = 0.0;
            for (int y = 200; y < 520; y += 8) {
                for (int x = 300; x < 980; x += 8) {
                    const Color c = testgl::PixelAt(image, x, y);
                    red += c.r;
                    green += c.g;
                }
            }
            return green / std::max(red, 1.0);
        };
        EXPECT_GT(greenOverRed(climbed), 1.3 * greenOverRed(landed))
            << greenOverRed(landed) << " landed, " << greenOverRed(climbed) << " at the ceiling";
    }

    // The haze: under the light the tint leans to, the ground keeps its
    // colours, and only the haze draws every part of the window toward the
    // fog's colour.
    air.lightColor = Vector3{150.5f / 255.0f, 168.5f / 255.0f, 196.5f / 255.0f};
    air.fogColor = Color{236, 206, 120, 255};
    auto [landed, climbed] = frames("draw_wide_haze");
    const testsupport::ImageGuard landedGuard(landed);
    const testsupport::ImageGuard climbedGuard(climbed);
    const Color fog = air.fogColor;
    auto fogDistance = [&fog](const Image& image, int x0, int y0) {
        long sum = 0;
        for (int y = y0; y < y0 + 180; y += 6) {
            for (int x = x0; x < x0 + 320; x += 6) {
                const Color c = testgl::PixelAt(image, x, y);
                sum += std::abs(c.r - fog.r) + std::abs(c.g - fog.g) + std::abs(c.b - fog.b);
            }
        }
        return sum;
    };
    for (int y0 = 0; y0 < 720; y0 += 180) {
        for (int x0 = 0; x0 < 1280; x0 += 320) {
            const long before = fogDistance(landed, x0, y0);
            const long after = fogDistance(climbed, x0, y0);
            EXPECT_LT(after, before * 9 / 10) << "the cell at " << x0 << ", " << y0;
        }
    }
}

// Snow and the frost rim lie over the presented scene of a whole frame: each
// flake or streak of the frame's snowfall lights the pixel where it falls,
// and the cold rims the screen's edges with frost while its middle stays
// clear.
TEST_F(GameDrawGl, SnowfallAndFrostRimLieOverTheWholeFrame) {
    Game& g = MakeWorld();
    ClearViewOfTheGround(g);
    Atmosphere& air = g.world->atmosphere;
    const float t = g.world->worldTime;
    Image clear = DrawFrame(g);
    const testsupport::ImageGuard clearGuard(clear);
    auto brightness = [](Color c) { return c.r + c.g + c.b; };

    for (const float weather : {0.6f, 1.0f}) {
        SCOPED_TRACE(testing::Message() << "weather " << weather);
        air.weatherIntensity = weather;
        Image snowing = DrawFrame(g);
        const testsupport::ImageGuard snowingGuard(snowing);
        testgl::SavePng(snowing, weather > cfg::fxBlizzardThreshold ? "draw_world_blizzard" : "draw_world_snow");
        const SnowPass pass = SnowPassFor(weather);
        ASSERT_GT(pass.count, 500);
        int lit = 0;
        for (int i = 0; i < pass.count; ++i) {
            // A flake's centre, or the middle of a streak.
            const SnowParticle particle = SnowParticleAt(pass, i, t, static_cast<float>(GetScreenWidth()),
                                                         static_cast<float>(GetScreenHeight()));
            const Vector2 end = pass.streaks ? particle.tail : particle.position;
            const int x = static_cast<int>((particle.position.x + end.x) / 2.0f);
            const int y = static_cast<int>((particle.position.y + end.y) / 2.0f);
            if (x < 0 || y < 0) continue;
            lit += brightness(testgl::PixelAt(snowing, x, y)) > brightness(testgl::PixelAt(clear, x, y)) + 8;
        }
        EXPECT_GT(lit, pass.count * 8 / 10) << lit << " of " << pass.count << " particles seen";
    }

    air.weatherIntensity = 0.0f;
    air.temperature = -50.0f;  // frost of 0.55
    Image frosted = DrawFrame(g);
    const testsupport::ImageGuard frostedGuard(frosted);
    testgl::SavePng(frosted, "draw_world_frost");
    // Whiter and bluer down the left and right edges.
    struct Strip {
        int x0, y0, x1, y1;
    };
    const Strip edges[] = {{0, 380, 16, 680}, {1584, 380, 1600, 680}};
    for (const Strip& e : edges) {
        long before = 0;
        long after = 0;
        long blueBefore = 0;
        long blueAfter = 0;
        for (int y = e.y0; y < e.y1; ++y) {
            for (int x = e.x0; x < e.x1; ++x) {
                const Color a = testgl::PixelAt(clear, x, y);
                const Color b = testgl::PixelAt(frosted, x, y);
                before += brightness(a);
                after += brightness(b);
                blueBefore += a.b;
                blueAfter += b.b;
            }
        }
        const long pixels = static_cast<long>(e.x1 - e.x0) * (e.y1 - e.y0);
        EXPECT_GT(after - before, 30 * pixels) << "the strip at " << e.x0 << ", " << e.y0;
        EXPECT_GT(blueAfter - blueBefore, 10 * pixels) << "the strip at " << e.x0 << ", " << e.y0;
    }
    EXPECT_EQ(drawtest::CompareIn(clear, frosted, 650, 330, 950, 570).count, 0);
}

// Seen from outside, the opaque canopy is drawn over the gondola and over
// the shadows the ship casts: most of the gondola is hidden under it, and
// where the canopy shows, the light's direction, which moves only those
// shadows, changes nothing.
TEST_F(GameDrawGl, OpaqueCanopyCoversTheGondolaAndTheShipsShadows) {
    Game& g = MakeWorld();
    CalmAir(g);
    Atmosphere& air = g.world->atmosphere;
    air.daylight = 1.0f;
    // The player far off; the view on the landed ship.
    const Vector2 ship = g.airship.pos;
    g.player.Reset(Vector3{ship.x + 400.0f, g.world->gen.Height(ship.x + 400.0f, ship.y) + 1.7f, ship.y});
    g.viewCenter.x = ship.x;
    g.viewCenter.z = ship.y;
    g.airship.SetAltitude(0.0f);
    ASSERT_FALSE(g.airship.OnDeck(g.player.feet));

    const HullCell hull[kHullRows][kHullColumns] = {};  // every cell Empty
    HullCell kept[kHullRows][kHullColumns];
    std::copy(&g.airship.cells[0][0], &g.airship.cells[0][0] + kHullRows * kHullColumns, &kept[0][0]);
    auto frame = [&](float canopy, bool gondola, Vector3 sun) {
        g.airship.canopyAlpha = canopy;
        std::copy(gondola ? &kept[0][0] : &hull[0][0], (gondola ? &kept[0][0] : &hull[0][0]) + kHullRows * kHullColumns,
                  &g.airship.cells[0][0]);
        air.sunDir = sun;
        air.moonDir = Vector3{-sun.x, -sun.y, -sun.z};
        return DrawFrame(g);
    };
    const Vector3 sunEast{0.8f, 0.5f, 0.3f};
    const Vector3 sunWest{-0.8f, 0.5f, -0.3f};
    Image opaque = frame(1.0f, true, sunEast);
    const testsupport::ImageGuard opaqueGuard(opaque);
    testgl::SavePng(opaque, "draw_canopy_opaque");
    Image seeThrough = frame(0.0f, true, sunEast);
    const testsupport::ImageGuard seeThroughGuard(seeThrough);
    testgl::SavePng(seeThrough, "draw_canopy_clear");
    Image opaqueBare = frame(1.0f, false, sunEast);
    const testsupport::ImageGuard opaqueBareGuard(opaqueBare);
    Image seeThroughBare = frame(0.0f, false, sunEast);
    const testsupport::ImageGuard seeThroughBareGuard(seeThroughBare);
    Image otherLight = frame(1.0f, true, sunWest);
    const testsupport::ImageGuard otherLightGuard(otherLight);
    std::copy(&kept[0][0], &kept[0][0] + kHullRows * kHullColumns, &g.airship.cells[0][0]);

    auto differs = [](const Image& a, const Image& b, int x, int y) {
        return !testgl::SameColour(testgl::PixelAt(a, x, y), testgl::PixelAt(b, x, y), 6);
    };
    int gondola = 0;       // pixels the gondola paints under a see-through canopy
    int gondolaShown = 0;  // of those, the ones it still paints under the opaque canopy
    int canopy = 0;        // pixels the opaque canopy paints
    int canopyShaded = 0;  // of those, the ones the light's direction changes
    for (int y = 0; y < opaque.height; ++y) {
        for (int x = 0; x < opaque.width; ++x) {
            if (differs(seeThrough, seeThroughBare, x, y)) {
                ++gondola;
                gondolaShown += differs(opaque, opaqueBare, x, y);
            }
            if (differs(opaque, seeThrough, x, y)) {
                ++canopy;
                canopyShaded += differs(opaque, otherLight, x, y);
            }
        }
    }
    ASSERT_GT(gondola, 2000);
    ASSERT_GT(canopy, 5000);
    EXPECT_LT(gondolaShown, gondola / 10) << gondolaShown << " of " << gondola;
    EXPECT_LT(canopyShaded, canopy / 100) << canopyShaded << " of " << canopy;
}

// Standing on the deck, the view rocks: the whole picture is the one drawn
// for a player off the deck, moved by the sway, 0.45 sin(0.55 t) units across
// and 0.27 sin(0.83 t + 0.9) down, at the time t of the world.
TEST_F(GameDrawGl, TheViewRocksWhileStandingOnTheDeck) {
    Game& g = MakeWorld();
    CalmAir(g);
    g.PlacePlayerOnDeck();
    g.UpdateView();
    g.messageTimer = 0.0f;
    g.viewZoom = kMaxZoom;
    g.airship.canopyAlpha = 0.3f;  // as over a player under it
    const Vector3 deck = g.player.position();
    ASSERT_TRUE(g.airship.OnDeck(g.player.feet));
    const float s = g.viewZoom;
    const int figureX = static_cast<int>(800.0f + (deck.x - g.viewCenter.x) * s);
    const int figureY = static_cast<int>(450.0f + (deck.z - g.viewCenter.z) * s - g.renderLift * s);

    for (const float t : {2.856f, 8.568f}) {
        SCOPED_TRACE(testing::Message() << "at " << t << " s");
        g.world->worldTime = t;
        g.player.Reset(deck);
        Image onDeck = DrawFrame(g);
        const testsupport::ImageGuard onDeckGuard(onDeck);
        testgl::SavePng(onDeck, "draw_deck_sway");
        g.player.Reset(Vector3{deck.x + 400.0f, deck.y, deck.z});
        ASSERT_FALSE(g.airship.OnDeck(g.player.feet));
        Image offDeck = DrawFrame(g);
        const testsupport::ImageGuard offDeckGuard(offDeck);

        // The shift that best lays the frame on the deck over the other one,
        // in the middle of the screen, away from the figure.
        int bestX = 0;
        int bestY = 0;
        long best = -1;
        for (int dy = -8; dy <= 8; ++dy) {
            for (int dx = -8; dx <= 8; ++dx) {
                long sum = 0;
                for (int y = 270; y < 630; y += 2) {
                    for (int x = 480; x < 1120; x += 2) {
                        if (std::abs(x - figureX) < 50 && std::abs(y - figureY) < 50) continue;
                        const Color a = testgl::PixelAt(onDeck, x, y);
                        const Color b = testgl::PixelAt(offDeck, x + dx, y + dy);
                        sum += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
                    }
                }
                if (best < 0 || sum < best) {
                    best = sum;
                    bestX = dx;
                    bestY = dy;
                }
            }
        }
        const float swayX = 0.45f * std::sin(0.55f * t) * s;
        const float swayY = 0.27f * std::sin(0.83f * t + 0.9f) * s;
        EXPECT_NEAR(static_cast<float>(bestX), swayX, 1.0f);
        EXPECT_NEAR(static_cast<float>(bestY), swayY, 1.0f);
    }
}

// Puts the player on the current floor of a tower built well away from the
// airship and home, with the view as the frame update leaves it.
void EnterTower(Game& g) {
    const Vector3 spawn = g.player.position();
    const Vector2 centre{spawn.x + 300.0f, spawn.z + 300.0f};
    g.tower.Generate(g.seed, centre, g.world->gen.Height(centre.x, centre.y), 6.0f);
    const Vector3 eye{centre.x, g.tower.FloorY(g.tower.currentFloor) + 1.7f, centre.y};
    g.player.Reset(eye);
    g.camera.SetPosition(eye);
    g.inTower = true;
    g.UpdateView();
    g.marauders.clear();
    g.messageTimer = 0.0f;
}

// The roof and the ground shadow are the only layers that read the roof's
// drift seed and the light's direction: from inside, neither may show.
TEST_F(GameDrawGl, TowerRoofAndShadowAreDrawnOnlyFromOutside) {
    Game& g = MakeWorld();
    EnterTower(g);
    g.weapon = WeaponKind::Knife;
    const uint32_t seed = g.tower.seed;
    auto frame = [&g](uint32_t roofSeed, Vector3 sun) {
        g.tower.seed = roofSeed;
        g.world->atmosphere.sunDir = sun;
        return DrawFrame(g);
    };
    const Vector3 sunA{0.8f, 0.3f, 0.5f};
    const Vector3 sunB{-0.5f, 0.3f, -0.8f};
    for (const bool inside : {true, false}) {
        g.inTower = inside;
        Image a = frame(seed, sunA);
        Image b = frame(seed ^ 0x5a5a5a5au, sunB);
        if (inside) testgl::SavePng(a, "draw_tower_inside");
        const int changed = drawtest::Compare(a, b).count;
        if (inside) {
            EXPECT_EQ(changed, 0);
        } else {
            EXPECT_GT(changed, 1000) << "from outside the roof and shadow show";
        }
        UnloadImage(a);
        UnloadImage(b);
    }
}

// Outside, the ring over the dock window shows while an unmoored ship's deck
// (base + 2.2) is within 6 of the dock floor's height.
TEST_F(GameDrawGl, DockMarkerShowsWhileTheDeckIsNearTheDocksHeight) {
    Game& g = MakeWorld();
    EnterTower(g);
    g.inTower = false;
    g.weapon = WeaponKind::Knife;
    // 82 units west and a little south of the dock window: in reach, and
    // drawn well left of the ring. The tower is built again on ground as
    // high as the ship's, so every row's altitude lies under the ceiling.
    const Vector3 window = g.tower.DockWindowPoint();
    g.airship.SetPosition(Vector2{window.x - 80.0f, window.z + 20.0f}, *g.world);
    g.tower.Generate(g.seed, g.tower.center, g.airship.groundY, g.tower.dockOffset);
    const Vector3 w = g.tower.DockWindowPoint();
    const float s = g.viewZoom;
    struct Row {
        float deckAboveDock;  // deck height minus the dock floor's height
        bool shown;
    };
    const Row rows[] = {{-4.5f, true}, {4.0f, true}, {-7.0f, false}, {7.0f, false}};
    for (const Row& row : rows) {
        const float altitude = w.y + row.deckAboveDock - kAirshipDeckHeight - g.airship.groundY;
        ASSERT_GT(altitude, 0.0f);
        ASSERT_LT(altitude, kAirshipMaxAltitude);
        g.airship.SetAltitude(altitude);
        const float parallax = frame::TowerParallax(AirshipAltitudeFraction(g.airship.altitude));
        const int qx = static_cast<int>(800.0f + (w.x - g.viewCenter.x) * s * (1.0f + parallax));
        const int qy = static_cast<int>(450.0f +
                                        ((w.z - g.viewCenter.z) * s - g.tower.dockLift() * s) * (1.0f + parallax));
        g.moored = true;
        Image moored = DrawFrame(g);
        const testsupport::ImageGuard mooredGuard(moored);
        g.moored = false;
        Image drifting = DrawFrame(g);
        const testsupport::ImageGuard driftingGuard(drifting);
        if (row.shown) testgl::SavePng(drifting, "draw_dock_marker");
        const int ring = drawtest::CompareIn(moored, drifting, qx - 30, qy - 30, qx + 31, qy + 31).count;
        if (row.shown) {
            EXPECT_GT(ring, 40) << "deck " << row.deckAboveDock << " from the dock";
        } else {
            EXPECT_EQ(ring, 0) << "deck " << row.deckAboveDock << " from the dock";
        }
    }
}

// On a tower floor the figure is drawn raised by the floor's height: the
// cursor aims from the drawn figure, and the shot leaves it.
TEST_F(GameDrawGl, InTheTowerAimAndShotsFollowTheRaisedFigure) {
    Game& g = MakeWorld();
    EnterTower(g);
    ASSERT_GT(g.renderLift, 10.0f);
    const float s = g.viewZoom;
    const Vector3 eye = g.player.position();
    const Vector2 figure{800.0f + (eye.x - g.viewCenter.x) * s,
                         450.0f + (eye.z - g.viewCenter.z) * s - g.renderLift * s};

    struct Aim {
        Vector2 offset;  // of the mouse from the figure, pixels
        float yaw;
    };
    const float pi = 3.14159265f;
    const Aim aims[] = {{{60.0f, 0.0f}, pi / 2.0f},
                        {{0.0f, 60.0f}, pi},
                        {{-60.0f, 0.0f}, -pi / 2.0f},
                        {{0.0f, -60.0f}, 0.0f},
                        {{40.0f, 40.0f}, 0.75f * pi}};
    g.weapon = WeaponKind::Pistol;
    for (const Aim& aim : aims) {
        g.input = FrameInput{};
        g.input.mouse = Vector2{figure.x + aim.offset.x, figure.y + aim.offset.y};
        g.UpdateWeapon(0.0f);
        EXPECT_NEAR(std::remainder(g.player.yaw - aim.yaw, 2.0f * pi), 0.0f, 1e-3f)
            << aim.offset.x << ", " << aim.offset.y;
    }

    // A shot east: trace and flash start at the figure, not a floor below it.
    g.player.yaw = pi / 2.0f;
    g.input.mouse = Vector2{1500.0f, figure.y};
    Image before = DrawFrame(g);
    const testsupport::ImageGuard beforeGuard(before);
    g.FireWeapon();
    g.shake = 0.0f;
    Image after = DrawFrame(g);
    const testsupport::ImageGuard afterGuard(after);
    testgl::SavePng(after, "draw_tower_shot");
    const drawtest::Diff diff = drawtest::Compare(before, after);
    ASSERT_GT(diff.count, 0);
    EXPECT_GE(diff.top, static_cast<int>(figure.y) - 24);
    EXPECT_LE(diff.bottom, static_cast<int>(figure.y) + 24);
    EXPECT_GE(diff.left, static_cast<int>(figure.x) - 24);
}

TEST_F(GameDrawGl, WhatTheScreenHeldBeforeDoesNotShowThrough) {
    Game& g = MakeWorld();
    Image overRed = DrawFrame(g, RED);
    Image overBlue = DrawFrame(g, BLUE);
    EXPECT_EQ(drawtest::Compare(overRed, overBlue, 0).count, 0);
    UnloadImage(overRed);
    UnloadImage(overBlue);
}

TEST_F(GameDrawGl, OnlyAShakeAbove005MovesTheView) {
    Game& g = MakeWorld();
    g.messageTimer = 0.0f;
    g.weapon = WeaponKind::Knife;
    g.clock = 0.4f;
    Image still = DrawFrame(g);
    g.shake = 0.05f;
    Image small = DrawFrame(g);
    g.shake = 8.0f;
    Image shaken = DrawFrame(g);
    EXPECT_EQ(drawtest::Compare(still, small).count, 0);
    EXPECT_GT(drawtest::Compare(still, shaken).count, 1000);
    UnloadImage(still);
    UnloadImage(small);
    UnloadImage(shaken);
}

TEST_F(GameDrawGl, InventoryHoverFollowsTheFramesMouse) {
    Game& g = MakeWorld();
    g.messageTimer = 0.0f;
    g.weapon = WeaponKind::Knife;
    g.inventoryOpen = true;
    ASSERT_GT(g.inventory.slots[0].count, 0);
    g.input.mouse = Vector2{5.0f, 5.0f};  // over no cell
    Image away = DrawFrame(g);
    g.input.mouse = Vector2{476.0f, 352.0f};  // the middle of slot 0's cell
    Image over = DrawFrame(g);
    testgl::SavePng(over, "draw_inventory_hover");
    // The tooltip appears beside the recorded mouse, whatever raylib's cursor is.
    const drawtest::Diff diff = drawtest::Compare(away, over);
    EXPECT_GT(diff.count, 100);
    EXPECT_GE(diff.left, 440);
    EXPECT_GE(diff.top, 316);
    UnloadImage(away);
    UnloadImage(over);
}

TEST_F(GameDrawGl, EndOverlayCoversTheWorldAndTheMenuHidesTheHud) {
    Game& g = MakeWorld();
    g.messageTimer = 0.0f;
    g.food = 100.0f;
    Image play = DrawFrame(g);
    EXPECT_TRUE(RgbAt(play, 1466, 33, Color{208, 158, 86, 255}, 2));  // the hunger bar

    g.gameOver = true;
    g.wonOverlay = true;
    Image won = DrawFrame(g);
    testgl::SavePng(won, "draw_world_won");
    const Color dim = testgl::PixelAt(won, 300, 600);
    EXPECT_TRUE(drawtest::Dark(dim, 90)) << int(dim.r) << " " << int(dim.g) << " " << int(dim.b);
    EXPECT_GT(CountNear(won, 500, 378, 1100, 430, Color{226, 238, 250, 255}, 20), 50);
    EXPECT_GT(CountNear(won, 500, 450, 1100, 476, Color{186, 200, 216, 255}, 20), 20);

    g.gameOver = false;
    g.wonOverlay = false;
    g.menu.OpenPause();
    Image menu = DrawFrame(g);
    testgl::SavePng(menu, "draw_world_menu");
    // No HUD under the menu: the hunger bar's fill is gone, the world is there.
    EXPECT_EQ(CountNear(menu, 1386, 26, 1546, 40, Color{208, 158, 86, 255}, 4), 0);
    EXPECT_FALSE(drawtest::Dark(testgl::PixelAt(menu, 300, 600), 20));
    UnloadImage(play);
    UnloadImage(won);
    UnloadImage(menu);
}

}  // namespace
