// Inside the sound kit: how its parts (effect channel, sequencer) are installed in the mix and removed.
#pragma once

// Put the source into its slot of the mix, stopped (soundKitInit).
void soundKitEffectInstall();
void soundKitMusicInstall();
// Stop the source and take it out of the mix, releasing what it holds (soundKitClose).
void soundKitEffectRemove();
void soundKitMusicRemove();
// Begins loading the synthesiser on its loader thread, with the instruments of every tune (.MID element)
// of the open library read ahead (soundKitResetDigitised, when an output is there).
void soundKitMusicPrepare();
