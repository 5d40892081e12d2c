// console.h: where the log goes on Windows. The Windows executable is a GUI
// program, so Explorer opens no console beside the game; started from a
// console (cmd, PowerShell), it writes its log to that console instead of
// nowhere. Elsewhere this does nothing.
#pragma once

namespace console {

// Attaches standard output and standard error to the console of the process
// that started the game, each only while it has no handle of its own: output
// redirected to a file or a pipe stays where it was sent. Without a parent
// console (started from Explorer) nothing changes. Call once, first thing in
// main(), before anything is written.
void AttachParent();

}  // namespace console
