// The five menus of the main screen's menu bar and what their items do.
#pragma once

enum MainMenu { kFileMenu = 0, kWorldMenu, kLifeMenu, kRunMenu, kHelpMenu };

// Sets up the five titles (black on white, white on black while open) and their pull-down lists.
void setUpMenus();
// Left button on a title: the menu drops, is tracked and closed, and its item runs. Every title is tested
// in turn with the pointer where it is then. Sets *quit for File/Quit.
void pollMenuTitles(int* quit);
// What item (1-based; 11 none) of menu does.
void runMenuCommand(int menu, int item, int* quit);
