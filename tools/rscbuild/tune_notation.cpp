// Compiling the note notation (described in tune_notation.h) into the events of a tune.
#include "tools/rscbuild/tune_notation.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

// A word of the notation with the source line it came from, kept so errors raised after repeat
// expansion still name the line.
struct Token {
  std::string text;
  int line;
};

struct DrumName {
  const char* name;
  int key;
};

// The General MIDI percussion keys the tunes use, by short names.
const DrumName kDrums[] = {
    {"kick", 36},    {"kick2", 35},  {"rim", 37},    {"snare", 38}, {"clap", 39},     {"snare2", 40},
    {"ltom", 41},    {"hat", 42},    {"mtom", 45},   {"phat", 44},  {"ohat", 46},     {"htom", 48},
    {"crash", 49},   {"ride", 51},   {"china", 52},  {"bell", 53},  {"tamb", 54},     {"splash", 55},
    {"cowbell", 56}, {"bongo", 60},  {"lbongo", 61}, {"conga", 63}, {"lconga", 64},   {"cabasa", 69},
    {"maracas", 70}, {"claves", 75}, {"wood", 76},   {"lwood", 77}, {"triangle", 81}, {"shaker", 82},
};

// An hour at the fastest tempo: far beyond any tune, and well inside the numbers used.
constexpr int kTuneMaxTicks = 300 * 60 * kTuneTicksPerQuarter;

std::string where(int line) {
  return "line " + std::to_string(line) + ": ";
}

// Accepts only plain decimal digits, at most six, so atoi cannot overflow and signs or spaces are
// refused; value is still set when it falls outside min..max and -1 is returned.
int readInt(const std::string& s, int min, int max, int& value) {
  if (s.empty() || s.size() > 6 || s.find_first_not_of("0123456789") != std::string::npos) {
    return -1;
  }
  value = std::atoi(s.c_str());
  return value >= min && value <= max ? 0 : -1;
}

// A length such as "q", "e.", "et" or "h+e" in ticks; -1 when the text is no length.
int parseLength(const std::string& s) {
  // Each '+'-separated part is one letter, optionally followed by '.' (one and a half times) or
  // 't' (two thirds). w, h, q, e, s halve from 384 ticks: q is 96, "q." 144, "et" 32, "h+e" 192 +
  // 48 = 240.
  int total = 0;
  size_t pos = 0;
  while (pos <= s.size()) {
    size_t end = s.find('+', pos);
    std::string part = s.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    // Moving pos past the end stops the loop after the last part; an empty part, as in "q+" or an
    // empty string, gives -1.
    pos = end == std::string::npos ? s.size() + 1 : end + 1;
    if (part.empty() || part.size() > 2) {
      return -1;
    }
    const char* letters = "whqes";
    const char* at = std::strchr(letters, part[0]);
    if (at == nullptr || part[0] == '\0') {
      return -1;
    }
    int ticks = kTuneTicksPerQuarter * 4 >> (at - letters);
    if (part.size() == 2) {
      if (part[1] == '.') {
        ticks += ticks / 2;
      } else if (part[1] == 't') {
        ticks = ticks * 2 / 3;
      } else {
        return -1;
      }
    }
    total += ticks;
  }
  return total;
}

// A note name such as "C4", "F#3" or "Bb-1", or a drum name on the percussion channel; -1 otherwise.
int parsePitch(const std::string& s, int percussion) {
  if (percussion) {
    for (const DrumName& d : kDrums) {
      if (s == d.name) {
        return d.key;
      }
    }
  }
  // Semitones above C within the octave, indexed from 'A'.
  static const int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (s.size() < 2 || s[0] < 'A' || s[0] > 'G') {
    return -1;
  }
  int key = kSemitones[s[0] - 'A'];
  size_t pos = 1;
  if (s[pos] == '#' || s[pos] == 'b') {
    key += s[pos] == '#' ? 1 : -1;
    pos++;
  }
  std::string octave = s.substr(pos);
  int sign = 1;
  if (!octave.empty() && octave[0] == '-') {
    sign = -1;
    octave.erase(0, 1);
  }
  int o = 0;
  if (octave.size() != 1 || readInt(octave, 0, 9, o) != 0) {
    return -1;
  }
  // Octave -1 starts at key 0: "C4" is 0 + 5 × 12 = 60, "Bb-1" is 11 - 1 + 0 = 10, and "G#9" would
  // be 128, past 127, so it gives -1.
  key += (sign * o + 1) * 12;
  return key >= 0 && key <= 127 ? key : -1;
}

