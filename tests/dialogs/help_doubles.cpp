// The main screen's globals and redraw as the help panels see them, without the main screen.
#include "help_doubles.h"

#include "shell/help.h"

std::vector<int> redrawCalls;
int normalPointer = 4;
int lastKey = 0;
AnimatedSprite blorbSprite;
AnimatedSprite quillaSprite;

void redrawMainScreen(int full) {
  redrawCalls.push_back(full);
}

void resetMainScreenDoubles() {
  redrawCalls.clear();
  normalPointer = 4;
  lastKey = 0;
  blorbSprite.park();
  quillaSprite.park();
}
