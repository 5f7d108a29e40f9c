// The SDL host's audio device: one output stream fed from the shared mix.
#include "platform/sdl_audio.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "platform/audio.h"

namespace {

SDL_AudioDeviceID sDevice = 0;
int sSubsystemUp = 0;

// Runs on SDL's audio thread; audioMix takes the audio lock around the sources.
void fillFromMix(void* /*user*/, Uint8* stream, int bytes) {
  audioMix(reinterpret_cast<int16_t*>(stream), bytes / static_cast<int>(sizeof(int16_t)));
}

// The sound libraries under SDL (alsa-lib above all) write every failure to find a card straight to
// standard error: eight lines on the terminal of a machine without a sound card. While the device is
// looked for, standard error goes nowhere; the host says in one line when there is no sound.
int quietStandardError() {
  std::fflush(stderr);
  int saved = dup(2);
  int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (saved < 0 || null < 0) {
    if (saved >= 0) {
      close(saved);
    }
    if (null >= 0) {
      close(null);
    }
    return -1;
  }
  dup2(null, 2);
  close(null);
  return saved;
}

void restoreStandardError(int saved) {
  if (saved < 0) {
    return;
  }
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
}

int openDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    return 0;  // no audio system: the program runs silent
  }
  sSubsystemUp = 1;
  SDL_AudioSpec want;
  SDL_zero(want);
  want.freq = kAudioRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 1024;  // about 23 ms: beeps start and stop close enough, and the thread wakes seldom
  want.callback = fillFromMix;
  SDL_AudioSpec have;
  sDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (sDevice == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sSubsystemUp = 0;
    return 0;
  }
  return 1;
}

}  // namespace

int sdlAudioOpen(const char* programName) {
  if (sDevice != 0) {
    return 1;
  }
  int saved = quietStandardError();
  int opened = openDevice();
  restoreStandardError(saved);
  if (!opened) {
    std::fprintf(stderr, "%s: no sound device; running without sound\n", programName);
    return 0;
  }
  SDL_PauseAudioDevice(sDevice, 0);
  return 1;
}

void sdlAudioClose() {
  if (sDevice != 0) {
    SDL_CloseAudioDevice(sDevice);
    sDevice = 0;
  }
  if (sSubsystemUp) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sSubsystemUp = 0;
  }
}

int sdlAudioPresent() {
  return sDevice != 0 ? 1 : 0;
}
