// The small help panels of the large dialogs: the species editor's topics, the allele browser and the
// file help. Each is drawn over whatever is on the screen and is not erased when it returns.
#pragma once

// Topics of showHelpPanel, as the species editor and the Chromoscan use them.
enum HelpPanelTopic {
  speciesEditorHelp = 0,
  metabolismHelp = 1,
  spawnThresholdHelp = 2,
  speciesFilesHelp = 3,
  nameHelp = 4,
  chromoscanHelp = 5,
  energyLevelHelp = 6,
  directionHelp = 7,
  HELP_PANEL_TOPIC_COUNT = 8
};

constexpr int kHelpPanelLineLimit = 10;
constexpr int kAlleleDescriptionLines = 4;

// One topic: title, number of lines, the panel's top-left corner, the lines.
struct HelpPanelText {
  const char* title;
  int lineCount;
  int x;
  int y;
  const char* lines[kHelpPanelLineLimit];
};
extern const HelpPanelText helpPanelTopics[HELP_PANEL_TOPIC_COUNT];
// The allele browser's introduction ("Action Genes", 10 lines) and the four lines of each allele.
extern const HelpPanelText alleleBrowserIntroduction;
extern const char* const alleleDescriptions[16][kAlleleDescriptionLines];
// The file help by the file dialog's mode: 0 "Loading Files", 1 "Saving Files".
extern const HelpPanelText fileHelpTopics[2];

// Draws the panel of topic 0..7, waits until it is dismissed (DONE, any left or right click, Esc or Enter)
// and both mouse buttons are up, and returns. Other topics do nothing.
void showHelpPanel(int topic);
// The allele browser: the "Action Genes" text and an allele button that steps through the sixteen alleles
// (left click forward, right click back). Runs until DONE, Esc or Enter.
void showAlleleBrowser();
// Draws the file help of mode 0 (loading) or 1 (saving) beside the file dialog and returns as soon as no
// mouse button is down; the panel stays on the screen.
void showFileHelp(int mode);
