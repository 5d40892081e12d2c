// ui_fit_gl_test.cpp: the interface in windows of other shapes than 16:9
// (a 21:9 screen, client areas the system cut short, a window taller than
// 16:9), read back from whole frames: the HUD's foot, the menus, dialogs,
// inventory and map whole and centred, dims to the window's corners, and
// clicks and hover landing on what the player sees there.
#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

#include "game/hud/hud_layout.h"
#include "game/hud/inventory_view.h"
#include "game/menu/menu.h"
#include "game/view/frame_layout.h"
#include "support/image_guards.h"
#include "tests/game/draw_test_support.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

namespace {

using drawtest::DrawFrame;
using testsupport::ImageGuard;

struct WindowCase {
    int width;         // client area in pixels
    int height;        // client area in pixels
    bool fillsHeight;  // the interface's 900 rows reach the foot of the window
};

// A 21:9 screen, a strip, clients Windows gives a captioned window on
// 1920 x 1080, 1600 x 900, 1366 x 768 and 1280 x 720 desktops, a 16:9 size
// and a 5:4 screen, which keeps the interface at the top.
constexpr WindowCase kWindows[] = {
    {2560, 1080, true}, {3600, 900, true}, {1910, 1027, true}, {1590, 847, true},
    {1356, 715, true},  {1270, 667, true}, {1366, 768, true},  {1280, 1024, false},
};

// Panel outlines as the player sees them: the menu page's, the dialogs', the
// world map window's.
constexpr Color kPanelOutline{110, 102, 88, 255};
constexpr Color kDialogOutline{180, 150, 104, 255};
constexpr Color kMapOutline{122, 108, 84, 255};
// Outlines are opaque and drawn unblended on the straight edges looked at.
constexpr int kOutlineTolerance = 4;

// A panel's outline found in the picture from a point inside it, outward
// along its row and its column: the outline's pixels, in window pixels.
struct Found {
    int left = -1;
    int right = -1;
    int top = -1;
    int bottom = -1;
    bool Whole() const { return left >= 0 && right > left && top >= 0 && bottom > top; }
};

Found FindOutline(const Image& image, Color outline, Vector2 inside) {
    const int x0 = static_cast<int>(inside.x);
    const int y0 = static_cast<int>(inside.y);
    const auto at = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < image.width && y < image.height &&
               drawtest::NearRgb(testgl::PixelAt(image, x, y), outline, kOutlineTolerance);
    };
    // An edge runs on: five pixels in a line along it, where a text's
    // blended rim may match the colour in one pixel.
    const auto upright = [&](int x, int y) {
        return at(x, y - 2) && at(x, y - 1) && at(x, y) && at(x, y + 1) && at(x, y + 2);
    };
    const auto level = [&](int x, int y) {
        return at(x - 2, y) && at(x - 1, y) && at(x, y) && at(x + 1, y) && at(x + 2, y);
    };
    Found f;
    for (int x = x0; x >= 0 && f.left < 0; --x) f.left = upright(x, y0) ? x : -1;
    for (int x = x0; x < image.width && f.right < 0; ++x) f.right = upright(x, y0) ? x : -1;
    for (int y = y0; y >= 0 && f.top < 0; --y) f.top = level(x0, y) ? y : -1;
    for (int y = y0; y < image.height && f.bottom < 0; ++y) f.bottom = level(x0, y) ? y : -1;
    return f;
}

// Where the UI space landed in the picture, measured from a panel of known UI
// rectangle: what a player aims at, independent of how the game computed it.
struct Placed {
    float scaleX;
    float scaleY;
    float left;
    float top;
    Vector2 At(Vector2 ui) const { return Vector2{left + ui.x * scaleX, top + ui.y * scaleY}; }
    Rectangle Map(Rectangle ui) const {
        const Vector2 a = At(Vector2{ui.x, ui.y});
        return Rectangle{a.x, a.y, ui.width * scaleX, ui.height * scaleY};
    }
};

