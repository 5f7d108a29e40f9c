// The sound kit: the resource library, one digitised-effect channel, a looping MIDI sequencer, a countdown.
//
// The program calls it the way a DOS program called its sound toolkit: initialise, open the library, reset
// the digitised device, load effects, play them and a tune in the background, stop and continue the tune,
// close. Effects and music are sources of the host's mix (platform/audio.h): they play while the host
// renders it (the SDL audio thread, or the headless host's virtual time), so the calls here return at once.
//
// Nothing here fails the program: without an audio output the digitised device reports 0 and effects stay
// silent; without FluidSynth's soundfont the sequencer still runs (its position, stop and continue behave
// as with sound) but the music is silent. Every element read is untrusted: a damaged effect or tune is
// refused or played only as far as it is valid.
#pragma once

#include <cstddef>
#include <cstdint>

// An effect in memory: 16-bit mono samples at the mixer's rate, in one heap block (header and samples),
// so that the program's ordinary release (std::free) frees it; soundKitFreeEffect does the same.
struct SoundEffect {
  long length;       // samples
  int16_t* samples;  // points just after this header, inside the same block
};

// Readies the kit: installs the effect and music sources in the mix, everything stopped. Calling it again
// after soundKitClose starts afresh. Loads no soundfont (that happens at the first soundKitPlayMidi).
void soundKitInit();
// Stops the effect and the music, removes both sources from the mix, closes the library and releases the
// synthesiser. The program may call soundKitInit again afterwards.
void soundKitClose();

// ---- the resource library --------------------------------------------------------------------------------
// Opens the library file (a path, as given). Returns 1 when it is open, 0 when it could not be opened
// (missing, or not a library); callers treat a result below 1 as failure.
int soundKitOpenLibrary(const char* path);
// Makes name the open element (names match without regard to case) and rewinds it. Returns its length in
// bytes, or -1 when the library is not open or has no such element.
long soundKitOpenElement(const char* name);
// Reads up to n bytes of the open element into buffer from where the last read stopped. Returns the bytes
// read: 0 at its end or without an open element.
size_t soundKitReadElement(void* buffer, size_t n);
// Loads the whole element into a new heap block (std::malloc) that the caller owns and frees with std::free.
// Returns nullptr, with *size 0, when the element is missing or empty or there is no memory; else *size is
// its length. size may be nullptr.
uint8_t* soundKitLoadElement(const char* name, size_t* size);
// The name of the library's element `index` (see rscElementName) when it is a tune (a .MID element): 0 and
// the name in `name`; -1 for any other element or an index out of range.
int soundKitTuneName(int index, char name[13]);

// ---- the digitised-effect channel ---------------------------------------------------------------------
// Resets the digitised device. Returns 1 when the host has an output for the mix (a sound device, or the
// headless host's rendering into memory), 0 when there is none or the kit is not initialised: effects then
// stay silent. The headless host counts as a device so that a headless run behaves as a run with sound
// (and its tests hear the effects); an SDL host without a device does not. Until a reset
// that returned 1 (or after soundKitCloseDigitised) playing an effect does nothing.
int16_t soundKitResetDigitised();
// Stops the effect playing and releases the device.
void soundKitCloseDigitised();
// Loads a Creative Voice (.VOC) element: 8-bit unsigned PCM blocks (and continuations and silences) at any
// rate, resampled to the mixer's. Returns a new effect the caller owns, or nullptr when the element is
// missing or holds no playable sound. A damaged element is refused or loaded as far as it is valid.
SoundEffect* soundKitLoadEffect(const char* name);
// The same from bytes in memory (a whole .VOC file). The bytes are not kept.
SoundEffect* soundKitEffectFromVoc(const uint8_t* data, size_t size);
// Frees an effect (nullptr is ignored). An effect still playing plays on: the channel holds its own copy.
void soundKitFreeEffect(SoundEffect* effect);
// Starts effect on the one digitised channel at volume 0..255 (255 full, 0 silent; others clamped),
// replacing the effect that was playing. The channel copies the samples, so the caller may free the
// effect at any time. Does nothing for nullptr or when the device is not reset.
void soundKitPlayEffect(const SoundEffect* effect, int volume);
// 1 from soundKitPlayEffect until the effect's last sample has been mixed, else 0. Reads the channel's
// state only: it lets no time pass, so a loop that waits for the end must also poll the time.
int soundKitEffectPlaying();
// Stops the effect at once.
void soundKitStopEffect();

// ---- the MIDI sequence ------------------------------------------------------------------------------------
// Plays a Standard MIDI File (format 0 or 1) held in memory from its beginning, looping it at its end,
// in place of any tune that was playing. The events are copied: the caller may reuse the buffer at once.
// Returns 0 when the tune plays, -1 when the bytes are not a MIDI file or hold no events (then nothing
// changes). A damaged file plays as far as it is valid. The first call loads the synthesiser and its
// soundfont (a fraction of a second); without them the tune "plays" silently.
int soundKitPlayMidi(const void* data, size_t size);
// Pauses the tune where it is and silences every sounding note at once (no note hangs).
void soundKitStopSequence();
// Resumes the stopped tune from where it stopped. Does nothing without a tune or while it plays.
void soundKitContinueSequence();
// 1 while a tune plays (from soundKitPlayMidi or soundKitContinueSequence until soundKitStopSequence),
// else 0. A tune loops, so it never ends by itself. Reads state only, like soundKitEffectPlaying.
int soundKitSequencePlaying();
// 1 when the synthesiser and a General MIDI soundfont are loaded, so tunes are heard (after a first
// soundKitPlayMidi), else 0.
int soundKitMusicAudible();

// ---- the countdown ----------------------------------------------------------------------------------------
// The kit's millisecond countdown, driven by its timer of about 300 Hz (3.3 ms): start sets it to ms;
// running answers 1 until the first timer tick that takes it below zero. So a countdown of n ms lasts
// about n ms, and one of 1 ms lasts until the next tick (0 to 3.3 ms). Running lets the host service
// itself and time pass, so a loop `while (soundKitCountdownRunning()) {}` always ends.
void soundKitCountdownStart(int ms);
int soundKitCountdownRunning();
