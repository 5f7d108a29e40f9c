// The SDL host's audio device: one output stream fed from the shared mix (platform/audio.h).
#pragma once

// Opens the default output device for the mix (mono, signed 16-bit, kAudioRate; SDL converts when the
// device wants otherwise) and starts it. Returns 1 when a device plays, 0 when none could be opened:
// then everything stays silent and nothing else changes.
int sdlAudioOpen();
void sdlAudioClose();
// 1 while a device is open.
int sdlAudioPresent();
