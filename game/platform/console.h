// console.h: the process's standard streams, made safe for the game's whole
// life whatever started it: a launcher that closed them, a log reader that
// goes away, a Windows console. The Windows executable is a GUI program, so
// Explorer opens no console beside the game; started from a console (cmd,
// PowerShell), it writes its log to that console instead of nowhere.
#pragma once

namespace console {

// Call once, first thing in main(), before anything is opened or written.
//
// Linux: each of descriptors 0, 1 and 2 that is closed is opened on the null
// device, so that no file or socket the game opens later takes its number
// and receives the log (the display connection would, and the game would
// wait on it for ever); and a broken pipe stops nothing: a log line whose
// reader has gone is dropped and the game plays on.
//
// Windows: when standard output has no handle of its own, as a GUI program
// started from a console has none, standard output (and standard error,
// when it has none either) is opened on the console of the process that
// started the game; with a handle, output redirected to a file or a pipe
// stays where it was sent and nothing is attached. Without a parent console
// (started from Explorer) the log goes nowhere, which is harmless. Then, when
// standard output is a console, inherited or attached, its output code page
// is UTF-8 until Finish and raylib's log lines are written to it whole, each
// as raylib would print it, so that the Russian ones read as written (the C
// runtime's own console writes would take every byte for a character).
void Start();

// Gives the console back the output code page it had before Start, and the
// log back to raylib's own printing. Call once, just before main() returns.
void Finish();

}  // namespace console
