// Whole runs of reelshow, flicframes and zoalab --record: argument forms, messages, exit statuses, pictures.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "platform/rsclib.h"
#include "tests/player/flic_fixture.h"
#include "tests/player/png_pixels.h"

namespace {

// status is the command's exit status, or -1 when the shell could not be started or did not exit
// normally.
struct Outcome {
  std::string out;
  int status;
};

// Runs a command line (in the scratch folder), collecting standard output and the exit status.
Outcome run(const std::string& command) {
  Outcome r{"", -1};
  // Commands run in the per-test directory that SetUp creates; standard error is thrown away so
  // only standard output is collected.
  FILE* pipe = popen(("cd " + scratchPath("") + "dir && " + command + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) {
    return r;
  }
  char buffer[512];
  size_t n;
  // Reads until end of file, so output longer than the buffer is gathered in pieces.
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
    r.out.append(buffer, n);
  }
  int status = pclose(pipe);
  // pclose gives a wait status, which is decoded to the exit status only when the process exited.
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// Runs a command line (in the scratch folder), collecting standard error and the exit status.
Outcome runForErrors(const std::string& command) {
  // Redirections apply left to right: standard error goes to the pipe first, then standard output
  // to /dev/null, so the captured text is the error stream alone; the other order would discard
  // both.
  return run("( " + command + " 2>&1 >/dev/null )");
}

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = scratchPath("") + "dir";
    // The directory is removed and made again so each test starts with no files from an earlier
    // run.
    ASSERT_EQ(std::system(("rm -rf " + dir + " && mkdir -p " + dir).c_str()), 0);
    // A three-frame animation of 16 x 8, 50 ms a frame.
    FlicWriter w;
    std::string path = dir + "/anim.flc";
    ASSERT_EQ(flicWriterOpen(w, path.c_str(), 16, 8, 50), 0);
    uint8_t palette[768] = {};
    // Byte 3 is the red of colour 1 and byte 7 the green of colour 2, so colour 1 is pure red and
    // colour 2 pure green.
    palette[3] = 255;
    palette[7] = 255;
    for (int k = 0; k < 3; k++) {
      std::vector<uint8_t> pixels(128, 0);
      // Frame k marks every (3 + k)th pixel, starting at pixel 0, with colour 1 for frames 0 and 2
      // and colour 2 for frame 1, so the frames differ and pixel 0 is red in the third.
      for (int i = 0; i < 128; i += 3 + k) {
        pixels[i] = static_cast<uint8_t>(1 + k % 2);
      }
      ASSERT_EQ(flicWriterAddFrame(w, pixels.data(), palette), 0);
    }
    ASSERT_EQ(flicWriterClose(w, path.c_str()), 0);
  }
  void TearDown() override { std::system(("rm -rf " + dir).c_str()); }

  // The unnamed stream is flushed and closed at the end of the statement, before the next command
  // runs.
  void script(const std::string& text) { std::ofstream(dir + "/play.script") << text; }

  std::string dir;
};

const std::string reelshow = REELSHOW_PATH;
const char kArguments[] = "reelshow: something's boogered!\n";
const char kError[] = "reelshow: There was an error.\n";

TEST_F(CliTest, ReelshowAcceptsOneOrThreeArgumentsOnly) {
  struct Case {
    const char* arguments;
    const char* out;
    int status;
  };
  // Zero, two and four arguments are refused with status 2; a missing library in the
  // three-argument form, a missing file and a file that is not a FLIC end with status 1.
  const Case cases[] = {
      {"", kArguments, 2},
      {"anim.flc extra", kArguments, 2},
      {"a b c d", kArguments, 2},
      {"MISSING.RSC BREEZE.MID anim.flc", "Error! Unable to open resource file!\n\n", 1},
      {"missing.flc", kError, 1},
      {"play.script", kError, 1},  // not a FLIC
  };
  // play.script exists only to serve as a file that is not a FLIC.
  script("wait 100\n");
  for (const Case& c : cases) {
    Outcome r = run(reelshow + " --headless " + c.arguments);
    EXPECT_EQ(r.out, c.out) << c.arguments;
    EXPECT_EQ(r.status, c.status) << c.arguments;
  }
}

TEST_F(CliTest, AKeyEndsPlaybackQuietlyAndAScriptThatRunsOutEndsWithStatus3) {
  // The shot is taken before Esc, and Esc ends the run quietly with status 0 long before the last
  // wait is over.
  script("wait 400\nshot shot.png\nkey Esc\nwait 60000\n");
  Outcome r = run(reelshow + " --headless --script play.script anim.flc");
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.status, 0);
  PngPixels png;
  ASSERT_EQ(readPng(dir + "/shot.png", png), 0);
  // Width and height are packed as width x 1000 + height, so 320200 means 320 x 200.
  EXPECT_EQ(png.width * 1000 + png.height, 320200) << "the player's screen is shown";
  script("wait 400\n");
  // With no key in the script, the run ends when the script runs out, with status 3 and no
  // message.
  r = run(reelshow + " --headless --script play.script anim.flc");
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.status, 3);
}

