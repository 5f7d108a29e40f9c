// The sound kit's sequencer: plays a parsed MIDI tune into the synthesiser, sample-accurately, in a loop.
#include <vector>

#include "platform/audio.h"
#include "platform/midi_file.h"
#include "platform/midi_synth.h"
#include "platform/soundkit.h"
#include "platform/soundkit_internal.h"

struct Sequencer {
  MidiTune tune;
  uint64_t position;  // samples from the start of the tune
  size_t next;        // the next event to send
  int loaded;         // a tune is held
  int playing;        // it plays (else it is stopped where position says)
};
static Sequencer sequencer;

// Sends every event that is due, then renders up to the next event, looping at the tune's end; the
// events of a moment are sent before the samples of that moment, so timing is exact to the sample.
static void musicSource(int32_t* mix, int frames, void*) {
  if (!sequencer.loaded || !sequencer.playing) {
    return;
  }
  const std::vector<MidiEvent>& events = sequencer.tune.events;
  int done = 0;
  while (done < frames) {
    while (sequencer.next < events.size() && events[sequencer.next].sample <= sequencer.position) {
      const MidiEvent& e = events[sequencer.next++];
      midiSynthEvent(e.status, e.data1, e.data2);
    }
    if (sequencer.position >= sequencer.tune.length) {
      midiSynthNotesOff();  // a note the tune leaves held ends at the loop point
      sequencer.position = 0;
      sequencer.next = 0;
      continue;
    }
    uint64_t until = sequencer.next < events.size() ? events[sequencer.next].sample : sequencer.tune.length;
    if (until > sequencer.tune.length) {
      until = sequencer.tune.length;
    }
    uint64_t room = static_cast<uint64_t>(frames - done);
    int run = static_cast<int>(until - sequencer.position < room ? until - sequencer.position : room);
    midiSynthRender(mix + done, run);
    sequencer.position += static_cast<uint64_t>(run);
    done += run;
  }
}

void soundKitMusicInstall() {
  audioLock();
  sequencer.loaded = 0;
  sequencer.playing = 0;
  audioUnlock();
  audioSetSource(kAudioMusic, musicSource, nullptr);
}

void soundKitMusicRemove() {
  audioSetSource(kAudioMusic, nullptr, nullptr);
  MidiTune none;
  audioLock();
  sequencer.tune.events.swap(none.events);
  sequencer.loaded = 0;
  sequencer.playing = 0;
  audioUnlock();
  midiSynthRelease();
}

int soundKitPlayMidi(const void* data, size_t size) {
  MidiTune tune;
  if (midiParse(static_cast<const uint8_t*>(data), size, tune) < 0) {
    return -1;
  }
  midiSynthLoad();  // once: the first tune waits for the soundfont
  audioLock();
  midiSynthSoundsOff();
  midiSynthResetChannels();
  sequencer.tune.events.swap(tune.events);  // the old events are freed outside the lock
  sequencer.tune.length = tune.length;
  sequencer.position = 0;
  sequencer.next = 0;
  sequencer.loaded = 1;
  sequencer.playing = 1;
  audioUnlock();
  return 0;
}

void soundKitStopSequence() {
  audioLock();
  if (sequencer.playing) {
    sequencer.playing = 0;
    midiSynthSoundsOff();
  }
  audioUnlock();
}

void soundKitContinueSequence() {
  audioLock();
  if (sequencer.loaded) {
    sequencer.playing = 1;
  }
  audioUnlock();
}

int soundKitSequencePlaying() {
  audioLock();
  int playing = sequencer.playing;
  audioUnlock();
  return playing;
}

int soundKitMusicAudible() {
  audioLock();
  int ready = midiSynthReady();
  audioUnlock();
  return ready;
}
