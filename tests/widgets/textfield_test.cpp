// The text field: editing keys, the capacity and its beep, flags, set text, caret and blink.
#include <string>

#include "platform/audio.h"
#include "platform/keyboard.h"
#include "widget_fixture.h"
#include "widgets/textfield.h"

namespace {

constexpr int kX = 100;
constexpr int kY = 100;

// Keys in a short notation: '<' Left, '>' Right, '^' Home, '$' End, '#' Delete, '~' Backspace,
// 'U' Up, 'V' Down, '\r' Enter, '\x1b' Escape; anything else as typed.
void pushKeys(const std::string& keys) {
  for (char c : keys) {
    switch (c) {
      case '<': pushExtendedKey(75); break;
      case '>': pushExtendedKey(77); break;
      case '^': pushExtendedKey(71); break;
      case '$': pushExtendedKey(79); break;
      case '#': pushExtendedKey(83); break;
      case 'U': pushExtendedKey(72); break;
      case 'V': pushExtendedKey(80); break;
      case '~': pushKey(8); break;
      default: pushKey(static_cast<unsigned char>(c)); break;
    }
  }
}

// Polls the field until every key has been taken (no more than 15 at a time fit the buffer).
void typeInto(TextField& field, const std::string& keys) {
  for (size_t at = 0; at < keys.size(); at += 10) {
    pushKeys(keys.substr(at, 10));
    while (keyWaiting()) {
      field.poll();
    }
  }
}

// Counts the error beeps heard while fn runs: each is 100 ms at 440 Hz then 100 ms at 880 Hz.
template <typename Fn>
int beepsDuring(Fn fn) {
  audioCaptureClear();
  audioCaptureEnable(1);
  fn();
  audioCaptureEnable(0);
  const int16_t* samples = audioCaptureData();
  long sounding = 0;
  for (long i = 0; i < audioCaptureLength(); ++i) {
    sounding += samples[i] != 0 ? 1 : 0;
  }
  return static_cast<int>((sounding + kAudioRate / 10) / (kAudioRate / 5));
}

class TextFieldTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    resetCaretBlink();
    field.setUp(kX, kY, 8, 1);
    field.draw();
  }
  TextField field;
};

TEST_F(TextFieldTest, SetUpGivesAnEmptyGreyBoxWithBlackText) {
  EXPECT_EQ(field.width, 66);
  EXPECT_EQ(field.capacity(), 8);
  EXPECT_EQ(field.caretX, kX - 1);
  EXPECT_EQ(field.fresh, 1);
  EXPECT_EQ(field.caretShown, 1);
  // The box: (x - 2, y - 5)-(x + width + 2, y + 3).
  EXPECT_EQ(pixelAt(kX - 2, kY - 5), 7);
  EXPECT_EQ(pixelAt(kX + 68, kY + 3), 7);
  EXPECT_EQ(pixelAt(kX + 69, kY + 3), 0);
  EXPECT_EQ(pixelAt(kX - 2, kY + 4), 0);
}

TEST_F(TextFieldTest, EditingKeys) {
  struct Case {
    int upperCase;
    const char* keys;
    const char* text;
    int index;
    int caretX;  // relative to x
    int beeps;
    int eraseOnEmpty;
  };
  const Case cases[] = {
      {1, "abc", "ABC", 3, 23, 0, 0},
      {0, "aBc 1", "aBc 1", 5, 39, 0, 0},
      {1, "ab<<x", "XAB", 1, 7, 0, 0},
      {1, "abcd<<~", "ACD", 1, 7, 0, 0},
      {1, "abcd<<#", "ABD", 2, 15, 0, 0},
      {1, "abcd~", "ABC", 3, 23, 0, 0},
      {1, "abc^", "ABC", 0, -1, 0, 0},
      {1, "abc^$", "ABC", 3, 23, 0, 0},
      {1, "abc<<<<<", "ABC", 0, -1, 0, 0},
      {1, "abc>", "ABC", 3, 23, 0, 0},
      {1, "abc<>", "ABC", 3, 23, 0, 0},
      {1, "abcdefghi", "ABCDEFGH", 8, 63, 1, 0},
      {1, "abcdefgh<<z", "ABCDEFGH", 6, 47, 1, 0},
      {1, "abcdefgh^>>>>>>>>", "ABCDEFGH", 8, 63, 0, 0},
      {1, "ab^~", "AB", 0, -1, 1, 0},
      {1, "ab#", "AB", 2, 15, 1, 0},
      {1, "~", "", 0, -1, 1, 1},
      {1, "#", "", 0, -1, 1, 1},
      {1, "a~~", "", 0, -1, 1, 1},
      {1, "\t", "\t", 1, 7, 0, 0},
  };
  for (const Case& c : cases) {
    TextField f;
    f.setUp(kX, kY, 8, c.upperCase);
    f.draw();
    const int beeps = beepsDuring([&] { typeInto(f, c.keys); });
    EXPECT_STREQ(f.text, c.text) << c.keys;
    EXPECT_EQ(f.index(), c.index) << c.keys;
    EXPECT_EQ(f.caretX - kX, c.caretX) << c.keys;
    EXPECT_EQ(beeps, c.beeps) << c.keys;
    EXPECT_EQ(f.eraseOnEmpty, c.eraseOnEmpty) << c.keys;
  }
}

