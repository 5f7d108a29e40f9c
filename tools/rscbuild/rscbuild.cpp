// rscbuild: builds the resource library (ZOA.RSC) from folders of sources, lists it, takes elements out.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "persist/regular_file.h"
#include "tools/rscbuild/effect_measure.h"
#include "tools/rscbuild/library_build.h"
#include "tools/rscbuild/library_inspect.h"
#include "zoa_version.h"
#ifdef ZOA_RSCBUILD_SHEET
#include "tools/rscbuild/sheet.h"
#endif

// Printed to stdout for --help, and to stderr with exit status 2 whenever the arguments fit none
// of these forms.
static const char kUsage[] =
    "usage: rscbuild OUT.RSC FOLDER...        build a library from the sources in the folders\n"
    "       rscbuild --list LIBRARY           list the elements with their sizes\n"
    "       rscbuild --extract NAME [LIBRARY] write the element NAME to a file of its name here\n"
    "       rscbuild --sheet OUT.png [LIBRARY] draw every icon and picture frame into a contact sheet\n"
    "       rscbuild --measure FILE.VOC   an effect's level and strongest pitch every 25 ms\n"
    "       rscbuild --help | --version\n"
    "LIBRARY is ZOA.RSC when left out. Sources, by their names:\n"
    "  NAME.BTN.txt  20 x 20 icon as text pixel art (one hexadecimal colour digit a pixel)\n"
    "  NAME.ICN.txt  32 x 32 picture frames as text pixel art, a blank line between frames\n"
    "  NAME.VOC.txt  a sound-effect recipe, synthesised into a Creative Voice file\n"
    "  NAME.MID.txt  a tune in the note notation, compiled into a Standard MIDI File\n"
    "  any other file is stored as it is.\n";

// Reports the message on stderr with the tool's prefix and gives exit status 1, so a caller can
// write return fail(...) in one step.
static int fail(const std::string& message) {
  std::fprintf(stderr, "rscbuild: %s\n", message.c_str());
  return 1;
}

// Prints an effect file's length and peak, then one line a window: time, level and strongest pitch.
static int measure(const char* path) {
  const char* why = nullptr;
  // When the file can't be opened, the reason left in why is added to the message.
  FILE* f = openRegularFile(path, &why);
  if (f == nullptr) {
    return fail(std::string("can't open ") + path + ": " + why);
  }
  std::vector<uint8_t> data;
  uint8_t chunk[4096];
  size_t n;
  // Reading stops once 64 MiB have been gathered, possibly overshooting by less than one chunk, so
  // a longer file is measured only in its first part.
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0 && data.size() < 64u * 1024 * 1024) {
    data.insert(data.end(), chunk, chunk + n);
  }
  std::fclose(f);
  VocInfo info;
  std::string err;
  if (readVocInfo(data.data(), data.size(), info, err) != 0) {
    return fail(std::string(path) + ": " + err);
  }
  // The duration is printed as whole seconds and zero-padded milliseconds: 2345 ms gives "2.345
  // s".
  std::printf("%s: %ld.%03ld s at %d Hz, peak %d of 128\n", path, info.durationMs / 1000,
              info.durationMs % 1000, info.rate, info.peak);
  std::vector<EffectWindow> windows;
  // Splits the effect into 25 ms windows; each gives its start time, level and strongest frequency
  // for one output line.
  measureEffect(info, 25, windows);
  for (const EffectWindow& w : windows) {
    std::printf("%5d ms  level %3d  %5d Hz\n", w.startMs, w.rms, w.dominantHz);
  }
  return 0;
}

// Options are tried in turn on argv[1], and anything else is a build. The exit status is 0 on
// success, 1 on failure and 2 for wrong arguments.
int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  std::string err;
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("rscbuild %s\n", ZOA_VERSION);
    return 0;
  }
  if (argc >= 2 && std::strcmp(argv[1], "--list") == 0) {
    if (argc != 3) {
      std::fputs(kUsage, stderr);
      return 2;
    }
    // Unlike --extract and --sheet, --list requires the library path.
    return listLibrary(argv[2], stdout, err) == 0 ? 0 : fail(err);
  }
  if (argc >= 2 && std::strcmp(argv[1], "--extract") == 0) {
    if (argc != 3 && argc != 4) {
      std::fputs(kUsage, stderr);
      return 2;
    }
    // argv[2] is the element name; the library is ZOA.RSC when no third argument is given.
    return extractElement(argc == 4 ? argv[3] : "ZOA.RSC", argv[2], err) == 0 ? 0 : fail(err);
  }
  if (argc >= 2 && std::strcmp(argv[1], "--measure") == 0) {
    if (argc != 3) {
      std::fputs(kUsage, stderr);
      return 2;
    }
    return measure(argv[2]);
  }
  if (argc >= 2 && std::strcmp(argv[1], "--sheet") == 0) {
    if (argc != 3 && argc != 4) {
      std::fputs(kUsage, stderr);
      return 2;
    }
#ifdef ZOA_RSCBUILD_SHEET
    // writeContactSheet reports its own errors on stderr, so only its status is turned into an
    // exit code here.
    return writeContactSheet(argc == 4 ? argv[3] : "ZOA.RSC", argv[2]) == 0 ? 0 : 1;
#else
    return fail("this rscbuild was built without the contact sheet");
#endif
  }
  // A build needs an output file and at least one folder; a first argument starting with '-' is an
  // unknown option, not an output path.
  if (argc < 3 || argv[1][0] == '-') {
    std::fputs(kUsage, stderr);
    return 2;
  }
  // Every argument after the output path is a source folder, passed on in command-line order.
  std::vector<std::string> folders(argv + 2, argv + argc);
  return buildLibrary(argv[1], folders) == 0 ? 0 : 1;
}
