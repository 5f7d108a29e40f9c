// The General MIDI synthesiser under the sequencer: FluidSynth with a soundfont from the system's packages.
//
// The soundfont is the file named by the environment variable ZOA_SOUNDFONT when it is set (set and empty:
// none), else the first that exists of Debian's General MIDI soundfonts (/usr/share/sounds/sf2/
// default-GM.sf2, FluidR3_GM.sf2, TimGM6mb.sf2, /usr/share/soundfonts/default.sf2). Only the samples of the
// instruments asked for are read (ahead, on the loader thread), so loading takes a fraction of a second and
// little memory.
// Without FluidSynth's synthesiser or a soundfont every call here is a silent no-op.
// The event and render calls are made with the music lock held; load and release without it.
#pragma once

#include <cstdint>

// An instrument of the soundfont: bank (128: the percussion kits) and program.
struct MidiPreset {
  int bank;
  int program;
};
// Starts creating the synthesiser on a loader thread, once (later calls return at once with the same
// answer, until midiSynthRelease): the soundfont is opened and the samples of the given instruments are
// read there, so that choosing them later reads nothing. Returns 1 when a soundfont was found (the
// synthesiser can sound once midiSynthReady says so), 0 when none was (a message on stderr then).
int midiSynthStartLoading(const MidiPreset* presets, int count);
// The same without instruments to read ahead.
int midiSynthLoad();
// Waits until the loader thread has finished (at once when none runs).
void midiSynthWaitLoaded();
// Releases the synthesiser (after waiting for the loader); the next load tries afresh. The music source
// must not be running.
void midiSynthRelease();
// 1 while a synthesiser with its soundfont is loaded (read under the music lock on other threads).
int midiSynthReady();
// Sends one channel message (status 0x80 .. 0xEF).
void midiSynthEvent(uint8_t status, uint8_t data1, uint8_t data2);
// Releases every held note (they fade out as released notes do): the end of a loop.
void midiSynthNotesOff();
// Silences every voice at once: a stopped tune.
void midiSynthSoundsOff();
// Puts every channel back to its power-on state (programs, controllers): a new tune.
void midiSynthResetChannels();
// Renders frames samples (mono, 16-bit scale) and adds them into mix.
void midiSynthRender(int32_t* mix, int frames);
