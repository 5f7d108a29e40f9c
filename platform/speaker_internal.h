// Inside the platform layer: the speaker as an audio source, and the BIOS bell.
#pragma once

// Installs the speaker's source in the mixer (hostOpen does it) and silences it.
void speakerInstall();
// The short beep the BIOS gave when the keyboard buffer was full (only while the program's tone is off).
void speakerBell();
