// Scripted input for both hosts: parsing script files and acting on their lines as host time passes.
//
//   wait MS             let MS milliseconds pass before the next line
//   move X Y            the pointer moves to (X, Y)
//   down left|right     a button goes down;  up left|right: it comes up
//   click X Y [left|right]  move, press, hold 50 ms, release (when the pointer moved, the press comes 20 ms
//                       after the move, so the program has seen the pointer where the click lands)
//   key NAME            one keystroke (a character, or Enter, Esc, Space, Backspace, Tab, Delete, Insert,
//                       Home, End, Up, Down, Left, Right, PgUp, PgDn, F1..F10)
//   text STRING         one keystroke per character of the rest of the line
//   shot FILE.png       writes what the user sees (shown page and pointer) as a PNG
//   close               a close request, as from the window's close button
//   # comment           blank lines and comments are skipped
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "persist/regular_file.h"
#include "platform/host_internal.h"

namespace {

enum ScriptOp { kWait, kMove, kDown, kUp, kClick, kKey, kText, kShot, kClose };

struct ScriptLine {
  ScriptOp op;
  int a, b, c;       // wait: a ms; move/click: a x, b y, c button; down/up: a button; key: a ascii, b scan
  std::string text;  // text: the characters; shot: the file
  int lineNo;
};

struct ScriptState {
  std::vector<ScriptLine> lines;
  std::string source;
  size_t next;
  uint64_t dueAt;      // host time at which the next line may act
  int pressPending;    // a click's button not yet down (the pointer has just moved): 0 none, 1 left, 2 right
  int releasePending;  // a click's button still held: 0 none, 1 left, 2 right
  int active;
};

ScriptState script;

constexpr uint64_t kClickHoldMicros = 50000;
constexpr uint64_t kClickApproachMicros = 20000;  // a click that moves the pointer presses this much later

}  // namespace

// Parses an integer word; returns 0 and the value, or -1.
static int parseInt(const std::string& word, int* value) {
  if (word.empty()) {
    return -1;
  }
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(word.c_str(), &end, 10);
  if (*end != 0 || errno != 0 || v < -1000000 || v > 100000000) {
    return -1;
  }
  *value = static_cast<int>(v);
  return 0;
}

static int parseButton(const std::string& word, int* button) {
  if (word == "left") {
    *button = 0;
    return 0;
  }
  if (word == "right") {
    *button = 1;
    return 0;
  }
  return -1;
}

static std::vector<std::string> splitWords(const std::string& s) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) {
      i++;
    }
    size_t start = i;
    while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i]))) {
      i++;
    }
    if (i > start) {
      words.push_back(s.substr(start, i - start));
    }
  }
  return words;
}

// Parses one line (without its line end); returns 0 (with *skip set for blank lines and comments) or -1
// with a message in err.
static int parseLine(const std::string& raw, ScriptLine* line, int* skip, std::string* err) {
  *skip = 0;
  size_t first = raw.find_first_not_of(" \t");
  if (first == std::string::npos || raw[first] == '#') {
    *skip = 1;
    return 0;
  }
  std::string s = raw.substr(first);
  std::vector<std::string> w = splitWords(s);
  if (w.empty()) {
    *skip = 1;  // only white space (a form feed, a vertical tab, a stray CR): a blank line
    return 0;
  }
  const std::string& cmd = w[0];
  line->a = line->b = line->c = 0;
  if (cmd == "wait") {
    line->op = kWait;
    if (w.size() != 2 || parseInt(w[1], &line->a) != 0 || line->a < 0) {
      *err = "wait needs a number of milliseconds";
      return -1;
    }
  } else if (cmd == "move") {
    line->op = kMove;
    if (w.size() != 3 || parseInt(w[1], &line->a) != 0 || parseInt(w[2], &line->b) != 0) {
      *err = "move needs X and Y";
      return -1;
    }
  } else if (cmd == "down" || cmd == "up") {
    line->op = cmd == "down" ? kDown : kUp;
    if (w.size() != 2 || parseButton(w[1], &line->a) != 0) {
      *err = cmd + " needs left or right";
      return -1;
    }
  } else if (cmd == "click") {
    line->op = kClick;
    if (w.size() < 3 || w.size() > 4 || parseInt(w[1], &line->a) != 0 || parseInt(w[2], &line->b) != 0 ||
        (w.size() == 4 && parseButton(w[3], &line->c) != 0)) {
      *err = "click needs X Y and optionally left or right";
      return -1;
    }
  } else if (cmd == "key") {
    line->op = kKey;
    uint8_t ascii = 0;
    uint8_t scan = 0;
    if (w.size() != 2 || machineKeyByName(w[1].c_str(), &ascii, &scan) != 0) {
      *err =
          "key needs a character or a key name (Enter, Esc, Space, Backspace, Tab, Delete, Insert, Home, "
          "End, Up, Down, Left, Right, PgUp, PgDn, F1..F10)";
      if (w.size() == 2) {
        *err = "unknown key " + w[1];
      }
      return -1;
    }
    line->a = ascii;
    line->b = scan;
  } else if (cmd == "text" || cmd == "shot") {
    line->op = cmd == "text" ? kText : kShot;
    size_t at = s.find_first_of(" \t");
    std::string rest = at == std::string::npos ? "" : s.substr(at + 1);
    if (line->op == kShot) {
      size_t a = rest.find_first_not_of(" \t");
      size_t b = rest.find_last_not_of(" \t");
      rest = a == std::string::npos ? "" : rest.substr(a, b - a + 1);
    }
    if (rest.empty()) {
      *err = line->op == kText ? "text needs the characters to type" : "shot needs a file name";
      return -1;
    }
    line->text = rest;
  } else if (cmd == "close") {
    line->op = kClose;
    if (w.size() != 1) {
      *err = "close takes nothing after it";
      return -1;
    }
  } else {
    *err = "unknown command " + cmd;
    return -1;
  }
  return 0;
}

