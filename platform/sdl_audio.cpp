// The SDL host's audio device: one output stream fed from the shared mix.
#include "platform/sdl_audio.h"

#include <SDL.h>

#include <cstdint>

#include "platform/audio.h"

namespace {

SDL_AudioDeviceID sDevice = 0;
int sSubsystemUp = 0;

// Runs on SDL's audio thread; audioMix takes the audio lock around the sources.
void fillFromMix(void* /*user*/, Uint8* stream, int bytes) {
  audioMix(reinterpret_cast<int16_t*>(stream), bytes / static_cast<int>(sizeof(int16_t)));
}

}  // namespace

int sdlAudioOpen() {
  if (sDevice != 0) {
    return 1;
  }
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
