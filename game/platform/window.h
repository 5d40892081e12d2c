// window.h: the game's calls on its window: the cursor, the pointer, the
// window mode and size, and vsync. The game can run without a window (the
// logic tests build it so); then each call is skipped, quietly, and the
// screen the game measures the mouse against is the windowed size it last
// asked for. The graphics resources ask Open() before they load.
#pragma once
#include "game/platform/resolutions.h"
#include "raylib.h"

namespace window {

// True while the window and its graphics context exist.
bool Open();

// The screen in pixels: the window's, or without a window the windowed size
// last asked for (0 before any).
int Width();
int Height();

// Brings the screen size above, and the size raylib draws for, to the size
// the window's client area really has. The system may give a window less
// than it asked for (Windows keeps a captioned window about the desktop's
// size) without raylib hearing of it; then the game would draw for a window
// it does not have. Called at the start of every frame and after each change
// of mode or size; where the window has what it asked for, it does nothing.
void FollowClientSize();

// The cursor shown and free over the menus, the inventory and the map.
void EnableCursor();
// The cursor hidden over play.
void HideCursor();
// The pointer put at the middle of the window; returns that point in window
// pixels (the middle of the size above, also without a window).
Vector2 CentreMouse();

void SetVsync(bool on);

// Window mode 0 windowed at `size` and centred on its monitor, 1 borderless,
// 2 fullscreen; then the screen size follows the client area the window got.
void SetMode(int mode, WindowSize size);

}  // namespace window