// A place in a track for messages: "bar 5", or "bar 5 + 48 ticks" (96 ticks to the quarter note).
std::string position(int tick, int barTicks) {
  // Ticks count from 0 but bars print from 1: tick 432 in 4/4 (384 ticks a bar) is "bar 2 + 48
  // ticks".
  std::string s = "bar " + std::to_string(tick / barTicks + 1);
  if (tick % barTicks != 0) {
    s += " + " + std::to_string(tick % barTicks) + " ticks";
  }
  return s;
}

// The most tokens a track's repeats may expand to.
constexpr size_t kMaxExpandedTokens = 100000;

// Expands the repeat groups of a track's tokens.
int expandRepeats(const std::vector<Token>& in, size_t& pos, int depth, std::vector<Token>& out,
                  std::string& err) {
  // Copies tokens to out until a ')' at this depth, which is left at pos for the caller to read as
  // the ")xN" count; at depth 0 a ')' is an error.
  while (pos < in.size()) {
    const Token& t = in[pos];
    if (t.text == "(") {
      if (depth >= 8) {
        err = where(t.line) + "repeats nested more than 8 deep";
        return -1;
      }
      pos++;
      std::vector<Token> body;
      if (expandRepeats(in, pos, depth + 1, body, err) != 0) {
        return -1;
      }
      if (pos >= in.size()) {
        err = where(t.line) + "'(' without its ')xN'";
        return -1;
      }
      const Token& close = in[pos];
      int count = 0;
      // The closing token must be ')x' followed by 2..256 in digits, as ")x4"; its first character
      // is already ')', as only such a token ends the nested call.
      if (close.text.size() < 3 || close.text[1] != 'x' ||
          readInt(close.text.substr(2), 2, 256, count) != 0) {
        err = where(close.line) + "a repeat closes with ')x2' to ')x256', not '" + close.text + "'";
        return -1;
      }
      pos++;
      // Nested repeats multiply: eight levels of x256 would ask for more memory than any machine has,
      // and a tune that fits a resource element holds a few thousand notes at most.
      if (body.size() * static_cast<size_t>(count) > kMaxExpandedTokens - out.size()) {
        err = where(close.line) + "the repeats expand to more than " + std::to_string(kMaxExpandedTokens) +
              " notes and lengths";
        return -1;
      }
      // The body is copied count times, so "( C4 D4 )x3" becomes six tokens.
      for (int i = 0; i < count; i++) {
        out.insert(out.end(), body.begin(), body.end());
      }
      continue;
    }
    if (t.text[0] == ')') {
      if (depth == 0) {
        err = where(t.line) + "')' without its '('";
        return -1;
      }
      return 0;
    }
    out.push_back(t);
    pos++;
  }
  return 0;
}

// A track being played: where it is, the length and loudness of the notes that follow, and the last note
// or rest, held back until the next token shows whether a length follows it.
struct Voice {
  // The tick where the next note starts, and the default length, velocity and gate percentage for
  // notes that give none of their own.
  int tick;
  int length;
  int velocity;
  int gate;
  int pending;           // 1 while a note or rest waits
  int pendingLengthSet;  // 1 when its length has been given (after ':' or by a following length)
  int pendingLength;
  int pendingVelocity;
  int pendingGate;
  std::vector<int> pendingKeys;  // empty for a rest
};

