// The sound kit's music in the page: the tunes as the desktop's synthesiser renders them, recorded at build
// time (tools/tunerender) and fetched by the page, played from memory in a loop. A tune is known by its
// bytes: the page's recordings are named after the library's elements, and playing the bytes of an element
// plays that element's recording. Stop and continue keep the position, as the sequencer does.
#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/midi_file.h"
#include "platform/rsclib.h"
#include "platform/soundkit.h"
#include "platform/soundkit_internal.h"

// The page fetches the recordings of these tunes (a list of names, without .MID) once sound may start.
EM_JS(void, zoaWebWantTunes, (const char* names), { Module.zoaPage.wantTunes(UTF8ToString(names)); });

namespace {

struct Recording {
  std::string name;  // the element's name without .MID
  uint32_t hash;     // of the element's bytes
  std::vector<int16_t> samples;
};
std::vector<Recording> recordings;

struct Player {
  int tune;           // index into recordings, -1 none
  uint64_t position;  // samples from the start of the loop
  uint64_t length;    // the loop's length (from the tune itself: the same with or without a recording)
  int playing;
};
Player player = {-1, 0, 0, 0};

uint32_t hashBytes(const uint8_t* data, size_t size) {
  uint32_t h = 2166136261u;
  for (size_t i = 0; i < size; i++) {
    h = (h ^ data[i]) * 16777619u;
  }
  return h;
}

void musicSource(int32_t* mix, int frames, void*) {
  if (player.tune < 0 || !player.playing || player.length == 0) {
    return;
  }
  const std::vector<int16_t>& pcm = recordings[static_cast<size_t>(player.tune)].samples;
  for (int i = 0; i < frames; i++) {
    if (player.position < pcm.size()) {
      mix[i] += pcm[player.position];
    }
    if (++player.position >= player.length) {
      player.position = 0;
    }
  }
}

}  // namespace

void soundKitMusicInstall() {
  player = {-1, 0, 0, 0};
  audioSetSource(kAudioMusic, musicSource, nullptr);
}

void soundKitMusicRemove() {
  audioSetSource(kAudioMusic, nullptr, nullptr);
  player = {-1, 0, 0, 0};
}

void soundKitMusicPrepare() {
  std::string names;
  int count = rscElementCount();
  for (int i = 0; i < count; i++) {
    char name[13];
    if (soundKitTuneName(i, name) != 0) {
      continue;
    }
    size_t size = 0;
    uint8_t* data = soundKitLoadElement(name, &size);
    if (data == nullptr) {
      continue;
    }
    std::string base(name, std::strlen(name) - 4);
    uint32_t hash = hashBytes(data, size);
    std::free(data);
    int known = 0;
    for (const Recording& r : recordings) {
      known |= r.name == base ? 1 : 0;
    }
    if (!known) {
      recordings.push_back({base, hash, {}});
      names += (names.empty() ? "" : ",") + base;
    }
  }
  if (!names.empty()) {
    zoaWebWantTunes(names.c_str());
  }
}

int soundKitPlayMidi(const void* data, size_t size) {
  MidiTune tune;
  if (midiParse(static_cast<const uint8_t*>(data), size, tune) < 0) {
    return -1;
  }
  uint32_t hash = hashBytes(static_cast<const uint8_t*>(data), size);
  audioMusicLock();
  player.tune = -1;
  for (size_t i = 0; i < recordings.size(); i++) {
    if (recordings[i].hash == hash) {
      player.tune = static_cast<int>(i);
    }
  }
  player.position = 0;
  player.length = tune.length;
  player.playing = 1;
  audioMusicUnlock();
  return 0;
}

void soundKitStopSequence() {
  player.playing = 0;
}

void soundKitContinueSequence() {
  if (player.length != 0) {
    player.playing = 1;
  }
}

int soundKitSequencePlaying() {
  return player.playing;
}

int soundKitMusicAudible() {
  return recordings.empty() ? 0 : 1;
}

extern "C" {

// The page hands over a tune's recording: frames samples, mono, at the mix rate. Returns the buffer the
// page fills (nullptr for a name that is not a tune of the library).
EMSCRIPTEN_KEEPALIVE int16_t* zoaWebTuneBuffer(const char* name, int frames) {
  for (Recording& r : recordings) {
    if (r.name == name && frames > 0) {
      r.samples.assign(static_cast<size_t>(frames), 0);
      return r.samples.data();
    }
  }
  return nullptr;
}

}  // extern "C"
