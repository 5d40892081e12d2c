// window_gl_test.cpp: the window's size as the game follows it, with a real
// window: a mode or size change draws for the client area at once, before any
// event of the window comes in, and a client area the system chose is
// followed and said in the log, as is a resize that cannot be followed.
#include <gtest/gtest.h>

#include <string>

#include "game/platform/window.h"
#include "tests/game/game_fixture.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

namespace {

class WindowGl : public testgame::GameTest {
protected:
    void TearDown() override {
        window::SetMode(0, WindowSize{1600, 900});
        GameTest::TearDown();
    }

    // raylib's screen, its render size and the window's real client area
    // are all this size.
    static void ExpectDrawnFor(int width, int height) {
        int clientWidth = 0;
        int clientHeight = 0;
        glfwGetFramebufferSize(glfwGetCurrentContext(), &clientWidth, &clientHeight);
        EXPECT_EQ(clientWidth, width);
        EXPECT_EQ(clientHeight, height);
        EXPECT_EQ(GetScreenWidth(), width);
        EXPECT_EQ(GetScreenHeight(), height);
        EXPECT_EQ(GetRenderWidth(), width);
        EXPECT_EQ(GetRenderHeight(), height);
    }
};

// raylib takes a new size or mode for the real one only when the window's
// event comes in, a frame later; the mode change itself catches it up.
TEST_F(WindowGl, ModeChangeDrawsForTheClientAreaAtOnce) {
    MakeGame();
    const int monitor = GetCurrentMonitor();
    window::SetMode(0, WindowSize{1280, 720});
    ExpectDrawnFor(1280, 720);
    window::SetMode(1, WindowSize{1280, 720});
    ExpectDrawnFor(GetMonitorWidth(monitor), GetMonitorHeight(monitor));
    window::SetMode(0, WindowSize{1366, 768});
    ExpectDrawnFor(1366, 768);
}

// The system gives the window another client area behind raylib's back: it
// is followed and said once, with the asked and the real size; a window that
// has what it asked for says nothing. Without raylib's resize handler the
// size cannot be followed, and that is said once too.
TEST_F(WindowGl, AClientAreaTheSystemChoseIsFollowedAndSaid) {
    MakeGame();
    GLFWwindow* handle = glfwGetCurrentContext();
    log.Clear();
    window::FollowClientSize();
    EXPECT_TRUE(testgame::LogCapture::Lines().empty());

    glfwSetWindowSize(handle, 1286, 707);
    window::FollowClientSize();
    window::FollowClientSize();
    EXPECT_EQ(log.Count("RESOLUTION: asked 1600x900, the window's client area is 1286x707"), 1);
    EXPECT_EQ(testgame::LogCapture::Lines().size(), 1u);
    ExpectDrawnFor(1286, 707);

    const GLFWframebuffersizefun handler = glfwSetFramebufferSizeCallback(handle, nullptr);
    ASSERT_NE(handler, nullptr);
    glfwSetWindowSize(handle, 1372, 755);
    log.Clear();
    window::FollowClientSize();
    window::FollowClientSize();
    glfwSetFramebufferSizeCallback(handle, handler);
    EXPECT_EQ(log.Count("RESOLUTION: no resize handler, the 1372x755 client area is drawn as 1286x707"), 1);
    EXPECT_EQ(testgame::LogCapture::Warnings().size(), 1u);
    EXPECT_EQ(GetScreenWidth(), 1286);

    window::FollowClientSize();
    EXPECT_TRUE(log.Has("RESOLUTION: asked 1286x707, the window's client area is 1372x755"));
    ExpectDrawnFor(1372, 755);
}

}  // namespace