void flushPending(Voice& v, TuneTrack& track) {
  if (!v.pending) {
    return;
  }
  // A note sounds for gate percent of its length, at least one tick: a quarter at gate 90 sounds
  // 86 ticks. A chord adds an on and an off event per key; a rest adds none but still advances the
  // tick.
  int sounding = std::max(1, v.pendingLength * v.pendingGate / 100);
  for (int key : v.pendingKeys) {
    track.events.push_back({v.tick, 1, static_cast<uint8_t>(key), static_cast<uint8_t>(v.pendingVelocity)});
    track.events.push_back({v.tick + sounding, 0, static_cast<uint8_t>(key), 0});
  }
  v.tick += v.pendingLength;
  v.pending = 0;
}

int playToken(const Token& t, int percussion, int barTicks, Voice& v, TuneTrack& track, std::string& err) {
  const std::string& s = t.text;
  int length = parseLength(s);
  if (length > 0) {
    // A length right after a note without ':' sets that note's length as well as the default: "C4
    // e D4" gives both notes 48 ticks. A note with ':' keeps its own length.
    if (v.pending && !v.pendingLengthSet) {
      v.pendingLength = length;
      v.pendingLengthSet = 1;
    }
    v.length = length;
    return 0;
  }
  // Any other token completes the note before it, so a bar line is checked against the tick after
  // that note.
  flushPending(v, track);
  if (s == "|") {
    if (v.tick % barTicks != 0) {
      err = where(t.line) + "the bar line comes at " + position(v.tick, barTicks) + " of track '" +
            track.name + "', not on a bar";
      return -1;
    }
    return 0;
  }
  int value = 0;
  // "v" or "g" followed by a digit changes the velocity or gate for the notes that follow.
  if ((s[0] == 'v' || s[0] == 'g') && s.size() > 1 && std::isdigit(static_cast<unsigned char>(s[1]))) {
    int isVelocity = s[0] == 'v';
    if (readInt(s.substr(1), isVelocity ? 1 : 10, isVelocity ? 127 : 100, value) != 0) {
      err = where(t.line) + (isVelocity ? "velocity must be v1..v127" : "gate must be g10..g100") +
            ", not '" + s + "'";
      return -1;
    }
    (isVelocity ? v.velocity : v.gate) = value;
    return 0;
  }
  std::string body = s;
  int accent = 0;
  // A leading '>' accents the note by 20 velocity, capped at 127 below.
  if (body[0] == '>') {
    accent = 20;
    body.erase(0, 1);
  }
  v.pendingLength = v.length;
  v.pendingLengthSet = 0;
  size_t colon = body.find(':');
  if (colon != std::string::npos) {
    v.pendingLength = parseLength(body.substr(colon + 1));
    if (v.pendingLength <= 0) {
      err = where(t.line) + "'" + body.substr(colon + 1) + "' is not a length (w h q e s, with . t +)";
      return -1;
    }
    v.pendingLengthSet = 1;
    body.erase(colon);
  }
  v.pendingKeys.clear();
  // "r" is a rest with no keys; otherwise '/' separates the keys of a chord, as in "C4/E4/G4".
  if (body != "r") {
    size_t pos = 0;
    while (pos <= body.size()) {
      size_t end = body.find('/', pos);
      std::string name = body.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
      pos = end == std::string::npos ? body.size() + 1 : end + 1;
      int key = parsePitch(name, percussion);
      if (key < 0) {
        err = where(t.line) + "'" + (name.empty() ? s : name) + "' is not a note" +
              (percussion ? ", a drum name" : "") + " or a length";
        return -1;
      }
      v.pendingKeys.push_back(key);
    }
  }
  v.pendingVelocity = std::min(127, v.velocity + accent);
  v.pendingGate = v.gate;
  v.pending = 1;
  return 0;
}

