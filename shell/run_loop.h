// The run loop of the main screen: Begin and Resume, one drawn frame per tick on the two display pages.
#pragma once

// begin 1: Begin (always starts over); 0: Resume (starts over only while time is 0). Runs until a stop
// key, a mouse click or Auto-Stop; returns 0 (also when the population could not be placed).
int runSimulation(int begin);
