// Choosing and running the host under the program: the SDL2 window or its headless twin.
// Host options, parsed out of argv by hostParseOptions:
//   --headless        no window, no audio device: virtual clocks, scripted input, screens written to PNG
//   --script FILE     scripted input (both hosts), in the script format of the README
//   --turbo           run-loop page flips do not wait for the 70 Hz retrace
// Exit status: 0 when the program ends by itself (also on window close and SIGINT), 3 when the script
// ran out first, 2 for a bad host option or script (the program exits with 2 when hostParseOptions or
// hostOpen fails), 4 when a headless run passed its limit of virtual time or polls without ending, or
// let a minute of virtual time pass without reading the mouse or the keyboard while its script played.
#pragma once

#include <string>

struct HostOptions {
  bool headless = false;
  bool turbo = false;
  std::string scriptPath;
  std::string title = "zoatrix";
};

// Removes the host options from argv (argc shrinks); returns 0, or -1 after a message on stderr.
int hostParseOptions(int& argc, char** argv, HostOptions& options);
// Opens the chosen host (and loads the script of --script); returns 0, or -1 after a message on stderr
// (no window, a script that cannot be read, or a malformed script line, named by its line number).
int hostOpen(const HostOptions& options);
void hostClose();
// Registers what must happen before the host ends the program on its own (script ran out, window
// closed, SIGINT): e.g. stopping the sound kit. The host then exits with the status above.
void hostOnShutdown(void (*handler)());
// Lets the host service itself: input into the mouse and keyboard, presentation when a refresh is due.
// Every input and time service calls it; code never needs to call it directly.
void hostService();
int hostIsHeadless();
// Turbo: run-loop flips stop waiting for the retrace (1) or wait again (0). Starts as --turbo says; the
// run loop switches it with a key. The window still shows a frame at the display's pace either way.
void hostSetTurbo(int on);
int hostTurbo();

// Close requests: the window's close button (the window manager's request) or a script's `close` line.
// By default a close request ends the program at once, like SIGINT. A program that asks before it quits
// turns hostAskBeforeClosing(1) on: a close request then types Escape (so a run stops and a dialog closes
// as Escape makes them) and stays pending until the program takes it up with hostClearCloseRequest.
void hostAskBeforeClosing(int on);
int hostCloseRequested();
void hostClearCloseRequest();
