// One zoalab run: start-up as zoatrix NAME does, Begin, the ticks, the CSV rows, state dumps, save and plot.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "tools/zoalab/lab_options.h"

// Start-up, load, seed and Begin for options (name, seed, explosions), as runLab does before its first row.
// Returns 0 with the simulation begun (the caller runs it and calls releasePool), or 1 after the message
// when it could not be loaded or begun (the pool is released).
int beginLabRun(const LabOptions& options, uint32_t clockTicks);

// Start-up as beginLabRun does, then the world of the world file at path in place of a Begin. Returns 0 with
// the world in place and its attachment (the caller runs it and calls releasePool), or -1 with the reason in
// why (the pool is released).
int resumeLabWorld(const char* path, std::string* attachment, char* why, int whySize);

// Runs the laboratory with options, writing CSV and dumps to out and messages to standard error. clockTicks
// is the BIOS tick count used when the simulation's Random setting is on. Returns the exit status: 0 on
// success, 1 when the simulation could not be loaded, begun, saved or plotted.
int runLab(const LabOptions& options, uint32_t clockTicks, std::FILE* out);
