// zoamonkey: writes a headless input script of random moves, clicks, held buttons, keys and text from a seed,
// aimed at the menu bar and the buttons of the screens and dialogs, and ending with the way out of the
// program.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The script must be the same for a seed on every machine: a generator of our own, not the library's.
uint64_t state = 0;

uint32_t draw() {
  state = state * 6364136223846793005ull + 1442695040888963407ull;
  return static_cast<uint32_t>(state >> 33);
}

int between(int low, int high) {  // low..high inclusive
  return low + static_cast<int>(draw() % static_cast<uint32_t>(high - low + 1));
}

int chance(int percent) {
  return between(0, 99) < percent;
}

uint64_t elapsedMs = 0;
int lastKeyWasEscape = 0;

void wait(int ms) {
  std::printf("wait %d\n", ms);
  elapsedMs += static_cast<uint64_t>(ms);
}

void move(int x, int y) {
  std::printf("move %d %d\n", x, y);
}

void click(int x, int y, const char* button) {
  std::printf("click %d %d %s\n", x, y, button);
  elapsedMs += 50;
}

// One keystroke. Escape then "y" on the main screen quits, so while the monkey plays a "y" never follows
// an Escape directly: the way out comes only at the end.
void key(const char* name) {
  if (lastKeyWasEscape && (std::strcmp(name, "y") == 0 || std::strcmp(name, "Y") == 0)) {
    name = "n";
  }
  std::printf("key %s\n", name);
  lastKeyWasEscape = std::strcmp(name, "Esc") == 0;
}

// A rectangle of the screen with a weight: where a click is likely to do something.
struct Target {
  int x0, y0, x1, y1;
  int weight;
};

// Menu titles (x of the title, number of items) as the main screen builds them.
struct Menu {
  int x;
  int width;
  int items;
};
const Menu kMenus[] = {{16, 40, 5}, {80, 48, 2}, {154, 40, 2}, {218, 32, 3}, {272, 40, 3}};
constexpr int kMenuTop = 11;
constexpr int kMenuRow = 15;

// Buttons and live areas of the main screen and of every dialog, help page and message (text buttons are
// 8 pixels a character plus 10 wide and 20 high; icon buttons 24 x 24).
const Target kTargets[] = {
    // main screen: species buttons, status bar, name area, logo strip
    {563, 29, 635, 49, 6},
    {563, 56, 635, 76, 6},
    {0, 340, 416, 349, 1},
    {417, 0, 551, 11, 1},
    {422, 340, 551, 349, 1},
    // control panels: value boxes and choice buttons, the up and down arrows of every row, DONE
    {240, 75, 330, 95, 3},
    {240, 105, 330, 125, 3},
    {240, 135, 330, 155, 3},
    {240, 165, 330, 185, 3},
    {240, 195, 330, 215, 3},
    {320, 73, 344, 97, 3},
    {320, 103, 344, 127, 3},
    {320, 133, 344, 157, 3},
    {295, 73, 319, 97, 3},
    {295, 103, 319, 127, 3},
    {295, 133, 319, 157, 3},
    {180, 150, 260, 330, 4},
    // file dialog: LOAD/SAVE, CANCEL, the list arrows, the list, the name field
    {95, 245, 151, 265, 4},
    {165, 280, 229, 300, 4},
    {200, 245, 224, 269, 2},
    {175, 245, 199, 269, 2},
    {95, 130, 225, 235, 4},
    {130, 110, 230, 130, 2},
    // help panels and allele browser
    {370, 300, 450, 320, 3},
    {340, 235, 560, 285, 1},
    // lab notes: EDIT, DONE, the lines
    {150, 295, 230, 315, 3},
    {350, 295, 430, 315, 3},
    {50, 60, 530, 280, 2},
    // plant popup and colours: DONE, the colour swatches
    {300, 155, 356, 175, 3},
    {245, 278, 325, 298, 3},
    {30, 60, 530, 270, 2},
    // species editor and Chromoscan: rename, UNDO, DONE, SAVE SPECIES, LOAD, active, arrows, genes, values
    {345, 37, 401, 57, 3},
    {170, 298, 252, 318, 3},
    {290, 298, 388, 318, 4},
    {470, 235, 592, 255, 3},
    {470, 190, 526, 210, 3},
    {40, 298, 140, 318, 3},
    {540, 190, 589, 214, 3},
    {120, 155, 195, 230, 5},
    {430, 15, 630, 270, 3},
    {265, 47, 340, 60, 2},
    // messages and the introduction's pages: YES, NO!, CONTINUE on a band of heights
    {200, 130, 420, 340, 5},
};