// The outline is drawn on the pixels just outside the panel's rectangle.
Placed PlacedBy(const Found& f, Rectangle ui) {
    const float sx = static_cast<float>(f.right - f.left - 1) / ui.width;
    const float sy = static_cast<float>(f.bottom - f.top - 1) / ui.height;
    return Placed{sx, sy, static_cast<float>(f.left + 1) - ui.x * sx, static_cast<float>(f.top + 1) - ui.y * sy};
}

Vector2 Centre(Rectangle r) {
    return Vector2{r.x + r.width / 2.0f, r.y + r.height / 2.0f};
}

// The bounding box and count of pixels that differ between two frames inside
// a window rectangle.
drawtest::Diff DiffIn(const Image& a, const Image& b, Rectangle r) {
    return drawtest::CompareIn(a, b, static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)),
                               static_cast<int>(std::ceil(r.x + r.width)), static_cast<int>(std::ceil(r.y + r.height)),
                               0);
}

class UiFitGl : public drawtest::DrawTest {
protected:
    void TearDown() override {
        glfwSetWindowSize(glfwGetCurrentContext(), 1600, 900);
        if (game) Frame();
        DrawTest::TearDown();
    }

    // The system gives the window this client area at the screen's top left;
    // the next frame follows it. A window's part off the screen is never
    // drawn, so the screen must hold it (ctest gives this suite a wide one).
    void Resize(const WindowCase& c) {
        const int monitor = GetCurrentMonitor();
        ASSERT_GE(GetMonitorWidth(monitor), c.width) << "the screen is too small for this window";
        ASSERT_GE(GetMonitorHeight(monitor), c.height) << "the screen is too small for this window";
        glfwSetWindowPos(glfwGetCurrentContext(), 0, 0);
        glfwSetWindowSize(glfwGetCurrentContext(), c.width, c.height);
        Frame();
        ASSERT_EQ(GetScreenWidth(), c.width);
        ASSERT_EQ(GetScreenHeight(), c.height);
        // The software renderer's back buffer takes the new size at a swap.
        UnloadImage(DrawFrame(*game));
    }

    // A world at rest: the status line cleared, the knife in hand, no menu.
    Game& QuietWorld() {
        Game& g = MakeWorld();
        g.messageTimer = 0.0f;
        g.weapon = WeaponKind::Knife;
        return g;
    }
    static void Quiet(Game& g) {
        g.menu.Close();
        g.inventoryOpen = false;
        g.worldMap.Close();
        g.gameOver = false;
        g.messageTimer = 0.0f;
    }

    // The pause page (the main page without a world) drawn, its panel found
    // from the window's middle, the UI space's place measured.
    Placed MeasureByMenuPanel(Game& g, const WindowCase& c) {
        Quiet(g);
        if (g.world) {
            g.menu.OpenPause();
        } else {
            g.menu.OpenMain();
        }
        const Image image = DrawFrame(g);
        const ImageGuard guard(image);
        testgl::SavePng(image, TextFormat("ui_fit_menu_%dx%d", c.width, c.height));
        const Found f = FindOutline(image, kPanelOutline, Vector2{c.width / 2.0f, c.height / 2.0f});
        EXPECT_TRUE(f.Whole()) << f.left << " " << f.right << " " << f.top << " " << f.bottom;
        const Placed placed = PlacedBy(f, Menu::PanelFor(g.menu.page));
        // One zoom both ways, the top at the window's top, and where the
        // height rules the 900 rows reach the foot.
        EXPECT_NEAR(placed.scaleX, placed.scaleY, 0.01f);
        EXPECT_NEAR(placed.top, 0.0f, 1.5f);
        if (c.fillsHeight) {
            EXPECT_NEAR(placed.scaleY * frame::kUiHeight, static_cast<float>(c.height), 2.0f);
        }
        Quiet(g);
        return placed;
    }
};

