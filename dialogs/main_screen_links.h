// What the dialogs use of the main screen. The main screen (shell/) defines these; they are declared here
// so that the dialogs library, which the shell links, needs no header of the shell's own.
#pragma once

#include "widgets/button.h"
#include "widgets/menu.h"
#include "widgets/sprite.h"

extern int demoMode;                 // set by the introduction; turns on the once-per-run help
extern int lastKey;                  // the last key read by the idle loop or a dialog
extern MenuTitle menuTitles[5];      // the menu bar: a click on a title closes a dialog
extern Button alleleButtons[16];     // one icon button per allele
extern AnimatedSprite blorbSprite;   // the first mascot
extern AnimatedSprite quillaSprite;  // the second mascot
