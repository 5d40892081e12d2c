// menu.cpp: the menu's pages and their input; the mouse is brought into the
// 1600 x 900 UI space before any hit test. The dialogs over a page are in
// menu_dialogs.cpp.
#include "game/menu/menu.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <random>
#include "game/menu/menu_input.h"
#include "game/platform/window.h"
#include "game/view/frame_layout.h"

namespace {

// RandomSeed draws within these bounds, so a random seed never exceeds nine digits.
constexpr int kSeedMin = 1;
constexpr int kSeedMax = 999999999;
// Chunks across the render-distance slider, from its left end to its right.
constexpr float kSliderSteps = static_cast<float>(cfg::kRenderDistanceSteps);

using Row = Menu::Row;
using RowAction = Menu::RowAction;

// Each page's rows, top to bottom.
constexpr std::array<Row, 4> kMainLabels{{
    {"Новый мир", RowAction::NewWorld},
    {"Загрузить", RowAction::Load},
    {"Настройки", RowAction::Settings},
    {"Выход", RowAction::Exit},
}};
// The position of each row is its selection index and its button slot in MenuButton. Reordering
// these arrays moves both.
constexpr std::array<Row, 4> kPauseLabels{{
    {"Продолжить", RowAction::Resume},
    {"Сохранить", RowAction::Save},
    {"Настройки", RowAction::Settings},
    {"Выход", RowAction::Exit},
}};
// The three buttons start lower than on other pages (see MenuButton), leaving room for the seed
// field above them.
constexpr std::array<Row, 3> kNewWorldLabels{{
    {"Начать", RowAction::Start},
    {"Случайный сид", RowAction::RandomSeed},
    {"Назад", RowAction::Back},
}};
// The rows are laid out by SettingRow, so Resolution's index (5) determines where DropdownRow
// places the list below it.
constexpr std::array<Row, 7> kSettingLabels{{
    {"Дальность рендера", RowAction::RenderDistance},
    {"VSync", RowAction::Vsync},
    {"Лимит FPS", RowAction::FpsLimit},
    {"Сглаживание", RowAction::Fxaa},
    {"Режим окна", RowAction::WindowMode},
    {"Разрешение", RowAction::Resolution},
    {"Назад", RowAction::Back},
}};

// Rows whose value Left, Right and activation step.
bool AdjustableRow(RowAction action) {
    // This works only if RowAction declares RenderDistance, Vsync, FpsLimit, Fxaa and WindowMode
    // as one contiguous run in that order. Resolution and Back must fall outside it.
    return action >= RowAction::RenderDistance && action <= RowAction::WindowMode;
}

// Every call builds a fresh random_device-seeded generator and draws one value in [1, 999999999].
uint32_t RandomSeed() {
    std::random_device device;
    std::mt19937 generator(device());
    std::uniform_int_distribution<uint32_t> draw(kSeedMin, kSeedMax);
    return draw(generator);
}

std::string SeedText(uint32_t seed) {
    // 16 bytes holds any uint32_t in decimal: at most 10 digits plus the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%u", seed);
    return text;
}

}  // namespace

// ---- Openers ----

void Menu::OpenMain() {
    // This resets every dialog, the notice and the exit-save failure flag. ShowPage also sets
    // selected to 0 and suspends hover until the hand moves.
    open = true;
    ShowPage(Page::Main);
    returnPage = Page::Main;
    mouseKnown = false;
    notice.clear();
    exitSaveFailed = false;
    dropdownOpen = false;
    confirmOpen = false;
    exitConfirmOpen = false;
}

void Menu::OpenPause() {
    OpenMain();
    // page is assigned directly without a second ShowPage, because OpenMain has already reset
    // selected and the hover state.
    page = Page::Pause;
    returnPage = Page::Pause;
}

void Menu::OpenSettings() {
    // Unlike OpenMain, this leaves notice and exitSaveFailed as they were. Back returns to the
    // main page.
    open = true;
    ShowPage(Page::Settings);
    returnPage = Page::Main;
    mouseKnown = false;
    dropdownOpen = false;
    confirmOpen = false;
    exitConfirmOpen = false;
}

