// Stand-ins for what the control panels and the colours dialog use of the main screen, recording calls.
#pragma once

#include <cstdint>
#include <vector>

extern std::vector<int> helpTopicsShown;  // showControlHelp's topics since the last reset
extern std::vector<int> redrawsAsked;     // redrawMainScreen's arguments since the last reset
extern int speciesButtonDraws;            // drawSpeciesButtons calls since the last reset
extern int16_t soundStatus;               // the sound device's status the panels see
extern int demoMode;                      // the demo mode the panels see
// Sound device absent, demo mode off, nothing recorded, the two species buttons set up as the main
// screen sets them (captions "  SPEC0 " and "  SPEC1 " at (563, 29) and (563, 56)), all of them handed to the
// dialogs as the main screen hands its own.
void resetPanelDoubles();
