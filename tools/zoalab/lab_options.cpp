// Command line of zoalab, the headless laboratory: the options and their parser.
#include "tools/zoalab/lab_options.h"

#include <cstdio>
#include <cstring>

// The text printed for --help. It states values that parseLabOptions sets and checks: the defaults
// of 1000 ticks and --every 1, the seed range 0..32767, and the two options that take a number and
// a file. A change to the parser must be matched here.
const char kLabUsage[] =
    "usage: zoalab NAME [--ticks N] [--seed S] [--every K] [--dump-at T1,T2,...]\n"
    "              [--no-explosions] [--save NAME2] [--plot FILE.svg] [--record FILE.FLC] [--check]\n"
    "              [--engine plain|fast] [--save-world-at T FILE.ZOW] [--checkpoint-every K FILE.ZOW]\n"
    "       zoalab --resume FILE.ZOW [--ticks N] [the options above but NAME and --seed]\n"
    "\n"
    "Loads the simulation NAME.ZOA (and the species files it names) from the current directory or the\n"
    "installed samples, as zoatrix NAME does, begins it as Run/Begin does and runs it without a screen.\n"
    "Writes CSV to standard output: a header line, then time,population,plants,species0,species1\n"
    "for time 0 (after the initial animals are placed) and after every tick.\n"
    "\n"
    "  --ticks N         run N ticks (default 1000)\n"
    "  --seed S          switch Random off and set the Random Seed to S (0..32767) before beginning,\n"
    "                    so the run repeats exactly; without it the file's Random setting is used,\n"
    "                    and with Random on a new seed is drawn from the clock, as the program does\n"
    "  --every K         write a CSV row only for the times that are multiples of K (default 1)\n"
    "  --dump-at T,...   after the row of time T (0: after the placement) print the whole state:\n"
    "                    '# state T rng R population P plants Q species S0 S1 markers M free F',\n"
    "                    one line per animal (A ...), plant (P x y life) and explosion marker\n"
    "                    (X x y stage speciesIndex), then '# end T'\n"
    "  --no-explosions   switch Exploding Death off\n"
    "  --save NAME2      after the run save the simulation as NAME2.ZOA with its species files\n"
    "                    (the seed used is stored, so a run with Random on can be repeated)\n"
    "  --plot FILE.svg   draw the populations of both species and the plants over time as SVG\n"
    "  --record FILE.FLC record the run as an FLC animation for reelshow: the world at 1:1 in\n"
    "                    the species' colours in a 320 x 200 frame, the time and both\n"
    "                    populations beneath it, a frame for every row (time 0 and every K\n"
    "                    ticks with --every K), 14 ms a frame (about 70 frames a second)\n"
    "  --save-world-at T FILE.ZOW\n"
    "                    after the output of time T save the running world (every animal, plant\n"
    "                    and pool record, the generator, the time, the settings and species) and\n"
    "                    the run's output so far into the world file FILE.ZOW\n"
    "  --checkpoint-every K FILE.ZOW\n"
    "                    the same at every time that is a multiple of K and at the end of the run,\n"
    "                    each time replacing FILE.ZOW atomically (a run killed at any moment leaves\n"
    "                    the last whole checkpoint)\n"
    "  --resume FILE.ZOW continue the world saved in FILE.ZOW (by zoalab, or by zoatrix's key w)\n"
    "                    from its time: without --ticks to the end of the run that saved it (or\n"
    "                    1000 ticks on), with --ticks N for N ticks from the world's time. When\n"
    "                    zoalab saved it, the output so far is written first, so every file\n"
    "                    (CSV, dumps, --plot, --record) is the one the uninterrupted run writes;\n"
    "                    --every is then that run's, and so is --dump-at unless it is given\n"
    "  --check           check the world's invariants after the placement and after every tick (the\n"
    "                    pool's lists, the counts, every object in its cell, at most 20 explosion\n"
    "                    markers, every field in its range); the first violation is reported on\n"
    "                    standard error with its time and the run ends with exit status 3\n"
    "  --engine E        run the ticks with the plain engine (plain), which holds every rule of the\n"
    "                    world in plain code, or the fast one (fast, the default) the program uses;\n"
    "                    both give the same run\n"
    "  --help            show this text\n"
    "  --version         show the version number\n"
    "\n"
    "Messages the program would show in its message box go to standard error. The exit status is 0\n"
    "on success, 2 when the options are wrong, and 1 when the simulation cannot be loaded, begun\n"
    "(its initial population does not fit) or saved, a world file cannot be read or written, or\n"
    "the plot or the recording cannot be written; 3 when --check found a violation.\n";

