// The program's entry: sound kit, resource library, the six effects, graphics, and the way back out.
#pragma once

#include <cstdint>

#include "platform/soundkit.h"
#include "sim/services.h"

// Result of resetting the digitised-sound device: above 0 when effects and music may be used; -1 when
// an effect could not be loaded.
extern int16_t soundStatus;
// The six effects, indexed by Effect (openEffect .. eatPlantEffect); null when not loaded.
extern SoundEffect* effectHandles[kEffectCount];
// The library element of each effect, in loading order.
extern const char* const effectElementNames[kEffectCount];

// Plays a loaded effect at volume 0..255 when soundStatus is above 0; otherwise does nothing.
// effectsOn is the caller's to test.
void playEffect(int effect, int volume);

// The whole program after the host options have been taken out of argv and the host chosen:
// start-up, the main screen, shutdown. Returns the exit status: 0 after Quit; 1 when the program could not
// start (no resource library, or the main screen's fatal start-up message); 2 when the host cannot open.
int runZoatrix(int argc, char** argv, const struct HostOptions& options);