int scriptLoadText(const char* text, const char* source) {
  scriptUnload();
  std::vector<ScriptLine> lines;
  std::string all = text != nullptr ? text : "";
  size_t pos = 0;
  int lineNo = 0;
  while (pos < all.size()) {
    size_t end = all.find('\n', pos);
    std::string raw = all.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    pos = end == std::string::npos ? all.size() : end + 1;
    lineNo++;
    if (!raw.empty() && raw.back() == '\r') {
      raw.pop_back();
    }
    ScriptLine line;
    int skip = 0;
    std::string err;
    if (parseLine(raw, &line, &skip, &err) != 0) {
      std::fprintf(stderr, "script %s, line %d: %s\n", source, lineNo, err.c_str());
      return -1;
    }
    if (!skip) {
      line.lineNo = lineNo;
      lines.push_back(line);
    }
  }
  script.lines = std::move(lines);
  script.source = source;
  script.next = 0;
  script.dueAt = 0;
  script.pressPending = 0;
  script.releasePending = 0;
  script.active = 1;
  return 0;
}

int scriptLoad(const char* path) {
  const char* why = nullptr;
  FILE* f = openRegularFile(path, &why);  // a FIFO would block the start for ever
  if (f == nullptr) {
    std::fprintf(stderr, "can't open script %s: %s\n", path, why);
    return -1;
  }
  std::string text;
  char chunk[4096];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
    text.append(chunk, n);
  }
  int failed = std::ferror(f);
  std::fclose(f);
  if (failed || text.find('\0') != std::string::npos) {
    std::fprintf(stderr, "can't read script %s\n", path);
    return -1;
  }
  return scriptLoadText(text.c_str(), path);
}

int scriptActive() {
  return script.active;
}

void scriptUnload() {
  script.lines.clear();
  script.active = 0;
  script.next = 0;
  script.pressPending = 0;
  script.releasePending = 0;
}

uint64_t scriptNextDue() {
  if (!script.active) {
    return UINT64_MAX;
  }
  return script.dueAt;
}

// Writes the shot of a line; 0, or -1 after a message.
static int takeShot(const ScriptLine& line, uint64_t now) {
  std::vector<uint32_t> frame(static_cast<size_t>(kScreenWidth) * kScreenHeight);
  composeFrame(frame.data(), now);
  int width = 0;
  int height = 0;
  composedFrameSize(&width, &height);
  if (writeFramePngSized(line.text.c_str(), frame.data(), width, height) != 0) {
    std::fprintf(stderr, "script %s, line %d: the shot was not written\n", script.source.c_str(),
                 line.lineNo);
    return -1;
  }
  return 0;
}

int scriptAdvance(uint64_t now) {
  if (!script.active) {
    return 0;
  }
  for (;;) {
    if (now < script.dueAt) {
      return 0;
    }
    if (script.pressPending != 0) {
      // As a hand's click: the pointer arrives, stays a moment while the program sees it there, then the
      // button goes down.
      machineMouseButton(script.pressPending - 1, 1);
      script.releasePending = script.pressPending;
      script.pressPending = 0;
      script.dueAt = now + kClickHoldMicros;
      continue;
    }
    if (script.releasePending != 0) {
      machineMouseButton(script.releasePending - 1, 0);
      script.releasePending = 0;
    }
    if (script.next >= script.lines.size()) {
      return 1;
    }
    const ScriptLine& line = script.lines[script.next++];
    switch (line.op) {
      case kWait:
        script.dueAt = now + static_cast<uint64_t>(line.a) * 1000;
        break;
      case kMove:
        machineMouseMove(line.a, line.b);
        break;
      case kDown:
        machineMouseButton(line.a, 1);
        break;
      case kUp:
        machineMouseButton(line.a, 0);
        break;
      case kClick: {
        const int fromX = gMachine.mouseX;
        const int fromY = gMachine.mouseY;
        machineMouseMove(line.a, line.b);
        if (gMachine.mouseX != fromX || gMachine.mouseY != fromY) {
          script.pressPending = line.c + 1;
          script.dueAt = now + kClickApproachMicros;
          break;
        }
        machineMouseButton(line.c, 1);
        script.releasePending = line.c + 1;
        script.dueAt = now + kClickHoldMicros;
        break;
      }
      case kKey:
        machineKeyPush(static_cast<uint8_t>(line.a), static_cast<uint8_t>(line.b));
        break;
      case kText:
        for (unsigned char ch : line.text) {
          machineKeyPush(ch, 0);
        }
        break;
      case kShot:
        if (takeShot(line, now) != 0) {
          return -1;
        }
        break;
      case kClose:
        if (!hostCloseRequest()) {
          hostEndProgram(0);  // a program that does not ask ends, as the window's close button ends it
        }
        break;
    }
  }
}