TEST_F(TextFieldTest, EditReturnsOnEachOfItsKeysWithItsFlag) {
  struct Case {
    const char* keys;
    uint16_t TextField::*flag;
  };
  const Case cases[] = {{"ab\r", &TextField::enterPressed},
                        {"ab\x1b", &TextField::escapePressed},
                        {"abU", &TextField::upPressed},
                        {"abV", &TextField::downPressed},
                        {"~", &TextField::eraseOnEmpty}};
  for (const Case& c : cases) {
    TextField f;
    f.setUp(kX, kY, 8, 0);
    pushKeys(c.keys);
    f.edit();
    EXPECT_EQ(f.*(c.flag), 1) << c.keys;
    const int raised = f.enterPressed + f.escapePressed + f.upPressed + f.downPressed + f.eraseOnEmpty;
    EXPECT_EQ(raised, 1) << c.keys;
    flushKeyboard();
  }
}

TEST_F(TextFieldTest, LeftClickEndsEditWithNoFlag) {
  runScript("text ab\nwait 100\ndown left\nwait 50\nup left");
  field.edit();
  EXPECT_STREQ(field.text, "AB");
  EXPECT_EQ(field.enterPressed + field.escapePressed + field.upPressed + field.downPressed + field.eraseOnEmpty,
            0);
}

TEST_F(TextFieldTest, EnterAndEscapeNeitherChangeNorRedrawTheText) {
  typeInto(field, "ab");
  // Mark an ink pixel of the text; a redraw would paint it black again.
  int inkX = -1;
  for (int x = kX; x < kX + 16 && inkX < 0; ++x) {
    if (pixelAt(x, kY) == 0) {
      inkX = x;
    }
  }
  ASSERT_GE(inkX, 0);
  gfxPutPixel(inkX, kY, 4);
  typeInto(field, "\r\x1b");
  EXPECT_STREQ(field.text, "AB");
  EXPECT_EQ(pixelAt(inkX, kY), 4);
  EXPECT_EQ(field.enterPressed, 1);
  EXPECT_EQ(field.escapePressed, 1);
  typeInto(field, ">");  // Right at the end moves nothing, but the text is drawn again
  EXPECT_EQ(pixelAt(inkX, kY), 0);
}

TEST_F(TextFieldTest, SetTextKeepsTheColumnUnlessTheTextIsShorter) {
  typeInto(field, "abcdef");
  field.setText("AB");
  EXPECT_EQ(field.index(), 2);
  EXPECT_EQ(field.caretX, kX + 15);
  field.setText("ABCDEFG");
  EXPECT_EQ(field.index(), 2);
  EXPECT_EQ(field.caretX, kX + 15);
  // Moved to another line, the field keeps its cursor and caret relative to its text.
  field.moveTo(kX + 40, kY + 15);
  EXPECT_EQ(field.index(), 2);
  EXPECT_EQ(field.caretX, kX + 55);
  EXPECT_EQ(field.y, kY + 15);
  // The buffer holds 81 characters: a longer text is cut there.
  field.setText(std::string(100, 'Q').c_str());
  EXPECT_EQ(field.length(), 81);
}

TEST_F(TextFieldTest, FieldWiderThanItsBufferStopsAtEightyOneCharacters) {
  TextField wide;
  wide.setUp(0, 200, 90, 0);
  wide.setText(std::string(80, 'w').c_str());
  const int beeps = beepsDuring([&] { typeInto(wide, "$xy"); });
  EXPECT_EQ(wide.length(), 81);
  EXPECT_EQ(beeps, 1);
}

TEST_F(TextFieldTest, CaretIsDrawnAfterTheLastCharacterAndBlinks) {
  typeInto(field, "ab");
  auto caretColumn = [&](int column) {
    std::string s;
    for (int y = kY - 6; y <= kY + 3; ++y) {
      s += kColourLetters[pixelAt(column, y)];
    }
    return s;
  };
  EXPECT_EQ(caretColumn(kX + 15), std::string(10, 'K'));
  EXPECT_EQ(pixelAt(kX + 7, kY - 6), 7);  // the earlier caret is gone
  // The caret changes every 5 ticks from the reference the first blink takes.
  resetCaretBlink();
  const uint32_t start = tickCount();
  field.poll();
  auto pollUntilChange = [&]() {
    const uint16_t was = field.caretShown;
    while (field.caretShown == was && tickCount() - start < 40) {
      field.poll();
    }
    return tickCount() - start;
  };
  EXPECT_EQ(pollUntilChange(), 5u);
  EXPECT_EQ(field.caretShown, 0);
  EXPECT_EQ(caretColumn(kX + 15).substr(0, 1), ".");
  EXPECT_EQ(pollUntilChange(), 10u);
  EXPECT_EQ(field.caretShown, 1);
  EXPECT_EQ(caretColumn(kX + 15), std::string(10, 'K'));
}

}  // namespace
