// The headless machine of the widget tests, and helpers to read pages and make resource libraries.
#include "widget_fixture.h"

#include <cstring>

#include "platform/keyboard.h"
#include "platform/rsclib.h"
#include "widgets/sprite.h"
#include "widgets/textfield.h"

// One letter for each of the 16 colours, indexed by colour number; the 17th byte holds the
// string's terminating null.
const char kColourLetters[17] = "Kbgcrmy.DBGCRMYW";

void WidgetTest::SetUp() {
  HostOptions options;
  options.headless = true;
  // If hostOpen fails, ASSERT_EQ returns from SetUp at once, so the mouse and screen are never set
  // up.
  ASSERT_EQ(hostOpen(options), 0);
  // Each test starts with the platform mouse driver and a fresh Mouse, even if an earlier test
  // replaced either.
  mouseDriverServices = platformMouseDriver;
  mouse = Mouse();
  graphicsScreen.open();
  // Each test starts the caret blink and the sprite steps afresh, as a new run would.
  resetCaretBlink();
  resetSpritePacing();
}

void WidgetTest::TearDown() {
  // Any input script is unloaded before the host closes, and the platform mouse driver is put back
  // for the next test.
  scriptUnload();
  mouseDriverServices = platformMouseDriver;
  hostClose();
}

// Pages are row-major with a stride of kScreenWidth, so pixel (3, 2) is byte 2 * kScreenWidth + 3.
int pixelAt(int x, int y, int page) { return gfxPagePixels(page)[y * kScreenWidth + x]; }

std::vector<std::string> pictureOf(int left, int top, int right, int bottom, int page) {
  std::vector<std::string> rows;
  for (int y = top; y <= bottom; ++y) {
    std::string row;
    for (int x = left; x <= right; ++x) {
      // Masking with 15 keeps the index inside the 16 letters whatever the byte holds.
      row += kColourLetters[pixelAt(x, y, page) & 15];
    }
    rows.push_back(row);
  }
  return rows;
}

void paintPattern() {
  uint8_t* pixels = gfxPagePixels(gfxActivePage());
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      // The colour steps every 3 columns and every 2 rows, so (7, 5) gets (2 + 2) % 16 = 4, and
      // all 16 colours recur across the page.
      pixels[y * kScreenWidth + x] = static_cast<uint8_t>((x / 3 + y / 2) % 16);
    }
  }
}

std::vector<uint8_t> copyPage(int page) {
  const uint8_t* pixels = gfxPagePixels(page);
  return std::vector<uint8_t>(pixels, pixels + kScreenWidth * kScreenHeight);
}

void moveMouse(int x, int y) { machineMouseMove(x, y); }
void pressLeft(int down) { machineMouseButton(0, down); }
void pressRight(int down) { machineMouseButton(1, down); }
void pushKey(int ascii) { machineKeyPush(static_cast<uint8_t>(ascii), 0); }
void pushExtendedKey(int scan) { machineKeyPush(0, static_cast<uint8_t>(scan)); }

void runScript(const std::string& lines) {
  // The long trailing wait keeps the script from ending while the test still reads input.
  const std::string text = lines + "\nwait 600000\n";
  ASSERT_EQ(scriptLoadText(text.c_str(), "widget test"), 0);
}

int openTestLibrary(const std::string& name, const std::vector<TestElement>& elements) {
  // One file per test, so that tests running side by side never share one.
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  // Inside a test the path becomes, for example,
  // "SpriteTest.PingPongShowsFramesBackAndForth.sprite_test.rsc"; outside one it is just the name.
  const std::string path =
      test != nullptr ? std::string(test->test_suite_name()) + "." + test->name() + "." + name : name;
  std::vector<RscElement> entries;
  for (const TestElement& e : elements) {
    entries.push_back({e.name.c_str(), e.bytes.data(), e.bytes.size()});
  }
  if (rscWriteLibrary(path.c_str(), entries.data(), static_cast<int>(entries.size())) != 0) {
    return -1;
  }
  // When the write succeeds, rscOpenLibrary's own result is returned unchanged.
  return rscOpenLibrary(path.c_str());
}

std::vector<uint8_t> makeImage(int w, int h, int (*colourAt)(int i, int j)) {
  const int rowBytes = (w + 7) / 8;
  // The header holds w - 1 and h - 1 as little-endian 16-bit values; a 32 x 32 image begins 31, 0,
  // 31, 0 and totals 4 + 32 * 4 * 4 + 2 = 518 bytes.
  std::vector<uint8_t> image = {static_cast<uint8_t>((w - 1) & 0xFF), static_cast<uint8_t>((w - 1) >> 8),
                                static_cast<uint8_t>((h - 1) & 0xFF), static_cast<uint8_t>((h - 1) >> 8)};
  for (int j = 0; j < h; ++j) {
    for (int plane = 0; plane < 4; ++plane) {
      for (int b = 0; b < rowBytes; ++b) {
        uint8_t bits = 0;
        for (int k = 0; k < 8; ++k) {
          const int i = b * 8 + k;
          // Each row stores plane 0 to plane 3 in turn, with the leftmost pixel in bit 0x80;
          // colour 3 sets bits in planes 0 and 1 only.
          if (i < w && ((colourAt(i, j) >> plane) & 1)) {
            bits |= static_cast<uint8_t>(0x80 >> k);
          }
        }
        image.push_back(bits);
      }
    }
  }
  image.push_back(0);
  image.push_back(0);
  return image;
}

std::vector<uint8_t> makeIcn(int lastFrameIndex, const std::vector<std::vector<uint8_t>>& frames) {
  // The last frame index is a little-endian 16-bit value, followed by the frames back to back with
  // no separators.
  std::vector<uint8_t> element = {static_cast<uint8_t>(lastFrameIndex & 0xFF),
                                  static_cast<uint8_t>((lastFrameIndex >> 8) & 0xFF)};
  for (const auto& f : frames) {
    element.insert(element.end(), f.begin(), f.end());
  }
  return element;
}