void Menu::OpenPauseSettings() {
    OpenSettings();
    returnPage = Page::Pause;
    notice.clear();
}

void Menu::OpenNewWorldPage() {
    OpenMain();
    // The seed text is refilled with a new random number every time this page opens.
    EnterSeedPage();
}

void Menu::OpenExitConfirm() {
    open = true;
    exitConfirmOpen = true;
    // The initial choice is the last of the exit dialog's buttons. page is left unchanged, so Back
    // simply closes the dialog over the same page.
    exitChoice = static_cast<int>(ExitRows().size()) - 1;
    WaitForHand();
}

void Menu::Close() {
    // page and returnPage are kept, so a later reopen that does not call ShowPage finds the same
    // page.
    open = false;
    dropdownOpen = false;
    confirmOpen = false;
    exitConfirmOpen = false;
}

void Menu::NoteSaved() {
    // This makes the Load row active: Activate returns Load only while hasSave is set.
    hasSave = true;
    exitSaveFailed = false;
}

void Menu::ShowPage(Page shown) {
    page = shown;
    selected = 0;
    WaitForHand();
}

void Menu::WindowChanged() {
    WaitForHand();
    mouseKnown = false;
}

void Menu::WaitForHand() {
    // Until the pointer moves or a click arrives, HoverRows ignores the mouse. This stops a
    // resting cursor from overriding keyboard or default selection.
    hoverLive = false;
    mouseMoved = false;
}

bool Menu::Back() {
    if (!open) {
        return false;
    }
    // An open exit dialog swallows the first Back, and the page beneath stays as it was.
    if (exitConfirmOpen) {
        exitConfirmOpen = false;
        return false;
    }
    switch (page) {
        case Page::Settings: ShowPage(returnPage); return false;
        case Page::NewWorld: ShowPage(Page::Main); return false;
        // This is the only case that returns true: leaving the pause page resumes the game, and
        // Escape turns that into MenuAction::Resume.
        case Page::Pause: open = false; return true;
        case Page::Main: return false;
    }
    return false;
}

MenuAction Menu::Escape() {
    // On the main page Escape asks before exiting instead of doing nothing. Pressing it a second
    // time reaches Back, which closes the dialog.
    if (open && page == Page::Main && !exitConfirmOpen) {
        OpenExitConfirm();
        return MenuAction::None;
    }
    return Back() ? MenuAction::Resume : MenuAction::None;
}

// ---- Seeds ----

uint32_t Menu::RequestedSeed() const {
    // An empty field yields a new random seed on every call, so repeated calls can disagree.
    // Activate fills the text before Start to avoid this.
    if (seedText.empty()) {
        return RandomSeed();
    }
    uint64_t value = 0;
    for (char c : seedText) {
        // Parsing stops at the first non-digit, so only leading digits count.
        if (c < '0' || c > '9') {
            break;
        }
        // The value saturates at UINT32_MAX instead of wrapping. For example, "99999999999" gives
        // 4294967295, and "0042" gives 42.
        value = std::min<uint64_t>(value * 10 + static_cast<uint64_t>(c - '0'), UINT32_MAX);
    }
    // A result of 0, such as from "000" or text starting with a non-digit, becomes seed 1.
    return value == 0 ? 1u : static_cast<uint32_t>(value);
}

void Menu::EnterSeedPage() {
    ShowPage(Page::NewWorld);
    seedText = SeedText(RandomSeed());
}

void Menu::RandomizeSeed() {
    seedText = SeedText(RandomSeed());
}

// ---- Rows ----

std::span<const Menu::Row> Menu::Rows(Page page) {
    switch (page) {
        case Page::Main: return kMainLabels;
        case Page::NewWorld: return kNewWorldLabels;
        case Page::Pause: return kPauseLabels;
        case Page::Settings: return kSettingLabels;
    }
    // This is reached only by values cast from outside Page.
    return kMainLabels;
}

int Menu::RowIndex(Page page, RowAction action) {
    const std::span<const Row> rows = Rows(page);
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].action == action) {
            return static_cast<int>(i);
        }
    }
    // An action missing from the page falls back to its first row rather than to an error index.
    return 0;
}

