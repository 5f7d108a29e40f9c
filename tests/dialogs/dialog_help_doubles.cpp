// The main screen's objects as the help panels and the lab notes see them, without the main screen.
#include "dialogs/main_screen_links.h"

int demoMode = 0;
MenuTitle menuTitles[5];
Button alleleButtons[16];
AnimatedSprite blorbSprite;
AnimatedSprite quillaSprite;
