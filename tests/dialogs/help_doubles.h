// Stand-ins for the main screen that the help panels call back into, recording what they were asked.
#pragma once

#include <vector>

// The arguments of every redrawMainScreen call since the last reset.
extern std::vector<int> redrawCalls;
void resetMainScreenDoubles();