// Whole and inside the window; centred across it, and down it too where the
// interface fills the height: the margins either side agree within 2 pixels.
// Looked for from the UI space's middle, where every dialog stands.
void ExpectWholeAndCentred(const Image& image, Color outline, const WindowCase& c, const Placed& ui, const char* what) {
    SCOPED_TRACE(what);
    const Found f = FindOutline(image, outline, ui.At(Vector2{frame::kUiCentreX, frame::kUiHeight / 2.0f}));
    ASSERT_TRUE(f.Whole());
    EXPECT_GT(f.left, 0);
    EXPECT_GT(f.top, 0);
    EXPECT_LT(f.right, c.width - 1);
    EXPECT_LT(f.bottom, c.height - 1);
    EXPECT_LE(std::abs(f.left - (c.width - 1 - f.right)), 2);
    if (c.fillsHeight) {
        EXPECT_LE(std::abs(f.top - (c.height - 1 - f.bottom)), 2);
    }
}

// Each corner of the dimmed frame is the undimmed one under the dim colour at
// its alpha (within a little), so the dim reaches the window's four corners.
void ExpectCornersDimmed(const Image& dimmed, const Image& plain, Color dim, const char* what) {
    SCOPED_TRACE(what);
    const float a = static_cast<float>(dim.a) / 255.0f;
    const int w = dimmed.width;
    const int h = dimmed.height;
    for (const auto& [x, y] : {std::pair{1, 1}, std::pair{w - 2, 1}, std::pair{1, h - 2}, std::pair{w - 2, h - 2}}) {
        const Color under = testgl::PixelAt(plain, x, y);
        const Color want{static_cast<unsigned char>(std::lround(under.r * (1.0f - a) + dim.r * a)),
                         static_cast<unsigned char>(std::lround(under.g * (1.0f - a) + dim.g * a)),
                         static_cast<unsigned char>(std::lround(under.b * (1.0f - a) + dim.b * a)), 255};
        EXPECT_TRUE(drawtest::RgbAt(dimmed, x, y, want, 3)) << "corner " << x << ", " << y;
    }
}

