// Worlds saved from the main screen: the key that saves the stopped world beside its simulation, the question
// that offers a saved world when its simulation is loaded, and zoatrix --resume FILE.
#pragma once

// The key of the idle loop that saves the world (while no run is going).
constexpr int kSaveWorldKey = 'w';

// Saves the world as it stands into NAME.ZOW in the working folder (NAME the simulation's name) and says so
// in the message box, or says why it could not.
void saveWorldKey();

// After a simulation was loaded: when the working folder holds NAME.ZOW, asks whether to resume that world
// at its time. Yes puts the saved world in place (stopped at its time; Run/Resume continues it) and returns
// 1; no, no world file, or a world file that cannot be read (the message says so) return 0. The caller
// redraws the screen.
int offerSavedWorld();

// zoatrix --resume FILE: the world of the world file at path in place, drawn stopped at its time. 0, or -1
// after the message (and the reason on standard error).
int resumeWorldFile(const char* path);
