// The PC speaker: a square wave at the frequency set, until switched off. Mixed into the host's audio stream.
#pragma once

void speakerSound(int hz);  // starts (or retunes) the tone; the wave's phase restarts when the frequency changes
void speakerOff();