// The hotbar's ten slots with their counts at the foot, the status line, the
// help line and the weapon line: all inside the window, where the interface
// drawn by the width alone cut them off.
TEST_F(UiFitGl, TheHudsFootStaysInsideEveryWindow) {
    Game& g = QuietWorld();
    for (const WindowCase& c : kWindows) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        Resize(c);
        const Placed ui = MeasureByMenuPanel(g, c);
        const Rectangle window{0.0f, 0.0f, static_cast<float>(c.width), static_cast<float>(c.height)};

        for (int i = 0; i < Inventory::kHotbarSize; ++i) g.inventory.slots[i] = InventorySlot{ItemType::Water, 2};
        const Image filled = DrawFrame(g);
        const ImageGuard filledGuard(filled);
        for (int i = 0; i < Inventory::kHotbarSize; ++i) g.inventory.slots[i] = InventorySlot{};
        const Image empty = DrawFrame(g);
        const ImageGuard emptyGuard(empty);
        testgl::SavePng(filled, TextFormat("ui_fit_hud_%dx%d", c.width, c.height));
        for (int i = 0; i < Inventory::kHotbarSize; ++i) {
            const Rectangle box = ui.Map(hud::HotbarSlotBox(i));
            EXPECT_GE(box.x, 0.0f) << "slot " << i;
            EXPECT_LE(box.x + box.width, window.width) << "slot " << i;
            EXPECT_LE(box.y + box.height, window.height) << "slot " << i;
            EXPECT_GT(DiffIn(filled, empty, box).count, 30) << "slot " << i;
            // The count sits at the box's foot.
            const Rectangle foot{box.x, box.y + 0.6f * box.height, box.width, 0.4f * box.height};
            EXPECT_GT(DiffIn(filled, empty, foot).count, 4) << "slot " << i;
        }
        const drawtest::Diff all = DiffIn(filled, empty, window);
        const Rectangle first = ui.Map(hud::HotbarSlotBox(0));
        const Rectangle last = ui.Map(hud::HotbarSlotBox(Inventory::kHotbarSize - 1));
        EXPECT_GE(all.left, first.x - 2.0f);
        EXPECT_LE(all.right, last.x + last.width + 2.0f);
        EXPECT_GE(all.top, first.y - 2.0f);
        EXPECT_LE(all.bottom, first.y + first.height + 2.0f);

        // The status line, centred on the window, in its band.
        g.message = "Инвентарь полон";
        g.messageTimer = 2.0f;
        const Image status = DrawFrame(g);
        const ImageGuard statusGuard(status);
        g.messageTimer = 0.0f;
        const drawtest::Diff line = DiffIn(status, empty, window);
        ASSERT_GT(line.count, 0);
        EXPECT_GE(line.top, ui.At(Vector2{0.0f, hud::kStatusY - 2.0f}).y);
        EXPECT_LE(line.bottom, ui.At(Vector2{0.0f, hud::kStatusY + hud::kStatusSize + 8.0f}).y);
        EXPECT_LT(line.bottom, c.height);
        EXPECT_NEAR((line.left + line.right) / 2.0f, c.width / 2.0f, 4.0f);

        // The weapon line, right-aligned at its margin, level with the help.
        g.reloading = true;
        const Image reloading = DrawFrame(g);
        const ImageGuard reloadingGuard(reloading);
        g.reloading = false;
        const drawtest::Diff weapon = DiffIn(reloading, empty, window);
        ASSERT_GT(weapon.count, 0);
        EXPECT_NEAR(weapon.right, ui.At(Vector2{hud::kWeaponLineRight, 0.0f}).x, 5.0f);
        EXPECT_GE(weapon.top, ui.At(Vector2{0.0f, hud::kWeaponLineY - 2.0f}).y);
        EXPECT_LE(weapon.bottom, ui.At(Vector2{0.0f, hud::kWeaponLineY + hud::kWeaponLineSize + 8.0f}).y);
        EXPECT_LT(weapon.bottom, c.height);

        // The help line's text at the left margin, in its colour.
        const char* help = hud::HelpText(false, false);
        const Vector2 helpAt = ui.At(Vector2{static_cast<float>(hud::kLeftX), static_cast<float>(hud::kHelpY)});
        const Vector2 helpEnd = ui.At(Vector2{hud::kLeftX + ui::Measure(help, hud::kHelpSize),
                                              static_cast<float>(hud::kHelpY + hud::kHelpSize + 2)});
        ASSERT_LT(helpEnd.y, c.height);
        EXPECT_GT(drawtest::CountNear(empty, static_cast<int>(helpAt.x), static_cast<int>(helpAt.y),
                                      static_cast<int>(helpEnd.x), static_cast<int>(helpEnd.y), hud::kHelpColour, 24),
                  20);
    }
}

