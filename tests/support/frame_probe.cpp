// frame_probe.cpp: waits until a game window has drawn a frame after the
// probe started, for the whole-program driver.
//
//   frame_probe WINDOW [PINGS]
//
// The game answers a window manager's ping (_NET_WM_PING) when it reads its
// window's events, once per frame, after that frame is on the screen. The
// answer to a first ping says that every event sent before it (a key, a
// pointer move) has been read; the answer to the next, sent only once the
// first came back, says that the frame which saw them has been drawn. Two
// pings (the default) are therefore a frame drawn after the probe started.
//
// Exit status: 0 once every ping was answered; 1 when the window is gone;
// 2 for wrong arguments; 3 when the display cannot be opened. Without an
// answer it waits: the caller bounds it.
#include <poll.h>
#include <unistd.h>

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kAnswered = 0;
constexpr int kWindowGone = 1;
constexpr int kUsage = 2;
constexpr int kNoDisplay = 3;

bool windowGone = false;  // a request on the window failed: it no longer exists

int OnError(Display*, XErrorEvent* error) {
    if (error->error_code == BadWindow) windowGone = true;
    return 0;
}

// Sends one ping marked with the mark to the window and waits for its answer,
// which the game sends to the root window. False when the window goes first.
bool Ping(Display* display, Window window, long mark) {
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(ping);
    event.xclient.data.l[1] = mark;  // the ping's time stamp, given back in the answer
    event.xclient.data.l[2] = static_cast<long>(window);
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    while (!windowGone) {
        while (XPending(display) > 0) {
            XEvent answer;
            XNextEvent(display, &answer);
            if (answer.type == DestroyNotify && answer.xdestroywindow.window == window) return false;
            if (answer.type == ClientMessage && answer.xclient.message_type == protocols &&
                answer.xclient.data.l[0] == static_cast<long>(ping) && answer.xclient.data.l[1] == mark) {
                return true;
            }
        }
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, -1);
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: frame_probe WINDOW [PINGS]\n");
        return kUsage;
    }
    const Window window = std::strtoul(argv[1], nullptr, 0);
    const int pings = argc == 3 ? std::atoi(argv[2]) : 2;
    if (window == 0 || pings < 1) {
        std::fprintf(stderr, "frame_probe: no window or no pings given\n");
        return kUsage;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "frame_probe: cannot open the display\n");
        return kNoDisplay;
    }
    XSetErrorHandler(OnError);
    // The answers come to the root window; the window's own end, to it.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSelectInput(display, window, StructureNotifyMask);
    XSync(display, False);
    // Each probe's pings carry its own marks: an answer to an earlier probe's
    // ping, which came after that probe ended, is not taken for this one's.
    const long first = static_cast<long>(getpid()) << 8;
    int status = windowGone ? kWindowGone : kAnswered;
    for (int i = 0; i < pings && status == kAnswered; ++i) {
        if (!Ping(display, window, first + i)) status = kWindowGone;
    }
    XCloseDisplay(display);
    return status;
}