const char* const kSpecialKeys[] = {"Enter", "Esc", "Space", "Backspace", "Tab",  "Delete", "Insert",
                                    "Home",  "End", "Up",    "Down",      "Left", "Right",  "PgUp",
                                    "PgDn",  "F1",  "F2",    "F3",        "F4",   "F5",     "F6",
                                    "F7",    "F8",  "F9",    "F10",       "m",    "s",      "n"};

void pointInside(const Target& t, int* x, int* y) {
  *x = between(t.x0, t.x1);
  *y = between(t.y0, t.y1);
}

const Target& pickTarget() {
  int total = 0;
  for (const Target& t : kTargets) {
    total += t.weight;
  }
  int r = between(0, total - 1);
  for (const Target& t : kTargets) {
    if (r < t.weight) {
      return t;
    }
    r -= t.weight;
  }
  return kTargets[0];
}

const char* randomButton(int rightPercent) {
  return chance(rightPercent) ? "right" : "left";
}

// Press on a title, drag into its menu and release on an item (never File/Quit), or release elsewhere.
void menuAction() {
  const Menu& m = kMenus[between(0, 4)];
  move(between(m.x, m.x + m.width - 1), between(0, 10));
  std::printf("down left\n");
  wait(between(30, 400));
  int item = between(1, m.items);
  if (m.x == 16 && item == 5) {
    item = between(1, 4);
  }
  if (chance(90)) {
    move(between(m.x + 2, m.x + 80), kMenuTop + kMenuRow * (item - 1) + between(2, 12));
  } else {
    move(between(0, 639), between(0, 349));
  }
  wait(between(20, 300));
  std::printf("up left\n");
}

void targetClick() {
  int x = 0;
  int y = 0;
  pointInside(pickTarget(), &x, &y);
  click(x, y, randomButton(12));
}

// A button held down while the pointer wanders: spinner arrows repeat, menus track, the run stops.
void heldButton() {
  int x = 0;
  int y = 0;
  pointInside(pickTarget(), &x, &y);
  const char* button = randomButton(20);
  move(x, y);
  std::printf("down %s\n", button);
  int steps = between(0, 6);
  for (int i = 0; i < steps; i++) {
    wait(between(20, 600));
    move(x + between(-30, 30), y + between(-30, 30));
  }
  wait(between(50, 2500));
  std::printf("up %s\n", button);
}

void randomKey() {
  if (chance(45)) {
    key(kSpecialKeys[between(0, sizeof kSpecialKeys / sizeof kSpecialKeys[0] - 1)]);
  } else {
    char c[2] = {static_cast<char>(between(33, 126)), 0};
    key(c);
  }
}

void randomText() {
  int n = between(1, 14);
  std::string s;
  for (int i = 0; i < n; i++) {
    int c = chance(10) && i > 0 && i < n - 1 ? ' ' : between(33, 126);
    s += static_cast<char>(c);
  }
  if (lastKeyWasEscape && (s[0] == 'y' || s[0] == 'Y')) {
    s[0] = 'n';
  }
  std::printf("text %s\n", s.c_str());
  lastKeyWasEscape = 0;
}

// The buttons of the introduction's pages: YES and NO! on the question page, CONTINUE on the others, on
// the row below a page's text, whose height depends on its number of lines (the tops of those rows).
void introButton() {
  const int tops[] = {205, 280, 145, 160, 175, 190};
  const int xs[][2] = {{245, 335}, {245, 335}, {200, 250}, {330, 380}};
  const auto& x = xs[between(0, 3)];
  click(between(x[0], x[1]), tops[between(0, 5)] + between(2, 17), randomButton(5));
}

