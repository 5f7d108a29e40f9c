// FluidSynth under the sequencer: one synthesiser with a General MIDI soundfont, rendered into the mix.
#include "platform/midi_synth.h"

#include <fluidsynth.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio.h"

static fluid_settings_t* settings = nullptr;
static fluid_synth_t* synth = nullptr;
static int tried = 0;  // loading has been started since the last release
static int found = 0;  // a soundfont was found to load
// Builds the synthesiser; joined before anything else touches it. Held by pointer so that a program that
// exits without releasing the sound kit does not end in std::thread's destructor.
static std::thread* loader = nullptr;
// FluidSynth renders in blocks of 64 samples and starts the events sent between two calls at its next
// block; the samples rendered so far, modulo 64, tell where in its block the synthesiser stands.
constexpr int kFluidBlock = 64;
static int blockPhase = 0;

static const char* const kSoundfonts[] = {
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/soundfonts/default.sf2",
};

static const char* findSoundfont() {
  const char* chosen = std::getenv("ZOA_SOUNDFONT");
  if (chosen != nullptr) {
    return (chosen[0] != '\0' && fluid_is_soundfont(chosen)) ? chosen : nullptr;
  }
  for (const char* path : kSoundfonts) {
    if (fluid_is_soundfont(path)) {
      return path;
    }
  }
  return nullptr;
}

// The synthesiser made on the loader thread; published under the music lock once it is complete.
static fluid_synth_t* synthBuilt(const char* path, const std::vector<MidiPreset>& presets,
                                 fluid_settings_t** settingsOut) {
  fluid_settings_t* s = new_fluid_settings();
  if (s == nullptr) {
    return nullptr;
  }
  fluid_settings_setnum(s, "synth.sample-rate", kAudioRate);
  fluid_settings_setnum(s, "synth.gain", 0.5);
  // Dry sound: no effect tails survive a stop, so a stopped tune is silent in the next buffer.
  fluid_settings_setint(s, "synth.reverb.active", 0);
  fluid_settings_setint(s, "synth.chorus.active", 0);
  // Only the instruments the tunes use are read (pinned below), so loading takes a fraction of a second
  // and little memory; an instrument no known tune uses is read when first chosen.
  fluid_settings_setint(s, "synth.dynamic-sample-loading", 1);
  fluid_settings_setint(s, "synth.threadsafe-api", 0);  // every call is made under the music lock
  fluid_synth_t* y = new_fluid_synth(s);
  int font = y != nullptr ? fluid_synth_sfload(y, path, 1) : FLUID_FAILED;
  if (font == FLUID_FAILED) {
    std::fprintf(stderr, "sound kit: the soundfont %s could not be loaded: music is silent\n", path);
    if (y != nullptr) {
      delete_fluid_synth(y);
    }
    delete_fluid_settings(s);
    return nullptr;
  }
  // Pinned samples are read now, on this thread, and stay: choosing the instrument in a tune (on the
  // audio thread) then finds them in memory instead of reading the disk.
  for (const MidiPreset& p : presets) {
    fluid_synth_pin_preset(y, font, p.bank, p.program);  // an instrument the font lacks: nothing to pin
  }
  *settingsOut = s;
  return y;
}

static void loadOnThread(std::string path, std::vector<MidiPreset> presets) {
  fluid_settings_t* s = nullptr;
  fluid_synth_t* y = synthBuilt(path.c_str(), presets, &s);
  if (y != nullptr) {
    audioMusicLock();
    settings = s;
    synth = y;
    blockPhase = 0;
    audioMusicUnlock();
  }
}

int midiSynthStartLoading(const MidiPreset* presets, int count) {
  if (tried) {
    return found;
  }
  tried = 1;
  // FluidSynth's own notices would clutter the terminal the program runs in; its errors still show.
  fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
  fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
  fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
  const char* path = findSoundfont();
  if (path == nullptr) {
    std::fprintf(stderr, "sound kit: no General MIDI soundfont found: music is silent\n");
    found = 0;
    return 0;
  }
  found = 1;
  std::vector<MidiPreset> list(presets, presets + (count > 0 ? count : 0));
  loader = new std::thread(loadOnThread, std::string(path), std::move(list));
  return 1;
}

