// The sound kit's sequencer: plays a parsed MIDI tune into the synthesiser, sample-accurately, in a loop.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/audio.h"
#include "platform/host_internal.h"
#include "platform/midi_file.h"
#include "platform/midi_synth.h"
#include "platform/rsclib.h"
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
// A tune asked for while the synthesiser is still loading waits at its start and begins when it is ready.
static void musicSource(int32_t* mix, int frames, void*) {
  if (!sequencer.loaded || !sequencer.playing || !midiSynthReady()) {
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
  audioMusicLock();
  sequencer.loaded = 0;
  sequencer.playing = 0;
  audioMusicUnlock();
  audioSetSource(kAudioMusic, musicSource, nullptr);
}

void soundKitMusicRemove() {
  audioSetSource(kAudioMusic, nullptr, nullptr);
  MidiTune none;
  audioMusicLock();
  sequencer.tune.events.swap(none.events);
  sequencer.loaded = 0;
  sequencer.playing = 0;
  audioMusicUnlock();
  midiSynthRelease();
}

// The instruments a tune chooses: bank and program of every program change (bank select MSB as FluidSynth
// reads it; channel 10 plays the percussion bank), and the power-on instruments it may play without one.
static void addPresets(const MidiTune& tune, std::vector<MidiPreset>& out) {
  int bank[16] = {0};
  out.push_back(MidiPreset{0, 0});
  out.push_back(MidiPreset{128, 0});
  for (const MidiEvent& e : tune.events) {
    int channel = e.status & 0x0F;
    if ((e.status & 0xF0) == 0xB0 && e.data1 == 0) {
      bank[channel] = e.data2;
    } else if ((e.status & 0xF0) == 0xC0) {
      out.push_back(MidiPreset{channel == 9 ? 128 : bank[channel], e.data1});
      if (channel != 9 && bank[channel] != 0) {
        out.push_back(MidiPreset{0, e.data1});  // the synthesiser falls back on bank 0 when a bank lacks it
      }
    }
  }
}

void soundKitMusicPrepare() {
  std::vector<MidiPreset> presets;
  int count = rscElementCount();
  for (int i = 0; i < count; i++) {
    char name[13];
    if (soundKitTuneName(i, name) != 0) {
      continue;
    }
    size_t size = 0;
    uint8_t* data = soundKitLoadElement(name, &size);
    MidiTune tune;
    if (data != nullptr && midiParse(data, size, tune) == 0) {
      addPresets(tune, presets);
    }
    std::free(data);
  }
  std::sort(presets.begin(), presets.end(), [](const MidiPreset& a, const MidiPreset& b) {
    return a.bank != b.bank ? a.bank < b.bank : a.program < b.program;
  });
  presets.erase(std::unique(presets.begin(), presets.end(),
                            [](const MidiPreset& a, const MidiPreset& b) {
                              return a.bank == b.bank && a.program == b.program;
                            }),
                presets.end());
  midiSynthStartLoading(presets.data(), static_cast<int>(presets.size()));
}

int soundKitPlayMidi(const void* data, size_t size) {
  MidiTune tune;
  if (midiParse(static_cast<const uint8_t*>(data), size, tune) < 0) {
    return -1;
  }
  midiSynthLoad();  // once: usually begun already when the device was reset
  // In a window the tune starts when the loader is done; without one (the headless host, tests) it waits
  // here, so that the rendered stream is the same in every run.
  if (gHost == nullptr || gHost->isHeadless()) {
    midiSynthWaitLoaded();
  }
  audioMusicLock();
  midiSynthSoundsOff();
  midiSynthResetChannels();
  sequencer.tune.events.swap(tune.events);  // the old events are freed outside the lock
  sequencer.tune.length = tune.length;
  sequencer.position = 0;
  sequencer.next = 0;
  sequencer.loaded = 1;
  sequencer.playing = 1;
  audioMusicUnlock();
  return 0;
}

void soundKitStopSequence() {
  audioMusicLock();
  if (sequencer.playing) {
    sequencer.playing = 0;
    midiSynthSoundsOff();
  }
  audioMusicUnlock();
}

void soundKitContinueSequence() {
  audioMusicLock();
  if (sequencer.loaded) {
    sequencer.playing = 1;
  }
  audioMusicUnlock();
}

int soundKitSequencePlaying() {
  audioMusicLock();
  int playing = sequencer.playing;
  audioMusicUnlock();
  return playing;
}

int soundKitMusicAudible() {
  audioMusicLock();
  int ready = midiSynthReady();
  audioMusicUnlock();
  return ready;
}
