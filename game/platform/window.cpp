// window.cpp: the game's calls on its window, each skipped without one. They
// reach GLFW, which needs a window for every one of them.
#include "game/platform/window.h"

#include "raylib.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

namespace window {
namespace {

// The windowed size asked for while there is no window.
WindowSize askedSize{0, 0};

}  // namespace

bool Open() {
    return IsWindowReady();
}

int Width() {
    return Open() ? GetScreenWidth() : askedSize.width;
}

int Height() {
    return Open() ? GetScreenHeight() : askedSize.height;
}

void FollowClientSize() {
    if (!Open()) return;
    // raylib's window is the one whose GL context is current.
    GLFWwindow* handle = glfwGetCurrentContext();
    if (handle == nullptr) return;
    // With high-DPI scaling the screen is not counted in framebuffer pixels;
    // the game never asks for it.
    if (IsWindowState(FLAG_WINDOW_HIGHDPI)) return;
    int width = 0;
    int height = 0;
    glfwGetFramebufferSize(handle, &width, &height);
    // A minimised window has no client area; it keeps the size it had.
    if (width <= 0 || height <= 0) return;
    const int askedWidth = GetScreenWidth();
    const int askedHeight = GetScreenHeight();
    if (width == askedWidth && height == askedHeight && width == GetRenderWidth() && height == GetRenderHeight()) {
        return;
    }
    // The size changed without GLFW reporting it (a request the system cut
    // down to the same client area as before raises no event), or raylib
    // took the asked size for the real one. raylib's own handler of a
    // framebuffer resize sets the screen, render size, viewport and
    // projection together; it is fetched from GLFW and given the real size.
    const GLFWframebuffersizefun resized = glfwSetFramebufferSizeCallback(handle, nullptr);
    glfwSetFramebufferSizeCallback(handle, resized);
    if (resized == nullptr) {
        // Said once per size, not every frame it stays so.
        static int unfollowedWidth = 0;
        static int unfollowedHeight = 0;
        if (width != unfollowedWidth || height != unfollowedHeight) {
            TraceLog(LOG_WARNING, "RESOLUTION: no resize handler, the %dx%d client area is drawn as %dx%d", width,
                     height, askedWidth, askedHeight);
            unfollowedWidth = width;
            unfollowedHeight = height;
        }
        return;
    }
    resized(handle, width, height);
    // Only a size other than the one raylib held is the system's choice;
    // raylib merely catching up with its own request is not news.
    if (width != askedWidth || height != askedHeight) {
        TraceLog(LOG_INFO, "RESOLUTION: asked %dx%d, the window's client area is %dx%d", askedWidth, askedHeight, width,
                 height);
    }
}

void EnableCursor() {
    if (Open()) ::EnableCursor();
}

void HideCursor() {
    if (Open()) ::HideCursor();
}

Vector2 CentreMouse() {
    const int x = Width() / 2;
    const int y = Height() / 2;
    if (Open()) SetMousePosition(x, y);
    return Vector2{static_cast<float>(x), static_cast<float>(y)};
}

void SetVsync(bool on) {
    if (!Open()) return;
    if (on) {
        SetWindowState(FLAG_VSYNC_HINT);
    } else {
        ClearWindowState(FLAG_VSYNC_HINT);
    }
}

void SetMode(int mode, WindowSize size) {
    if (!Open()) {
        if (mode == 0) askedSize = size;
        return;
    }
    ClearWindowState(FLAG_FULLSCREEN_MODE);
    ClearWindowState(FLAG_BORDERLESS_WINDOWED_MODE);
    if (mode == 1) {
        SetWindowState(FLAG_BORDERLESS_WINDOWED_MODE);
    } else if (mode != 0) {
        SetWindowState(FLAG_FULLSCREEN_MODE);
    } else {
        SetWindowSize(size.width, size.height);
        const int monitor = GetCurrentMonitor();
        const int spareW = GetMonitorWidth(monitor) - size.width;
        const int spareH = GetMonitorHeight(monitor) - size.height;
        SetWindowPosition(spareW > 1 ? spareW / 2 : 0, spareH > 1 ? spareH / 2 : 0);
    }
    FollowClientSize();
}

}  // namespace window