// Takes only the digits 0-9, with no sign, spaces or hex. It builds the value digit by digit and
// fails as soon as it passes limit. Examples: "007" gives 7; "4294967296" with limit 0xFFFFFFFF
// fails on its last digit; "40000" with limit 32767 fails on its fifth.
int parseCount(const char* text, uint64_t limit, uint64_t* value) {
  // An empty text is an error, not 0, so "--ticks ''" is rejected.
  if (text == nullptr || text[0] == 0) {
    return -1;
  }
  uint64_t v = 0;
  for (const char* p = text; *p != 0; p++) {
    if (*p < '0' || *p > '9') {
      return -1;
    }
    v = v * 10 + static_cast<uint64_t>(*p - '0');
    // Testing after every digit keeps v at most limit * 10 + 9. For the limits used here that is
    // far inside uint64_t, so a long run of digits fails instead of wrapping round.
    if (v > limit) {
      return -1;
    }
  }
  *value = v;
  return 0;
}

namespace {

// Splits text at commas and insertion-sorts each time into options->dumpAt. dumpCount is not
// reset, so a second --dump-at adds to the first. Example "5,2,5": [5], then 2 goes in front
// giving [2,5], then the second 5 equals its predecessor and is dropped. Repeats never count
// toward the kMaxDumpTimes limit of 4096. On failure, the items already inserted stay in the list.
int parseDumpList(const char* text, LabOptions* options) {
  char item[32];
  const char* p = text;
  while (true) {
    const char* comma = std::strchr(p, ',');
    size_t n = comma != nullptr ? static_cast<size_t>(comma - p) : std::strlen(p);
    // An empty item ("1,,2", a trailing comma, or an empty list) fails. So does an item of 32 or
    // more characters, even one that is all leading zeros.
    if (n == 0 || n >= sizeof item) {
      return -1;
    }
    std::memcpy(item, p, n);
    item[n] = 0;
    uint64_t t = 0;
    if (parseCount(item, 0xFFFFFFFFu, &t) != 0) {
      return -1;
    }
    // Keep the list ascending without repeats.
    int at = options->dumpCount;
    // Walk back past the larger entries; at ends where t belongs, after any entry equal to it.
    while (at > 0 && options->dumpAt[at - 1] > t) {
      at--;
    }
    // A time equal to the entry just before the insertion point is already in the list and is
    // skipped.
    if (!(at > 0 && options->dumpAt[at - 1] == t)) {
      if (options->dumpCount >= kMaxDumpTimes) {
        return -1;
      }
      // The tail moves up one place into overlapping memory, which is why memmove is used.
      std::memmove(options->dumpAt + at + 1, options->dumpAt + at,
                   sizeof(uint32_t) * static_cast<size_t>(options->dumpCount - at));
      options->dumpAt[at] = static_cast<uint32_t>(t);
      options->dumpCount++;
    }
    if (comma == nullptr) {
      return 0;
    }
    p = comma + 1;
  }
}

// Copies only strings of at most kMaxOptionText - 1 characters. A longer one is rejected, never
// cut short, so a path is either whole or an error.
int copyText(char* to, const char* from) {
  if (std::strlen(from) >= static_cast<size_t>(kMaxOptionText)) {
    return -1;
  }
  std::snprintf(to, kMaxOptionText, "%s", from);
  return 0;
}

}  // namespace

