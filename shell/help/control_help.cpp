// The control help box that the control panels leave on the screen beside their rows.
#include "dialogs/panel_text.h"
#include "shell/help.h"
#include "shell/help/help_panel.h"
#include "widgets/mouse.h"

void showControlHelp(int topic) {
  if (topic < 0 || topic >= kControlHelpCount || controlHelpTopics[topic].title == nullptr) {
    return;
  }
  const HelpText& box = controlHelpTopics[topic];
  mouse.hide();
  FramedPanel frame;
  Panel titleBox;
  drawBluePage(frame, titleBox, 375, 30, 170, 166, 395, 50, 130);
  shadowTextCenter(460, 65, box.title);
  drawHelpLines(box, 460, 95, 12);
  mouse.show();
  waitForNoButton();
}