void zoatrixAction() {
  int r = between(0, 99);
  if (r < 10) {
    introButton();
  } else if (r < 22) {
    menuAction();
  } else if (r < 57) {
    targetClick();
  } else if (r < 65) {
    click(between(8, 551), between(14, 333), randomButton(25));  // the environment: inspector, plant popup
  } else if (r < 70) {
    click(between(0, 639), between(0, 349), randomButton(25));
  } else if (r < 75) {
    heldButton();
  } else if (r < 87) {
    randomKey();
  } else if (r < 93) {
    randomText();
  } else {
    move(between(0, 639), between(0, 349));
  }
  // Mostly quick hands; now and then a pause that lets a run, a demonstration or a mascot go on.
  wait(chance(8) ? between(1500, 9000) : between(20, 700));
}

// The way out from wherever the monkey left the program: Escape and "y" quit from the main screen; before
// each new try, a click on one of the closing buttons of the dialogs and pages. (No Enter or space: on the
// main screen they resume the run.)
void zoatrixWayOut() {
  const int closers[][2] = {{197, 290}, {339, 308}, {220, 250}, {410, 310}, {390, 305}, {328, 165},
                            {285, 288}, {290, 180}, {290, 230}, {290, 280}, {290, 320}, {220, 300}};
  // The picture at the end of the play shows that the program was still running then.
  std::printf("# the way out\nshot monkey-played.png\nup left\nup right\n");
  for (int round = 0; round < 3; round++) {
    for (const auto& c : closers) {
      key("Esc");
      wait(600);
      std::printf("key y\n");
      lastKeyWasEscape = 0;
      wait(900);
      click(c[0], c[1], "left");
      wait(700);
    }
  }
}

void reelshowAction() {
  int r = between(0, 99);
  if (r < 40) {
    move(between(0, 639), between(0, 349));
  } else if (r < 75) {
    click(between(0, 639), between(0, 349), randomButton(40));
  } else {
    const char* button = randomButton(40);
    std::printf("down %s\n", button);
    wait(between(50, 2000));
    std::printf("up %s\n", button);
  }
  wait(chance(10) ? between(1000, 6000) : between(10, 500));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || (std::strcmp(argv[1], "zoatrix") != 0 && std::strcmp(argv[1], "reelshow") != 0)) {
    std::fprintf(stderr,
                 "usage: zoamonkey zoatrix|reelshow SEED SECONDS\n"
                 "Writes to standard output a headless input script of random input for SECONDS of virtual\n"
                 "time, the same for the same seed, ending with the way out of the program.\n");
    return 2;
  }
  char* end = nullptr;
  unsigned long long seed = std::strtoull(argv[2], &end, 10);
  if (*end != 0) {
    std::fprintf(stderr, "zoamonkey: bad seed '%s'\n", argv[2]);
    return 2;
  }
  unsigned long long seconds = std::strtoull(argv[3], &end, 10);
  if (*end != 0) {
    std::fprintf(stderr, "zoamonkey: bad number of seconds '%s'\n", argv[3]);
    return 2;
  }
  state = seed * 2654435761ull + 1;
  draw();
  const int player = std::strcmp(argv[1], "reelshow") == 0;
  std::printf("# zoamonkey %s seed %llu, %llu s\n", argv[1], seed, seconds);
  // A key while the animation starts ends it after its first frame: one seed in ten tries that.
  if (player && chance(10)) {
    key("Space");
    wait(3000);
    return 0;
  }
  while (elapsedMs < seconds * 1000) {
    if (player) {
      reelshowAction();
    } else {
      zoatrixAction();
    }
  }
  if (player) {
    randomKey();  // any key ends the player; the wait lets it see the key before the script runs out
    wait(3000);
  } else {
    zoatrixWayOut();
  }
  return 0;
}