// The pause menu, both exit dialogs, the keep-or-revert dialog, the inventory
// and the map whole in the window and centred in it; every dim, and the end
// overlay's, reaching the window's four corners, side bands included.
TEST_F(UiFitGl, DialogsAreCentredAndDimsReachTheCorners) {
    Game& g = QuietWorld();
    for (const WindowCase& c : kWindows) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        Resize(c);
        const Placed ui = MeasureByMenuPanel(g, c);
        const Image plain = DrawFrame(g);
        const ImageGuard plainGuard(plain);

        g.menu.OpenPause();
        const Image pause = DrawFrame(g);
        const ImageGuard pauseGuard(pause);
        ExpectWholeAndCentred(pause, kPanelOutline, c, ui, "pause menu");
        ExpectCornersDimmed(pause, plain, Color{8, 9, 12, 170}, "pause menu");

        g.menu.OpenExitConfirm();
        const Image exit = DrawFrame(g);
        const ImageGuard exitGuard(exit);
        testgl::SavePng(exit, TextFormat("ui_fit_exit_%dx%d", c.width, c.height));
        ExpectWholeAndCentred(exit, kDialogOutline, c, ui, "exit dialog over the pause page");
        ExpectCornersDimmed(exit, pause, Color{0, 0, 0, 170}, "exit dialog over the pause page");

        g.menu.OpenPauseSettings();
        const Image settings = DrawFrame(g);
        const ImageGuard settingsGuard(settings);
        g.menu.confirmOpen = true;
        g.menu.confirmTimer = Menu::kConfirmSeconds;
        const Image confirm = DrawFrame(g);
        const ImageGuard confirmGuard(confirm);
        ExpectWholeAndCentred(confirm, kDialogOutline, c, ui, "keep-or-revert dialog");
        ExpectCornersDimmed(confirm, settings, Color{0, 0, 0, 150}, "keep-or-revert dialog");
        g.menu.confirmOpen = false;
        Quiet(g);

        g.inventoryOpen = true;
        const Image inventory = DrawFrame(g);
        const ImageGuard inventoryGuard(inventory);
        ExpectWholeAndCentred(inventory, kPanelOutline, c, ui, "inventory");
        Quiet(g);

        g.worldMap.Open();
        const Image map = DrawFrame(g);
        const ImageGuard mapGuard(map);
        testgl::SavePng(map, TextFormat("ui_fit_map_%dx%d", c.width, c.height));
        ExpectWholeAndCentred(map, kMapOutline, c, ui, "world map");
        ExpectCornersDimmed(map, plain, Color{6, 8, 12, 190}, "world map");
        Quiet(g);

        // The inventory's dim and the end overlay's over the HUD frame: the
        // HUD's own texts stay clear of the corners.
        g.inventoryOpen = true;
        const Image dimmedHud = DrawFrame(g);
        const ImageGuard dimmedHudGuard(dimmedHud);
        ExpectCornersDimmed(dimmedHud, plain, Color{8, 9, 12, 150}, "inventory");
        Quiet(g);
        // The end shows full frost, so its overlay is judged against its own
        // frame's frost: the corners hold no more light than the dim lets by.
        g.gameOver = true;
        const Image end = DrawFrame(g);
        const ImageGuard endGuard(end);
        for (const auto& [x, y] : {std::pair{1, 1}, std::pair{c.width - 2, 1}, std::pair{1, c.height - 2},
                                   std::pair{c.width - 2, c.height - 2}}) {
            EXPECT_TRUE(drawtest::Dark(testgl::PixelAt(end, x, y), 86)) << "end overlay, corner " << x << ", " << y;
        }
        Quiet(g);
    }
}

// Before any world: the main menu and its exit dialog centred in the window
// over the backdrop, and their dims in its corners.
TEST_F(UiFitGl, MainMenuAndItsExitDialogAreCentred) {
    Game& g = MakeGame();
    for (const WindowCase& c : kWindows) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        Resize(c);
        const Placed ui = MeasureByMenuPanel(g, c);
        g.menu.Close();
        const Image backdrop = DrawFrame(g);
        const ImageGuard backdropGuard(backdrop);
        g.menu.OpenMain();
        const Image main = DrawFrame(g);
        const ImageGuard mainGuard(main);
        testgl::SavePng(main, TextFormat("ui_fit_main_menu_%dx%d", c.width, c.height));
        ExpectWholeAndCentred(main, kPanelOutline, c, ui, "main menu");
        ExpectCornersDimmed(main, backdrop, Color{8, 9, 12, 95}, "main menu");
        g.menu.OpenExitConfirm();
        const Image exit = DrawFrame(g);
        const ImageGuard exitGuard(exit);
        ExpectWholeAndCentred(exit, kDialogOutline, c, ui, "exit dialog over the main menu");
        ExpectCornersDimmed(exit, main, Color{0, 0, 0, 170}, "exit dialog over the main menu");
    }
}

