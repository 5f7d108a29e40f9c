// The FLIC decoder: opening an FLI or FLC animation and reading its frames onto the player screen.
//
// Animations are untrusted. Every write is clipped to the screen and to the animation's area, every read is
// bounded by the frame's data, a chunk that runs past its frame ends the frame's decoding, and a frame
// larger than the rest of the file is a read failure; nothing a file says can make the decoder write or
// read outside its buffers.
#pragma once

#include <cstdint>
#include <cstdio>

#include "player/player_types.h"

constexpr uint16_t kFliMagic = 0xAF11;
constexpr uint16_t kFlcMagic = 0xAF12;
constexpr uint16_t kFrameType = 0xF1FA;
constexpr int kFlicHeaderSize = 128;
constexpr int kFrameHeaderSize = 16;
constexpr int kChunkHeaderSize = 6;

// Chunk types the player handles; every other type is skipped by its size.
enum FlicChunkType {
  kColor256 = 4,   // palette entries with 8-bit components
  kDeltaFlc = 7,   // word-oriented line delta
  kColor64 = 11,   // palette entries with 6-bit components
  kDeltaFli = 12,  // byte-oriented line delta
  kBlack = 13,     // the whole animation area set to colour 0
  kByteRun = 15,   // run-length compressed full image
  kFliCopy = 16    // uncompressed full image
};

// The file header: the 128 bytes as read, and the fields the player uses (after the FLI adjustments).
struct FlicHeader {
  uint8_t bytes[kFlicHeaderSize];
  uint16_t magic;
  uint16_t frames;       // not counting the ring frame
  uint16_t width;        // pixels per row of the animation
  uint16_t height;       // rows
  uint32_t speed;        // milliseconds per frame (an FLI's 1/70 s units are converted at open)
  uint32_t firstFrame;   // file offset of frame 1 (128 for FLI)
  uint32_t secondFrame;  // file offset of frame 2; 0 until known (findSecondFrame)
};

// The open animation; cleared to zero when opened and when closed.
struct FlicFile {
  FlicHeader header;
  std::FILE* handle;
  const char* name;  // the name given to openFlic
  int16_t x;         // screen column of the animation's left edge
  int16_t y;         // screen row of its top edge
  long fileSize;     // bytes in the file, to refuse frames that claim more than the file holds
};

// Opens the file and reads its header: 0, -5 (cannot open), -6 (short header) or -3 (not a FLIC); on
// failure the file is closed and the record cleared. An FLC is left at its first frame, an FLI at 128.
int openFlic(FlicFile& flic, const char* name);
void closeFlic(FlicFile& flic);
// secondFrame <- firstFrame + the size in frame 1's header: 0 or -6.
int findSecondFrame(FlicFile& flic);
// Positions the file at offset: 0, or -6 when the file cannot be positioned there.
int seekFlic(FlicFile& flic, uint32_t offset);
// Reads the frame at the current file position and decodes it onto screen: 0, -2, -4 or -6. A frame of
// 16 bytes or less draws nothing. A frame whose data is damaged leaves what was drawn and answers 0.
int readFrame(FlicFile& flic, PlayerScreen& screen);

// Decodes the chunks of one frame's data (the bytes after its 16-byte header) onto screen, with the
// animation of width x height at (x, y). Stops at the first chunk that does not fit in the data.
void decodeFrameChunks(const uint8_t* data, uint32_t size, int chunkCount, PlayerScreen& screen, int x, int y,
                       int width, int height);
