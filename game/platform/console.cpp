// console.cpp: the standard streams at start-up and the parent console for a
// GUI program's log. This is the one place outside the file code where the
// game calls the system itself: neither raylib nor GLFW reaches a console or
// the process's descriptors, and main.cpp stays free of platform branches.
#include "game/platform/console.h"

#include <cstdio>

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <io.h>
#include <windows.h>

#include <cstdint>
#else
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#endif

namespace console {

#if defined(_WIN32)
namespace {

// The console's output code page before Start set UTF-8; 0 while unchanged.
UINT savedOutputCodePage = 0;

// A standard handle the process was given: a console, a file or a pipe.
bool HasHandle(DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

void AttachParent() {
    if (HasHandle(STD_OUTPUT_HANDLE)) return;
    const bool errHandled = HasHandle(STD_ERROR_HANDLE);
    // Fails without a parent console (Explorer, a shortcut): the log then
    // goes nowhere. Access denied means the process has a console
    // already (Wine gives a GUI child its parent's), which serves as well.
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && GetLastError() != ERROR_ACCESS_DENIED) return;
    // The streams' own descriptors were never set up for a GUI program: open
    // them anew on the console's output. (Wine's C runtime will not reopen a
    // stream that never had one, so under Wine this path logs nothing.) When
    // the console's output cannot be opened, the stream is left closed and
    // its writes fail quietly; standard error would fare no better.
    if (std::freopen("CONOUT$", "w", stdout) == nullptr) return;
    if (!errHandled) std::freopen("CONOUT$", "w", stderr);
}

// What standard output writes to: the C stream's own handle, which is the
// console's after AttachParent reopened it, else the process's.
HANDLE OutputHandle() {
    const int fd = _fileno(stdout);
    if (fd >= 0) {
        const std::intptr_t handle = _get_osfhandle(fd);
        // -2: the stream was never given a handle.
        if (handle != -1 && handle != -2) return reinterpret_cast<HANDLE>(handle);
    }
    return GetStdHandle(STD_OUTPUT_HANDLE);
}

// The log is UTF-8: a console shows it in its output code page, which is
// the system's OEM page unless someone set another.
void UseUtf8Console() {
    DWORD mode = 0;
    if (!GetConsoleMode(OutputHandle(), &mode)) return;
    const UINT codePage = GetConsoleOutputCP();
    if (codePage != 0 && codePage != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) {
        savedOutputCodePage = codePage;
    }
}

}  // namespace

void Start() {
    AttachParent();
    UseUtf8Console();
}

void Finish() {
    if (savedOutputCodePage == 0) return;
    // What is written stays in the page it was meant for.
    std::fflush(stdout);
    SetConsoleOutputCP(savedOutputCodePage);
    savedOutputCodePage = 0;
}
#else
void Start() {
    // In order, so that each open takes the lowest free number: the one
    // closed, as those below it are open by then.
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
    // A write to a pipe without a reader fails with EPIPE instead of ending
    // the process; stdio drops the line.
    std::signal(SIGPIPE, SIG_IGN);
}

void Finish() {}
#endif

}  // namespace console