TEST_F(CliTest, TheTuneFormPlaysWithOrWithoutTheTune) {
  // A library with one tiny MIDI tune (format 0: one note) and a damaged element.
  FlicBytes midi = bytesOf({'M', 'T', 'h', 'd', 0,  0, 0,    6,  0,   0,  0,    1,  0, 96, 'M',  'T',  'r',
                            'k', 0,   0,   0,   12, 0, 0x90, 60, 100, 96, 0x80, 60, 0, 0,  0xFF, 0x2F, 0});
  FlicBytes junk = bytesOf({1, 2, 3});
  RscElement elements[] = {{"TUNE.MID", midi.data(), midi.size()}, {"JUNK.MID", junk.data(), junk.size()}};
  ASSERT_EQ(rscWriteLibrary((dir + "/LIB.RSC").c_str(), elements, 2), 0);
  script("wait 300\nkey Esc\nwait 60000\n");
  // Upper case, lower case, a name not in the library and a damaged element all play silently with
  // status 0.
  for (const char* tune : {"TUNE.MID", "tune.mid", "NOTTHERE.MID", "JUNK.MID"}) {
    Outcome r = run(reelshow + " --headless --script play.script LIB.RSC " + tune + " anim.flc");
    EXPECT_EQ(r.out, "") << tune;
    EXPECT_EQ(r.status, 0) << tune;
  }
  // A good tune does not help a missing animation: the error message still appears.
  Outcome r = run(reelshow + " --headless --script play.script LIB.RSC TUNE.MID missing.flc");
  EXPECT_EQ(r.out, kError);
}

TEST_F(CliTest, DamagedAnimationsEndInTheErrorMessage) {
  // Frame 1 plays, frame 2's size runs past the end of the file.
  FlicBytes f1 = frame(1, chunk(kBlack, {}));
  FlicBytes f2 = frame(1, chunk(kBlack, {}), 1000000);
  // The header declares two 8 x 8 frames from offset 128; the bytes written are exactly the header
  // and both frames.
  std::ofstream(dir + "/cut.flc", std::ios::binary)
      .write(reinterpret_cast<const char*>((fileHeader(kFlcMagic, 2, 8, 8, 10, 128, 0) + f1 + f2).data()),
             128 + static_cast<long>(f1.size() + f2.size()));
  script("wait 60000\n");
  Outcome r = run(reelshow + " --headless --script play.script cut.flc");
  EXPECT_EQ(r.out, kError);
  EXPECT_EQ(r.status, 1);
}

TEST_F(CliTest, FlicframesWritesEveryFrameAndTheRingFrameOnRequest) {
  const std::string flicframes = FLICFRAMES_PATH;
  Outcome r = run(flicframes + " anim.flc out");
  EXPECT_EQ(r.status, 0);
  PngPixels png;
  ASSERT_EQ(readPng(dir + "/out/frame-0003.png", png), 0);
  // 16008 is 16 x 8; pixel (0, 0) of the third frame is colour 1, whose palette entry is full red.
  EXPECT_EQ(png.width * 1000 + png.height, 16008);
  EXPECT_EQ(png.at(0, 0), 0xFF0000u);
  // Three frames give exactly three pictures.
  EXPECT_NE(access((dir + "/out/frame-0004.png").c_str(), F_OK), 0);
  r = run(flicframes + " --ring anim.flc ring");
  EXPECT_EQ(r.status, 0);
  PngPixels first;
  PngPixels ring;
  ASSERT_EQ(readPng(dir + "/ring/frame-0001.png", first), 0);
  ASSERT_EQ(readPng(dir + "/ring/frame-0004.png", ring), 0);
  // With --ring a fourth picture is written, the ring frame, which brings the animation back to
  // its first picture.
  EXPECT_TRUE(first.rgb == ring.rgb);
  // A missing output folder is an argument error (2); a file that is not a FLIC is status 1.
  EXPECT_EQ(run(flicframes + " anim.flc").status, 2);
  EXPECT_EQ(run(flicframes + " play.script out2").status, 1);
}