Menu::RowAction Menu::ActionAt(std::span<const Row> rows, int index) {
    return index >= 0 && index < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(index)].action
                                                               : RowAction::None;
}

// ---- Layout ----

Rectangle Menu::PanelFor(Page page) {
    if (page == Page::Settings) {
        return {520.0f, 155.0f, 560.0f, 590.0f};
    }
    return {520.0f, 240.0f, 560.0f, 420.0f};
}

Rectangle Menu::MenuButton(Page page, int index) {
    // Buttons are 50 px tall and 62 px apart, leaving 12 px gaps. On NewWorld they start at 460,
    // below the seed field, which spans 372 to 426.
    const float y0 = page == Page::NewWorld ? 460.0f : 358.0f;
    return {560.0f, y0 + 62.0f * static_cast<float>(index), 480.0f, 50.0f};
}

Rectangle Menu::SettingRow(int row) {
    // Seven rows at 58 px from 255 put Back at 603 to 653, inside the settings panel, which ends
    // at 745.
    return {560.0f, 255.0f + 58.0f * static_cast<float>(row), 480.0f, 50.0f};
}

Rectangle Menu::SeedField() {
    return {580.0f, 372.0f, 440.0f, 54.0f};
}

// Centred on the UI's centre line, 16 px apart, each wide enough for
// "В главное меню".
Rectangle Menu::ExitButton(int index) const {
    // 484 centres three buttons (3 × 200 + 2 × 16 = 632 px, ending at 1116) on x = 800. 592
    // centres two buttons (416 px, ending at 1008).
    const float x0 = page == Page::Pause ? 484.0f : 592.0f;
    return {x0 + 216.0f * static_cast<float>(index), 485.0f, 200.0f, 48.0f};
}

Rectangle Menu::DropdownRow(int row) {
    // The list begins at 603, 8 px below the Resolution row (index 5, y 545 to 595), so it opens
    // directly under that row.
    return {564.0f, 603.0f + 34.0f * static_cast<float>(row), 472.0f, 32.0f};
}

// ---- Settings edits ----

void Menu::Adjust(GameSettings& settings, int delta) {
    switch (ActionAt(kSettingLabels, selected)) {
        case RowAction::RenderDistance:
            // delta moves one chunk, and the value is clamped rather than wrapped at both ends.
            settings.renderDistance = std::clamp(settings.renderDistance + delta, cfg::kMinRenderDistance,
                                                 cfg::kMaxRenderDistance);
            break;
        case RowAction::Vsync: settings.vsync = !settings.vsync; break;
        case RowAction::FpsLimit: {
            const auto found = std::find(kFpsValues.begin(), kFpsValues.end(), settings.fpsLimit);
            // A limit not found in kFpsValues is treated as the first entry. Stepping then cycles
            // from there.
            const int i = found == kFpsValues.end() ? 0 : static_cast<int>(found - kFpsValues.begin());
            // The double modulo keeps negative steps in range. For example, i = 0 with delta -1
            // lands on the last value.
            const int next = ((i + delta) % kFpsValueCount + kFpsValueCount) % kFpsValueCount;
            settings.fpsLimit = kFpsValues[static_cast<size_t>(next)];
            break;
        }
        case RowAction::Fxaa: settings.fxaa = !settings.fxaa; break;
        // The window mode cycles through 0, 1 and 2 in either direction. For example, 0 - 1
        // becomes 2.
        case RowAction::WindowMode: settings.windowMode = ((settings.windowMode + delta) % 3 + 3) % 3; break;
        default: break;
    }
}

// ---- Frame input ----

MenuAction Menu::Update(GameSettings& settings, const FrameInput& input) {
    // This reads the frame time and window size here. The four-argument overload takes them
    // explicitly and never touches the window.
    return Update(settings, input, GetFrameTime(), frame::UiFitFor(window::Width(), window::Height()));
}

