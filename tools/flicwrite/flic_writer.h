// The FLIC writer: FLC animations (COLOR_256 palettes, a BYTE_RUN first frame, DELTA_FLC frames and the ring
// frame) from whole frames of palette indexes, and the chunk encoders it is built from.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "persist/output_file.h"

using FlicBytes = std::vector<uint8_t>;

// An animation being written. Frames are given whole; the writer keeps the first and the previous one to
// encode the deltas and the ring frame.
struct FlicWriter {
  OutputFile output;  // written aside and renamed over the path by a successful close
  std::FILE* file;
  int width;
  int height;
  uint32_t speed;  // milliseconds a frame
  int frames;      // written so far, not counting the ring frame
  uint32_t firstFrameOffset;
  uint32_t secondFrameOffset;
  FlicBytes firstPixels;
  FlicBytes previousPixels;
  uint8_t firstPalette[768];
  uint8_t previousPalette[768];
  int failed;  // a write failed: close reports it
};

// Starts an FLC of width x height (1..32767 each) with speed ms a frame. 0, or -1 after a message on stderr.
int flicWriterOpen(FlicWriter& writer, const char* path, int width, int height, uint32_t speedMs);
// Adds a frame: width x height palette indexes (row-major) and the palette, 256 entries of red, green and
// blue with 8-bit components. The first frame is stored whole, every later one as the change from the one
// before (only the palette entries that changed, only the lines that changed). 0, or -1 (message given).
int flicWriterAddFrame(FlicWriter& writer, const uint8_t* pixels, const uint8_t* palette);
// Writes the ring frame (the change from the last frame back to the first) and the final header, and
// closes the file. 0, or -1 after a message when a write failed or no frame was added (the file is removed
// then). At most 65535 frames are kept; further frames make close fail.
int flicWriterClose(FlicWriter& writer, const char* path);

// ---- the encoders (chunk data after the 6-byte chunk header)
// ------------------------------------------------ COLOR_256 for the entries of palette that differ from
// previous (all 256 in one packet when previous is nullptr). out stays empty when nothing changed.
void encodeColour256(const uint8_t* previous, const uint8_t* palette, FlicBytes& out);
// BYTE_RUN of a whole image.
void encodeByteRun(const uint8_t* pixels, int width, int height, FlicBytes& out);
// DELTA_FLC from previous to pixels; out stays empty when no pixel changed.
void encodeDeltaFlc(const uint8_t* previous, const uint8_t* pixels, int width, int height, FlicBytes& out);
// Appends a chunk (6-byte header, data, a pad byte to an even size) to a frame's chunk bytes.
void appendChunk(FlicBytes& frame, int type, const FlicBytes& data);
// A whole frame: its 16-byte header (size, F1FAh, chunk count) and its chunk bytes.
FlicBytes makeFrame(int chunkCount, const FlicBytes& chunks);
// Little-endian helpers for building FLIC bytes.
void putLe16(FlicBytes& out, uint32_t v);
void putLe32(FlicBytes& out, uint32_t v);
