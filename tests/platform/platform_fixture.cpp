// The headless machine the platform tests run on.
#include "tests/platform/platform_fixture.h"

#include <unistd.h>

#include "platform/audio.h"
#include "platform/headless_host.h"

// Each test starts on a fresh headless host, with limits set before hostOpen; the run-limit tests'
// messages show that the first argument limits virtual time in microseconds and the second limits
// input polls.
void PlatformTest::SetUp() {
  HostOptions options;
  options.headless = true;
  headlessSetLimits(0, 500000000ull);
  ASSERT_EQ(hostOpen(options), 0);
}

// Sound capture is switched off and emptied so that nothing one test captured is seen by the next.
void PlatformTest::TearDown() {
  hostClose();
  audioCaptureEnable(0);
  audioCaptureClear();
}

int countColour(int c) {
  return countColourIn(c, 0, 0, kScreenWidth - 1, kScreenHeight - 1);
}

// Both bounds are inclusive, and pixels are read through pixelAt, so the rectangle must lie on the
// screen and only the active page is counted.
int countColourIn(int c, int left, int top, int right, int bottom) {
  int n = 0;
  for (int y = top; y <= bottom; y++) {
    for (int x = left; x <= right; x++) {
      n += pixelAt(x, y) == c;
    }
  }
  return n;
}

// Rows are scanned from the top, so top is set once at the first matching row and bottom ends at
// the last; left and right take the minimum and maximum over all rows.
Box boxOf(int c) {
  Box b = {-1, -1, -1, -1};
  for (int y = 0; y < kScreenHeight; y++) {
    for (int x = 0; x < kScreenWidth; x++) {
      if (pixelAt(x, y) == c) {
        if (b.left < 0 || x < b.left) {
          b.left = x;
        }
        if (b.right < x) {
          b.right = x;
        }
        if (b.top < 0) {
          b.top = y;
        }
        b.bottom = y;
      }
    }
  }
  return b;
}

// Slashes in parameterised test names become underscores so the name stays one path component, and
// the process id keeps parallel runs from sharing files.
std::string tempPath(const std::string& name) {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string test = info->name();
  for (char& c : test) {
    if (c == '/') {
      c = '_';
    }
  }
  return ::testing::TempDir() + "zoa_" + std::to_string(getpid()) + "_" + test + "_" + name;
}