MenuAction Menu::Update(GameSettings& settings, const FrameInput& input, float frameTime, const frame::UiFit& fit) {
    if (!open) {
        return MenuAction::None;
    }
    const Vector2 mouse = ToUiSpace(input.mouse, fit);
    // This runs before any dialog is handled, so the hover state follows the pointer even while a
    // dialog has focus.
    NoteHand(input, mouse);
    // Only one layer handles input per frame: the exit dialog first, then the resolution
    // confirmation, then the dropdown, then the page itself.
    if (exitConfirmOpen) {
        return UpdateExitConfirm(settings, input, mouse);
    }
    if (confirmOpen) {
        UpdateResolutionConfirm(settings, frameTime, input, mouse);
        return MenuAction::None;
    }
    if (dropdownOpen) {
        UpdateResolutionDropdown(settings, input, mouse);
        return MenuAction::None;
    }
    return UpdatePage(settings, input, mouse);
}

void Menu::NoteHand(const FrameInput& input, Vector2 mouse) {
    // Where the pointer is on the desktop this frame, when the window says
    // where it stands there.
    std::optional<Vector2> hand;
    // windowOrigin is optional. When it is absent, movement can only be judged in window
    // coordinates.
    if (input.windowOrigin) {
        hand = Vector2{input.windowOrigin->x + input.mouse.x, input.windowOrigin->y + input.mouse.y};
    }
    const auto moved = [](Vector2 a, Vector2 b) { return a.x != b.x || a.y != b.y; };
    // After the menu opens or the game changes the window, the first frame
    // only notes where the pointer is, and so does a frame that judges the
    // hand otherwise than the last one did.
    if (mouseKnown && hand && handKnown) {
        // A real hand movement is a change in desktop position. A change only in UI-space position
        // while the desktop position is still means the window moved or was rescaled.
        if (moved(*hand, lastHand)) {
            mouseMoved = true;
        } else if (moved(mouse, lastMouse)) {
            // The window moved or changed size under the still hand: what is
            // under the pointer now is not the hand's choice.
            WaitForHand();
        }
    } else if (mouseKnown && !hand && !handKnown && moved(mouse, lastMouse)) {
        // Without desktop positions in both frames, any change in UI-space position counts as
        // movement.
        mouseMoved = true;
    }
    if (mouseMoved || input.leftPressed) {
        hoverLive = true;
    }
    lastMouse = mouse;
    mouseKnown = true;
    // lastHand is read only while handKnown is true, so the zero stored for a frame without an
    // origin is never compared.
    lastHand = hand.value_or(Vector2{0.0f, 0.0f});
    handKnown = hand.has_value();
}

MenuAction Menu::UpdatePage(GameSettings& settings, const FrameInput& input, Vector2 mouse) {
    const std::span<const Row> rows = Rows(page);
    if (page == Page::NewWorld) {
        // Typing is handled before selection and activation, so digits typed this frame are
        // already in the text if Start fires.
        TypeSeed(input);
    }
    StepSelection(input, static_cast<int>(rows.size()));
    if (page == Page::Settings && DragSlider(settings, input, mouse)) {
        return MenuAction::None;
    }
    const bool hovering = HoverRows(mouse, static_cast<int>(rows.size()));
    if (page == Page::Settings && SettingsArrows(settings, input)) {
        return MenuAction::None;
    }
    // A click activates only when it lands on a row this frame. The keyboard path does not depend
    // on the pointer.
    if ((input.leftPressed && hovering) || MenuActivated(input)) {
        return Activate(settings, ActionAt(rows, selected));
    }
    return MenuAction::None;
}

void Menu::TypeSeed(const FrameInput& input) {
    for (int c : input.typed) {
        if (c >= '0' && c <= '9' && static_cast<int>(seedText.size()) < kSeedDigits) {
            seedText.push_back(static_cast<char>(c));
        }
    }
    if (input.Pressed(KEY_BACKSPACE) && !seedText.empty()) {
        seedText.pop_back();
    }
}

