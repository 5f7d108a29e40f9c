// The host's one audio stream, mixed from sources: the PC speaker, the digitised-effect channel, the music.
//
// The stream is mono, signed 16-bit, kAudioRate frames a second. The SDL host pulls it from its audio
// thread; the headless host renders it in step with virtual time. A source adds its samples into a 32-bit
// accumulator; audioMix clamps the sum. A slot without a source is silent ("not present").
// Sources and the code that changes their state hold audioLock() while they touch shared state; the music
// slot and the code of the sequencer and synthesiser hold audioMusicLock() instead (the music is mixed
// outside audioLock, so that a call on the speaker or the effect channel never waits for it).
#pragma once

#include <cstdint>

constexpr int kAudioRate = 44100;

enum AudioSlot {
  kAudioSpeaker = 0,  // the PC speaker's square wave (speaker.cpp)
  kAudioEffect = 1,   // the sound kit's digitised-effect channel: one effect at a time
  kAudioMusic = 2,    // the MIDI synthesiser
  kAudioSlotCount = 3
};

// Adds `frames` samples of the source into mix. Called with the audio lock held (the music slot: the music
// lock).
using AudioSourceFn = void (*)(int32_t* mix, int frames, void* user);

// Installs (or, with fn nullptr, removes) the source of a slot.
void audioSetSource(int slot, AudioSourceFn fn, void* user);
// Renders the next `frames` samples of the mix into out (clamped to 16 bits). Takes the audio lock.
void audioMix(int16_t* out, int frames);
void audioLock();
void audioUnlock();
void audioMusicLock();
void audioMusicUnlock();
// 1 when the open host has an output for the mix (a sound device, or the headless host's rendering);
// 0 without a host or when no device could be opened. Sound sources report "not present" then.
int audioOutputPresent();

// The headless host's capture of the mix: when on, every rendered sample is kept in memory for tests.
void audioCaptureEnable(int on);
const int16_t* audioCaptureData();
long audioCaptureLength();  // samples kept
void audioCaptureClear();
