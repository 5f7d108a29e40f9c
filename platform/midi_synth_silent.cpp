// The synthesiser of a build without FluidSynth: every call is a silent no-op, so tunes play in silence.
#include "platform/midi_synth.h"

int midiSynthLoad() {
  return 0;
}
void midiSynthRelease() {}
int midiSynthReady() {
  return 0;
}
void midiSynthEvent(uint8_t, uint8_t, uint8_t) {}
void midiSynthNotesOff() {}
void midiSynthSoundsOff() {}
void midiSynthResetChannels() {}
void midiSynthRender(int32_t*, int) {}