int midiSynthLoad() {
  return midiSynthStartLoading(nullptr, 0);
}

void midiSynthWaitLoaded() {
  if (loader != nullptr) {
    loader->join();
    delete loader;
    loader = nullptr;
  }
}

void midiSynthRelease() {
  midiSynthWaitLoaded();
  audioMusicLock();
  fluid_synth_t* y = synth;
  fluid_settings_t* s = settings;
  synth = nullptr;
  settings = nullptr;
  tried = 0;
  found = 0;
  audioMusicUnlock();
  if (y != nullptr) {
    delete_fluid_synth(y);
  }
  if (s != nullptr) {
    delete_fluid_settings(s);
  }
}

int midiSynthReady() {
  return synth != nullptr ? 1 : 0;
}

void midiSynthEvent(uint8_t status, uint8_t data1, uint8_t data2) {
  if (synth == nullptr) {
    return;
  }
  int channel = status & 0x0F;
  switch (status & 0xF0) {
    case 0x80:
      fluid_synth_noteoff(synth, channel, data1);
      break;
    case 0x90:
      fluid_synth_noteon(synth, channel, data1, data2);  // velocity 0 is a note-off
      break;
    case 0xA0:
      fluid_synth_key_pressure(synth, channel, data1, data2);
      break;
    case 0xB0:
      fluid_synth_cc(synth, channel, data1, data2);
      break;
    case 0xC0:
      fluid_synth_program_change(synth, channel, data1);
      break;
    case 0xD0:
      fluid_synth_channel_pressure(synth, channel, data1);
      break;
    case 0xE0:
      fluid_synth_pitch_bend(synth, channel, data1 | (data2 << 7));
      break;
    default:
      break;
  }
}

void midiSynthNotesOff() {
  if (synth != nullptr) {
    fluid_synth_all_notes_off(synth, -1);
  }
}

// FluidSynth applies voice changes at its next rendering: one short block rendered and thrown away
// makes them take effect now, so nothing of the old voices comes out after a later continue.
static void flushVoices() {
  float scratch[kFluidBlock];
  fluid_synth_write_float(synth, kFluidBlock, scratch, 0, 1, scratch, 0, 1);
}

void midiSynthSoundsOff() {
  if (synth != nullptr) {
    fluid_synth_all_sounds_off(synth, -1);
    flushVoices();
  }
}

void midiSynthResetChannels() {
  if (synth != nullptr) {
    fluid_synth_system_reset(synth);
    flushVoices();
    // A new tune starts at the start of a block, so it renders the same samples every time.
    float scratch[kFluidBlock];
    int rest = (kFluidBlock - blockPhase) % kFluidBlock;
    fluid_synth_write_float(synth, rest, scratch, 0, 1, scratch, 0, 1);
    blockPhase = 0;
  }
}

void midiSynthRender(int32_t* mix, int frames) {
  if (synth == nullptr) {
    return;
  }
  constexpr int kChunk = 256;
  float left[kChunk];
  float right[kChunk];
  while (frames > 0) {
    int n = frames < kChunk ? frames : kChunk;
    fluid_synth_write_float(synth, n, left, 0, 1, right, 0, 1);
    blockPhase = (blockPhase + n) % kFluidBlock;
    for (int i = 0; i < n; i++) {
      float v = (left[i] + right[i]) * 16384.0f;  // the mean of the two sides, at 16-bit scale
      v = v > 32767.0f ? 32767.0f : (v < -32768.0f ? -32768.0f : v);
      mix[i] += static_cast<int32_t>(v);
    }
    mix += n;
    frames -= n;
  }
}