int finishTrack(const std::vector<Token>& tokens, int percussion, int barTicks, TuneTrack& track,
                int& endTick, std::string& err) {
  std::vector<Token> flat;
  size_t pos = 0;
  if (expandRepeats(tokens, pos, 0, flat, err) != 0) {
    return -1;
  }
  // Each track starts at tick 0 with quarter notes, velocity 90 and gate 90.
  Voice v = {0, kTuneTicksPerQuarter, 90, 90, 0, 0, 0, 0, 0, {}};
  for (const Token& t : flat) {
    if (playToken(t, percussion, barTicks, v, track, err) != 0) {
      return -1;
    }
    // Checked after every token, so the running tick stays far from int overflow.
    if (v.tick > kTuneMaxTicks) {
      err = where(t.line) + "track '" + track.name + "' is longer than an hour";
      return -1;
    }
  }
  flushPending(v, track);
  // At one tick note-offs sort before note-ons, so a key released and struck on the same tick ends
  // its old note first; stable sorting keeps each kind in written order.
  std::stable_sort(track.events.begin(), track.events.end(), [](const TuneEvent& a, const TuneEvent& b) {
    return a.tick != b.tick ? a.tick < b.tick : a.isOn < b.isOn;
  });
  endTick = v.tick;
  return 0;
}

int parseTrackHead(std::istringstream& words, int line, TuneTrack& track, std::string& err) {
  // Channel and program start at -1, unset; a missing channel is refused below, while a program or
  // control left at -1 is not written to the MIDI file.
  track = {"", -1, -1, {-1, -1, -1, -1}, {}};
  if (!(words >> track.name)) {
    err = where(line) + "a track needs a name";
    return -1;
  }
  static const char* const kKeys[] = {"channel", "program", "volume", "pan", "reverb", "chorus"};
  std::string key;
  while (words >> key) {
    int k = -1;
    for (int i = 0; i < 6; i++) {
      if (key == kKeys[i]) {
        k = i;
      }
    }
    std::string number;
    int value = 0;
    // Channel 1..16 and program 1..128 are stored zero-based; volume, pan, reverb and chorus keep
    // 0..127 as written.
    int min = k == 0 || k == 1 ? 1 : 0;
    int max = k == 0 ? 16 : k == 1 ? 128 : 127;
    if (k < 0) {
      err = where(line) + "unknown track setting '" + key + "'";
      return -1;
    }
    if (!(words >> number) || readInt(number, min, max, value) != 0) {
      err = where(line) + "'" + key + "' needs a number " + std::to_string(min) + ".." + std::to_string(max);
      return -1;
    }
    if (k == 0) {
      track.channel = value - 1;
    } else if (k == 1) {
      track.program = value - 1;
    } else {
      track.controls[k - 2] = value;
    }
  }
  if (track.channel < 0) {
    err = where(line) + "track '" + track.name + "' needs a channel";
    return -1;
  }
  return 0;
}

}  // namespace

