// The SDL host's audio device: one output stream fed from the shared mix (platform/audio.h).
#pragma once

// Opens the default output device for the mix (mono, signed 16-bit, kAudioRate; SDL converts when the
// device wants otherwise) and starts it. Returns 1 when a device plays, 0 when none could be opened:
// then everything stays silent and nothing else changes but one line on standard error,
// "PROGRAM: no sound device; running without sound" (the sound libraries' own messages are kept off it).
int sdlAudioOpen(const char* programName);
void sdlAudioClose();
// 1 while a device is open.
int sdlAudioPresent();