void Menu::StepSelection(const FrameInput& input, int count) {
    if (input.Pressed(KEY_DOWN) || input.Pressed(KEY_TAB)) {
        // count is the page's row count, which is at least 3 on every page. The wrap sends Down
        // from the last row to the first.
        selected = (selected + 1) % count;
        WaitForHand();
    }
    if (input.Pressed(KEY_UP)) {
        selected = (selected + count - 1) % count;
        WaitForHand();
    }
}

bool Menu::DragSlider(GameSettings& settings, const FrameInput& input, Vector2 mouse) {
    // A press inside the slider's hit box starts a drag and moves the selection to the
    // render-distance row.
    if (input.leftPressed && Inside(mouse, kSliderHit)) {
        draggingSlider = true;
        selected = RowIndex(Page::Settings, RowAction::RenderDistance);
    }
    if (input.leftDown && draggingSlider) {
        // While the button is held, the drag continues even outside the hit box, with x clamped to
        // the track. For example, t = 0.5 gives kMinRenderDistance + round(steps / 2).
        const float t = std::clamp((mouse.x - kSliderTrack.x) / kSliderTrack.width, 0.0f, 1.0f);
        settings.renderDistance = cfg::kMinRenderDistance + static_cast<int>(std::lroundf(kSliderSteps * t));
        // Returning true ends the page's handling for this frame, so a click that grabs the slider
        // never activates a row.
        return true;
    }
    if (!input.leftDown) {
        draggingSlider = false;
    }
    return false;
}

bool Menu::HoverRows(Vector2 mouse, int count) {
    bool hovering = false;
    // When hoverLive is false the loop does not run, and hovering stays false. That also blocks
    // click activation in UpdatePage.
    for (int i = 0; hoverLive && i < count; ++i) {
        const Rectangle item = page == Page::Settings ? SettingRow(i) : MenuButton(page, i);
        if (Inside(mouse, item)) {
            selected = i;
            hovering = true;
        }
    }
    return hovering;
}

bool Menu::SettingsArrows(GameSettings& settings, const FrameInput& input) {
    const bool left = input.Pressed(KEY_LEFT);
    const bool right = input.Pressed(KEY_RIGHT);
    const RowAction row = ActionAt(kSettingLabels, selected);
    // Either arrow on the resolution row opens the dropdown and consumes the frame.
    if (row == RowAction::Resolution && (left || right)) {
        OpenResolutionDropdown(settings);
        return true;
    }
    if (AdjustableRow(row)) {
        // If both arrows are pressed in one frame, the two steps cancel: the numbers return to
        // where they were, and toggles flip twice.
        if (left) {
            Adjust(settings, -1);
        }
        if (right) {
            Adjust(settings, +1);
        }
    }
    return false;
}

MenuAction Menu::Activate(GameSettings& settings, RowAction action) {
    switch (action) {
        case RowAction::NewWorld: EnterSeedPage(); break;
        case RowAction::Load:
            if (hasSave) {
                return MenuAction::Load;
            }
            break;
        case RowAction::Settings: {
            // The page the settings were opened from is recorded after ShowPage, so Back on the
            // settings page returns there.
            const Page from = page;
            ShowPage(Page::Settings);
            returnPage = from;
            break;
        }
        case RowAction::Exit: OpenExitConfirm(); break;
        case RowAction::Start:
            // An empty seed field is filled here, so the seed the caller reads with RequestedSeed
            // after StartNewWorld is the one shown on the page.
            if (seedText.empty()) {
                RandomizeSeed();
            }
            return MenuAction::StartNewWorld;
        case RowAction::RandomSeed: RandomizeSeed(); break;
        case RowAction::Back: Back(); break;
        case RowAction::Resume: return MenuAction::Resume;
        case RowAction::Save: return MenuAction::Save;
        case RowAction::RenderDistance:
        case RowAction::Vsync:
        case RowAction::FpsLimit:
        case RowAction::Fxaa:
        case RowAction::WindowMode: Adjust(settings, +1); break;
        case RowAction::Resolution: OpenResolutionDropdown(settings); break;
        case RowAction::ToMainMenu: return MenuAction::ToMainMenu;
        case RowAction::Quit: return MenuAction::Quit;
        case RowAction::Cancel:
        case RowAction::None: break;
    }
    return MenuAction::None;
}