// Zeroes the whole struct first, so every text field starts as "" (not given) and every flag as 0;
// then it sets the ticks and every defaults. An option that takes values always consumes the next
// argument or arguments, even ones beginning with '-': "--plot --check" names a plot file called
// --check. A repeated option overwrites its earlier value, except --dump-at, which accumulates.
// --help returns 1 as soon as it is reached, but an error in an earlier argument has already
// returned -1.
int parseLabOptions(int argc, const char* const* argv, LabOptions* options, char* error, int errorSize) {
  std::memset(options, 0, sizeof *options);
  options->ticks = 1000;
  options->every = 1;
  int haveName = 0;
  for (int i = 1; i < argc; i++) {
    const char* arg = argv[i];
    if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
      return 1;
    }
    if (std::strcmp(arg, "--no-explosions") == 0) {
      options->noExplosions = 1;
      continue;
    }
    if (std::strcmp(arg, "--check") == 0) {
      options->check = 1;
      continue;
    }
    int takesTwo = std::strcmp(arg, "--save-world-at") == 0 || std::strcmp(arg, "--checkpoint-every") == 0;
    if (takesTwo) {
      // Both argv[i + 1] and argv[i + 2] must exist.
      if (i + 2 >= argc) {
        std::snprintf(error, errorSize, "option %s needs two values (a number and a file)", arg);
        return -1;
      }
      const char* number = argv[++i];
      const char* file = argv[++i];
      uint64_t value = 0;
      int saveAt = std::strcmp(arg, "--save-world-at") == 0;
      // --save-world-at 0 is allowed and means the time after the placement. --checkpoint-every 0
      // is rejected because a checkpointEvery of 0 means no checkpoints.
      int bad = parseCount(number, 0xFFFFFFFFu, &value) != 0 || (!saveAt && value == 0);
      bad = bad || file[0] == 0 ||
            copyText(saveAt ? options->saveWorldPath : options->checkpointPath, file) != 0;
      if (bad) {
        std::snprintf(error, errorSize, "bad values for %s: '%s' '%s'", arg, number, file);
        return -1;
      }
      if (saveAt) {
        options->saveWorldGiven = 1;
        options->saveWorldAt = static_cast<uint32_t>(value);
      } else {
        options->checkpointEvery = static_cast<uint32_t>(value);
      }
      continue;
    }
    int takesValue = std::strcmp(arg, "--resume") == 0 || std::strcmp(arg, "--ticks") == 0 ||
                     std::strcmp(arg, "--seed") == 0 || std::strcmp(arg, "--every") == 0 ||
                     std::strcmp(arg, "--dump-at") == 0 || std::strcmp(arg, "--save") == 0 ||
                     std::strcmp(arg, "--plot") == 0 || std::strcmp(arg, "--record") == 0 ||
                     std::strcmp(arg, "--engine") == 0;
    if (takesValue) {
      if (i + 1 >= argc) {
        std::snprintf(error, errorSize, "option %s needs a value", arg);
        return -1;
      }
      const char* value = argv[++i];
      uint64_t number = 0;
      int bad = 0;
      if (std::strcmp(arg, "--resume") == 0) {
        bad = value[0] == 0 || copyText(options->resumePath, value) != 0;
      } else if (std::strcmp(arg, "--ticks") == 0) {
        // --ticks 0 is accepted: the run then writes only its starting time.
        bad = parseCount(value, 0xFFFFFFFFu, &number);
        options->ticks = static_cast<uint32_t>(number);
        options->ticksGiven = 1;
      } else if (std::strcmp(arg, "--seed") == 0) {
        // The limit of 32767 keeps the value within int16_t.
        bad = parseCount(value, 32767, &number);
        options->seedGiven = 1;
        options->seed = static_cast<int16_t>(number);
      } else if (std::strcmp(arg, "--every") == 0) {
        // 0 is rejected because every is used as a modulus for each row.
        bad = parseCount(value, 0xFFFFFFFFu, &number) != 0 || number == 0;
        options->every = static_cast<uint32_t>(number);
        options->everyGiven = 1;
      } else if (std::strcmp(arg, "--dump-at") == 0) {
        bad = parseDumpList(value, options);
        options->dumpGiven = 1;
      } else if (std::strcmp(arg, "--save") == 0) {
        bad = value[0] == 0 || copyText(options->saveName, value) != 0;
      } else if (std::strcmp(arg, "--engine") == 0) {
        // Only the exact words "plain" and "fast" are accepted; "fast" leaves plainEngine at 0
        // from the memset.
        bad = std::strcmp(value, "plain") != 0 && std::strcmp(value, "fast") != 0;
        options->plainEngine = std::strcmp(value, "plain") == 0;
      } else if (std::strcmp(arg, "--record") == 0) {
        bad = value[0] == 0 || copyText(options->recordPath, value) != 0;
      } else {
        // Only --plot reaches this branch.
        bad = value[0] == 0 || copyText(options->plotPath, value) != 0;
      }
      if (bad) {
        std::snprintf(error, errorSize, "bad value for %s: '%s'", arg, value);
        return -1;
      }
      continue;
    }
    // A lone "-" is not taken as an option, so it becomes the simulation name.
    if (arg[0] == '-' && arg[1] != 0) {
      std::snprintf(error, errorSize, "unknown option '%s'", arg);
      return -1;
    }
    if (haveName) {
      std::snprintf(error, errorSize, "only one simulation name may be given ('%s')", arg);
      return -1;
    }
    if (copyText(options->name, arg) != 0) {
      std::snprintf(error, errorSize, "simulation name too long");
      return -1;
    }
    haveName = 1;
  }
  // With --resume, the name and the seed come from the world file, so giving either is an error,
  // and no name is required.
  if (options->resumePath[0] != 0) {
    if (haveName) {
      std::snprintf(error, errorSize, "--resume continues a world file: give no simulation name with it");
      return -1;
    }
    if (options->seedGiven) {
      std::snprintf(error, errorSize,
                    "--resume continues a world with its own generator: --seed cannot go with it");
      return -1;
    }
    return 0;
  }
  if (!haveName) {
    std::snprintf(error, errorSize, "no simulation name given");
    return -1;
  }
  return 0;
}
