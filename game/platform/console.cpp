// console.cpp: the standard streams at start-up and the parent console for a
// GUI program's log. This is the one place outside the file code where the
// game calls the system itself: neither raylib nor GLFW reaches a console or
// the process's descriptors, and main.cpp stays free of platform branches.
#include "game/platform/console.h"

#include <cstdio>

#if defined(_WIN32)
#include "raylib.h"
// Without the window and drawing parts of the Windows headers, whose names
// (CloseWindow, Rectangle, LoadImage, ...) are raylib's too.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define NOGDI
#define NOUSER
#include <io.h>
#include <windows.h>

#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <string>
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
// Standard output's console, while the log is written to it directly.
HANDLE logConsole = nullptr;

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

// raylib's own prefix of each log level.
const char* LevelPrefix(int level) {
    switch (level) {
        case LOG_TRACE: return "TRACE: ";
        case LOG_DEBUG: return "DEBUG: ";
        case LOG_INFO: return "INFO: ";
        case LOG_WARNING: return "WARNING: ";
        case LOG_ERROR: return "ERROR: ";
        case LOG_FATAL: return "FATAL: ";
        default: return "";
    }
}

// One log line, as raylib would print it, written whole to the console. The
// C runtime's own writes to a console take each byte for a character of its
// locale, which breaks every UTF-8 sequence; the console itself reads the
// bytes in its output code page.
void WriteLogLine(int level, const char* text, va_list args) {
    std::string line = LevelPrefix(level);
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, text, measure);
    va_end(measure);
    if (length > 0) {
        const std::size_t at = line.size();
        line.resize(at + static_cast<std::size_t>(length) + 1);
        std::vsnprintf(line.data() + at, static_cast<std::size_t>(length) + 1, text, args);
        line.resize(at + static_cast<std::size_t>(length));
    }
    line += "\r\n";
    DWORD written = 0;
    WriteFile(logConsole, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    // As raylib does after a fatal line.
    if (level == LOG_FATAL) std::exit(EXIT_FAILURE);
}

// The log is UTF-8: on a console, whose output code page is the system's
// OEM page unless someone set another, UTF-8 it is for the game's life,
// and the lines go to it directly.
void UseUtf8Console() {
    const HANDLE output = OutputHandle();
    DWORD mode = 0;
    if (!GetConsoleMode(output, &mode)) return;
    const UINT codePage = GetConsoleOutputCP();
    if (codePage != CP_UTF8) {
        if (codePage == 0 || !SetConsoleOutputCP(CP_UTF8)) return;
        savedOutputCodePage = codePage;
    }
    logConsole = output;
    SetTraceLogCallback(WriteLogLine);
}

}  // namespace

void Start() {
    AttachParent();
    UseUtf8Console();
}

void Finish() {
    if (logConsole != nullptr) {
        SetTraceLogCallback(nullptr);
        logConsole = nullptr;
    }
    if (savedOutputCodePage != 0) {
        SetConsoleOutputCP(savedOutputCodePage);
        savedOutputCodePage = 0;
    }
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
