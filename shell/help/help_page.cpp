// A help page: the modal blue page of one topic, optionally with the mascot that was clicked beside it.
#include "dialogs/panel_text.h"
#include "platform/keyboard.h"
#include "shell/help.h"
#include "shell/help/help_panel.h"
#include "widgets/button.h"
#include "widgets/mouse.h"

namespace {

constexpr int kFirstMascotTopic = 12;
constexpr int kSecondMascotTopic = 13;

}  // namespace

void showHelpPage(int topic, int fromMascot) {
  if (topic < 0 || topic >= kHelpTopicCount || helpTopics[topic].title == nullptr) {
    return;
  }
  const HelpText& page = helpTopics[topic];
  const int n = page.lineCount;
  AnimatedSprite* walking = nullptr;
  if (fromMascot) {
    walking = topic == kSecondMascotTopic  ? &quillaSprite
              : topic == kFirstMascotTopic ? &blorbSprite
                                           : nullptr;
    redrawMainScreen(0);
    // The mascot stands inside the page, left of its DONE button.
    blorbSprite.moveTo(180, 15 * n + 90);
    quillaSprite.moveTo(180, 15 * n + 90);
  }

  mouse.hide();
  FramedPanel frame;
  Panel titleBox;
  drawBluePage(frame, titleBox, 110, 30, 360, 15 * n + 105, 200, 50, 180);
  shadowTextCenter(290, 65, page.title);
  drawHelpLines(page, 290, 95, 15);
  Button done;
  done.setUp(255, 15 * n + 100, "  DONE  ", 0);
  done.drawRaised();
  mouse.show();
  mouse.setShape(normalPointer);
  waitForNoButton();
  lastKey = 0;

  int closed = 0;
  while (!closed) {
    if (walking != nullptr) {
      walking->pingPongStep(2);
    }
    if (keyWaiting()) {
      const int key = keyRead();
      if (key == 27 || key == 13) {
        closed = 1;
      }
      flushKeyboard();
    }
    if (mouse.leftButtonDown()) {
      if (done.containsPointer()) {
        done.drawPressed();
        while (mouse.leftButtonDown()) {
        }
        done.drawRaised();
      }
      closed = 1;
      // On a menu title the button stays down for the main screen, which opens that menu at once.
      if (!pointerOnMenuOpeningTitle()) {
        waitForNoButton();
      }
    } else if (mouse.rightButtonDown()) {
      waitForNoButton();
      closed = 1;
    }
  }

  redrawMainScreen(0);
  if (fromMascot) {
    blorbSprite.park();
    quillaSprite.park();
  }
}