int parseTune(const std::string& text, Tune& tune, std::string& err) {
  tune = {"", 0, 4, 4, 0, {}};
  std::istringstream lines(text);
  std::string line;
  int lineNo = 0;
  std::vector<Token> tokens;
  std::vector<int> ends;
  // Compiles the tokens gathered for the newest track; it runs when the next track begins and once
  // at the end. Channel 10 (index 9) makes the track percussion, where drum names count as notes.
  auto closeTrack = [&]() -> int {
    if (tune.tracks.empty()) {
      return 0;
    }
    int end = 0;
    // Bar length from the meter: 4/4 is 384 ticks, 6/8 is 6 × 384 / 8 = 288, and 3/2 is 576.
    int barTicks = tune.beats * kTuneTicksPerQuarter * 4 / tune.beatUnit;
    if (finishTrack(tokens, tune.tracks.back().channel == 9, barTicks, tune.tracks.back(), end, err) != 0) {
      return -1;
    }
    ends.push_back(end);
    tokens.clear();
    return 0;
  };
  while (std::getline(lines, line)) {
    lineNo++;
    // A comment starts with a '#' at the start of a word; inside a word it is a sharp (C#4).
    for (size_t i = 0; i < line.size(); i++) {
      if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) {
        line.erase(i);
        break;
      }
    }
    std::istringstream words(line);
    std::string word;
    if (!(words >> word)) {
      continue;
    }
    if (word == "track") {
      // A track line is refused while the tempo is still 0, so the tempo must be set before the
      // first track.
      if (tune.tempo == 0) {
        err = where(lineNo) + "the tempo must be set before the first track";
        return -1;
      }
      if (closeTrack() != 0) {
        return -1;
      }
      tune.tracks.emplace_back();
      if (parseTrackHead(words, lineNo, tune.tracks.back(), err) != 0) {
        return -1;
      }
      continue;
    }
    // Header statements are recognised only before the first track; after that such a word is
    // taken as a note and fails there.
    if (tune.tracks.empty() && (word == "title" || word == "tempo" || word == "meter")) {
      std::string value;
      std::string extra;
      if (word == "title") {
        // The title is the rest of the line, inner spaces included, with leading and trailing
        // blanks trimmed.
        std::getline(words, value);
        size_t first = value.find_first_not_of(" \t");
        tune.title = first == std::string::npos ? "" : value.substr(first);
        while (!tune.title.empty() && std::isspace(static_cast<unsigned char>(tune.title.back()))) {
          tune.title.pop_back();
        }
        continue;
      }
      // tempo and meter take exactly one word; a second word is an error.
      if (!(words >> value) || (words >> extra)) {
        err = where(lineNo) + "'" + word + "' needs one value";
        return -1;
      }
      if (word == "tempo") {
        if (readInt(value, 20, 300, tune.tempo) != 0) {
          err = where(lineNo) + "the tempo must be 20..300 quarter notes a minute";
          return -1;
        }
        continue;
      }
      size_t slash = value.find('/');
      // The meter is N/D with N in 1..16 and D 2, 4 or 8, as in "6/8".
      if (slash == std::string::npos || readInt(value.substr(0, slash), 1, 16, tune.beats) != 0 ||
          readInt(value.substr(slash + 1), 2, 8, tune.beatUnit) != 0 ||
          (tune.beatUnit != 2 && tune.beatUnit != 4 && tune.beatUnit != 8)) {
        err = where(lineNo) + "the meter is written N/D, D being 2, 4 or 8, not '" + value + "'";
        return -1;
      }
      continue;
    }
    if (tune.tracks.empty()) {
      err = where(lineNo) + "notes before the first track, or an unknown statement '" + word + "'";
      return -1;
    }
    // Every word of the line, the first included, becomes a token tagged with this line number.
    do {
      tokens.push_back({word, lineNo});
    } while (words >> word);
  }
  if (tune.tracks.empty()) {
    err = "no track";
    return -1;
  }
  if (closeTrack() != 0) {
    return -1;
  }
  int barTicks = tune.beats * kTuneTicksPerQuarter * 4 / tune.beatUnit;
  // ends holds one entry per track, because each track line closes the one before it and the last
  // track is closed just above.
  tune.lengthTicks = *std::max_element(ends.begin(), ends.end());
  for (size_t i = 0; i < ends.size(); i++) {
    if (ends[i] != tune.lengthTicks) {
      err = "track '" + tune.tracks[i].name + "' ends at " + position(ends[i], barTicks) + ", the tune at " +
            position(tune.lengthTicks, barTicks) + ": every track must end together";
      return -1;
    }
  }
  // A tune of no length, or one stopping mid-bar, is refused, so a repeat of the tune always
  // starts on a bar line.
  if (tune.lengthTicks == 0 || tune.lengthTicks % barTicks != 0) {
    err = "the tune ends at " + position(tune.lengthTicks, barTicks) + ", not on a bar line";
    return -1;
  }
  // Notes held to the very end are let go a tick before it, so every note is released before the tune
  // starts again. No note starts there (lengths are whole multiples of 16 ticks), so the order holds.
  for (TuneTrack& track : tune.tracks) {
    for (TuneEvent& e : track.events) {
      if (!e.isOn && e.tick == tune.lengthTicks) {
        e.tick--;
      }
    }
  }
  return 0;
}