// A click at the middle of what the player sees hits it: each row of the
// pause page, a settings row, the exit dialog's "Отмена", an inventory cell
// and not its empty neighbour; the pointer on the map's home marker shows
// its tooltip.
TEST_F(UiFitGl, ClicksAndHoverLandOnWhatIsDrawn) {
    Game& g = QuietWorld();
    const auto click = [&](Vector2 at) {
        FrameInput in;
        in.mouse = at;
        in.leftPressed = true;
        in.leftDown = true;
        Frame(in);
    };
    for (const WindowCase& c : kWindows) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        Resize(c);
        const Placed ui = MeasureByMenuPanel(g, c);

        const std::span<const Menu::Row> rows = Menu::Rows(Menu::Page::Pause);
        for (size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(rows[i].label);
            Quiet(g);
            g.menu.OpenPause();
            click(ui.At(Centre(Menu::MenuButton(Menu::Page::Pause, static_cast<int>(i)))));
            switch (rows[i].action) {
                case Menu::RowAction::Resume: EXPECT_FALSE(g.menu.open); break;
                case Menu::RowAction::Save: EXPECT_EQ(g.menu.notice, "Игра сохранена"); break;
                case Menu::RowAction::Settings: EXPECT_EQ(g.menu.page, Menu::Page::Settings); break;
                case Menu::RowAction::Exit: EXPECT_TRUE(g.menu.exitConfirmOpen); break;
                default: ADD_FAILURE() << "a pause row without a check"; break;
            }
        }

        Quiet(g);
        g.menu.OpenPauseSettings();
        const bool vsync = g.settings.vsync;
        click(ui.At(Centre(Menu::SettingRow(Menu::RowIndex(Menu::Page::Settings, Menu::RowAction::Vsync)))));
        EXPECT_NE(g.settings.vsync, vsync);
        g.menu.OpenPause();
        g.menu.OpenExitConfirm();
        click(ui.At(Centre(g.menu.ExitButton(static_cast<int>(g.menu.ExitRows().size()) - 1))));
        EXPECT_FALSE(g.menu.exitConfirmOpen);
        EXPECT_TRUE(g.menu.open);

        Quiet(g);
        g.inventory.slots[25] = InventorySlot{ItemType::CannedFood, 2};
        g.inventory.slots[26] = InventorySlot{};
        g.food = 40.0f;
        g.inventoryOpen = true;
        click(ui.At(Centre(InventoryCell(26))));
        EXPECT_EQ(g.inventory.slots[25].count, 2);
        click(ui.At(Centre(InventoryCell(25))));
        EXPECT_EQ(g.inventory.slots[25].count, 1);

        // The home marker's warm core, found in the picture, then pointed at.
        Quiet(g);
        g.worldMap.Open();
        g.input = FrameInput{};
        const Image away = DrawFrame(g);
        const ImageGuard awayGuard(away);
        float sumX = 0.0f;
        float sumY = 0.0f;
        int core = 0;
        for (int y = 0; y < away.height; ++y) {
            for (int x = 0; x < away.width; ++x) {
                if (!drawtest::NearRgb(testgl::PixelAt(away, x, y), Color{255, 232, 190, 255}, 3)) continue;
                sumX += static_cast<float>(x);
                sumY += static_cast<float>(y);
                ++core;
            }
        }
        ASSERT_GT(core, 0);
        const Vector2 home{sumX / static_cast<float>(core) + 0.5f, sumY / static_cast<float>(core) + 0.5f};
        g.input.mouse = home;
        const Image hovered = DrawFrame(g);
        const ImageGuard hoveredGuard(hovered);
        // The tooltip box, below and right of the pointer, clear of the
        // marker's pulsing glow.
        const Rectangle box{home.x + 30.0f * ui.scaleX, home.y + 26.0f * ui.scaleY, 70.0f * ui.scaleX,
                            14.0f * ui.scaleY};
        EXPECT_GT(DiffIn(hovered, away, box).count, 100);
        Quiet(g);
    }
}

}  // namespace
