// The synthesiser of a build without FluidSynth: every call is a silent no-op, so tunes play in silence.
#include "platform/midi_synth.h"

int midiSynthStartLoading(const MidiPreset*, int) {
  return 0;
}
int midiSynthLoad() {
  return 0;
}
void midiSynthWaitLoaded() {}
void midiSynthRelease() {}
int midiSynthReady() {
  return 0;
}
void midiSynthEvent(uint8_t, uint8_t, uint8_t) {}
void midiSynthNotesOff() {}
void midiSynthSoundsOff() {}
void midiSynthResetChannels() {}
void midiSynthRender(int32_t*, int) {}
