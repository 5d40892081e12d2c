// console.cpp: the parent console for a GUI program's log. This is the one
// place outside the file code where the game calls the Windows API itself:
// neither raylib nor GLFW reaches a console, and main.cpp stays free of
// platform branches.
#include "game/platform/console.h"

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdio>
#endif

namespace console {

#if defined(_WIN32)
namespace {

// A standard handle the process was given: a console, a file or a pipe.
bool HasHandle(DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

}  // namespace

void AttachParent() {
    const bool outHandled = HasHandle(STD_OUTPUT_HANDLE);
    const bool errHandled = HasHandle(STD_ERROR_HANDLE);
    if (outHandled) return;
    // Fails without a parent console (Explorer, a shortcut): the log then
    // goes nowhere. Access denied means the process has a console
    // already (Wine gives a GUI child its parent's), which serves as well.
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && GetLastError() != ERROR_ACCESS_DENIED) return;
    // The streams' own descriptors were never set up for a GUI program: open
    // them anew on the console's output. (Wine's C runtime will not reopen a
    // stream that never had one, so under Wine this path logs nothing.)
    std::freopen("CONOUT$", "w", stdout);
    if (!errHandled) std::freopen("CONOUT$", "w", stderr);
}
#else
void AttachParent() {}
#endif

}  // namespace console