TEST_F(CliTest, FilesThatCannotBeUsedAreNamedWithTheReasonAndFifosAreNotWaitedOn) {
  const std::string flicframes = FLICFRAMES_PATH;
  ASSERT_EQ(mkfifo((dir + "/fifo.flc").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo((dir + "/fifo.script").c_str(), 0600), 0);
  // 100 empty frames of 8192 x 8192 in 1,744 bytes: far beyond the player's screen.
  FlicBytes frames;
  for (int i = 0; i < 100; i++) {
    frames = frames + frame(0, {});
  }
  std::ofstream big(dir + "/big.flc", std::ios::binary);
  // Only the header's 8192 x 8192 is large; each frame is a bare 16-byte header.
  FlicBytes bytes = fileHeader(kFlcMagic, 100, 8192, 8192, 10, 128, 0) + frames;
  big.write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
  big.close();
  script("wait 100\n");
  struct Case {
    std::string command;
    int status;
    const char* error;
  };
  const Case cases[] = {
      {reelshow + " --headless --script play.script nosuch.flc", 1,
       "reelshow: nosuch.flc: No such file or directory\n"},
      {reelshow + " --headless --script play.script fifo.flc", 1, "reelshow: fifo.flc: not a regular file\n"},
      {reelshow + " --headless --script play.script play.script", 1,
       "reelshow: play.script: the file is cut short"},
      {reelshow + " --headless --script play.script fifo.flc X.MID anim.flc", 1,
       "reelshow: fifo.flc: not a regular file\n"},
      {reelshow + " --headless --script fifo.script anim.flc", 2,
       "can't open script fifo.script: not a regular file\n"},
      {flicframes + " fifo.flc out", 1, "flicframes: fifo.flc: not a regular file\n"},
      {flicframes + " nosuch.flc out", 1, "flicframes: nosuch.flc: No such file or directory\n"},
      {flicframes + " big.flc out", 1,
       "flicframes: big.flc: an animation of 8192 x 8192 cannot be pictured: the player shows 320 x 200 at "
       "most\n"},
  };
  for (const Case& c : cases) {
    // timeout bounds every run, so a program blocked opening a FIFO with no writer fails the
    // status check instead of hanging the test.
    Outcome r = runForErrors("timeout 60 " + c.command);
    EXPECT_EQ(r.status, c.status) << c.command;
    // The messages are looked up as parts of the error output, so a case may give only the start
    // of a longer line.
    EXPECT_NE(r.out.find(c.error), std::string::npos) << c.command << "\n" << r.out;
  }
  // The oversized animation is refused before any picture is written to out.
  EXPECT_NE(access((dir + "/out/frame-0001.png").c_str(), F_OK), 0);
  EXPECT_NE(run(flicframes + " --help").out.find("65,535 pictures"), std::string::npos);
}

TEST_F(CliTest, ZoalabRecordsTheRunAsAnAnimation) {
  const std::string samples = SAMPLES_PATH;
  ASSERT_EQ(std::system(
                ("cp " + samples + "/REEL.ZOA " + samples + "/RAIDERS.SPC " + samples + "/GRAZERS.SPC " + dir)
                    .c_str()),
            0);
  // Every 10 ticks over 50 ticks records the times 0, 10, 20, 30, 40 and 50: six frames.
  Outcome r = run(std::string(ZOALAB_PATH) + " REEL --seed 7 --ticks 50 --every 10 --record REC.FLC");
  ASSERT_EQ(r.status, 0);
  FlicFile flic;
  std::string path = dir + "/REC.FLC";
  ASSERT_EQ(openFlic(flic, path.c_str()), 0);
  EXPECT_EQ(flic.header.frames, 6);  // times 0, 10, ... 50
  EXPECT_EQ(flic.header.width * 1000 + flic.header.height, 320200);
  EXPECT_EQ(flic.header.speed, 14u);
  closeFlic(flic);
  // The last frame: the world's frame, animals of both colours, the time and the populations beneath.
  ASSERT_EQ(run(std::string(FLICFRAMES_PATH) + " REC.FLC frames").status, 0);
  PngPixels png;
  ASSERT_EQ(readPng(dir + "/frames/frame-0006.png", png), 0);
  // A pixel of the world's frame is in the EGA grey 0xAAAAAA.
  EXPECT_EQ(png.at(23, 7), 0xAAAAAAu);
  int red = 0;
  int cyan = 0;
  int textWhite = 0;
  // The animals' red and bright cyan are counted only inside the world's area; the white text only
  // in the bottom 24 rows.
  for (int y = 8; y < 168; y++) {
    for (int x = 24; x < 296; x++) {
      red += png.at(x, y) == 0xAA0000u;
      cyan += png.at(x, y) == 0x55FFFFu;
    }
  }
  for (int y = 176; y < 200; y++) {
    for (int x = 0; x < 320; x++) {
      textWhite += png.at(x, y) == 0xFFFFFFu;
    }
  }
  EXPECT_GT(red, 0);
  EXPECT_GT(cyan, 0);
  EXPECT_GT(textWhite, 20);
  // --record with no file name is an argument error.
  EXPECT_EQ(run(std::string(ZOALAB_PATH) + " REEL --record").status, 2);
}

}  // namespace
