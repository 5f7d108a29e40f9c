// Writing an FLC animation frame by frame: the header, the first frame whole, deltas, the ring frame.
#include "tools/flicwrite/flic_writer.h"

#include <cstdio>
#include <cstring>

namespace {

// The header is always padded to this many bytes, so the first frame begins at offset 128.
constexpr int kHeaderSize = 128;
// The frame count is written as a 16-bit field of the header, so 65535 is the largest count it can
// hold.
constexpr int kMaxFrames = 65535;

// Writes every byte or fails. A short write sets w.failed, which stays set so that close refuses
// the file. An empty buffer writes nothing and succeeds.
int writeBytes(FlicWriter& w, const FlicBytes& bytes) {
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), w.file) != bytes.size()) {
    w.failed = 1;
    return -1;
  }
  return 0;
}

// Field offsets: size 0, magic 4, frames 6, width 8, height 10, depth 12, flags 14, speed 16,
// aspect 40 and 42, and the first and second frame offsets at 80 and 84.
FlicBytes header(const FlicWriter& w, uint32_t fileSize) {
  FlicBytes h;
  putLe32(h, fileSize);
  putLe16(h, 0xAF12);
  putLe16(h, static_cast<uint32_t>(w.frames));
  putLe16(h, static_cast<uint32_t>(w.width));
  putLe16(h, static_cast<uint32_t>(w.height));
  putLe16(h, 8);  // bits a pixel
  putLe16(h, 3);  // flags: the file was finished and closed properly
  putLe32(h, w.speed);
  h.resize(40, 0);  // reserved, dates and creator ids stay 0
  putLe16(h, 6);    // aspect: the pixels of 320 x 200 on a 4:3 screen are 6:5
  putLe16(h, 5);
  h.resize(80, 0);
  putLe32(h, w.firstFrameOffset);
  putLe32(h, w.secondFrameOffset);
  h.resize(kHeaderSize, 0);
  return h;
}

// The frame that turns the picture (from, fromPalette) into (to, toPalette).
FlicBytes deltaFrame(const FlicWriter& w, const uint8_t* fromPalette, const uint8_t* toPalette,
                     const uint8_t* from, const uint8_t* to) {
  // count holds only the chunks actually appended, so a frame where nothing changed is a frame
  // header with zero chunks.
  FlicBytes chunks;
  FlicBytes data;
  int count = 0;
  encodeColour256(fromPalette, toPalette, data);
  if (!data.empty()) {
    appendChunk(chunks, 4, data);
    count++;
  }
  encodeDeltaFlc(from, to, w.width, w.height, data);
  if (!data.empty()) {
    appendChunk(chunks, 7, data);
    count++;
  }
  return makeFrame(count, chunks);
}

}  // namespace

int flicWriterOpen(FlicWriter& w, const char* path, int width, int height, uint32_t speedMs) {
  // Resetting first leaves file null after any failed open, and both add and close then return -1.
  w = FlicWriter{};
  // Width and height go into 16-bit header fields.
  if (width < 1 || width > 32767 || height < 1 || height > 32767) {
    std::fprintf(stderr, "flicwrite: %d x %d is not a size an animation can have\n", width, height);
    return -1;
  }
  w.file = openOutput(&w.output, path);
  if (w.file == nullptr) {
    std::fprintf(stderr, "flicwrite: can't write %s: %s\n", path, w.output.why);
    return -1;
  }
  w.width = width;
  w.height = height;
  w.speed = speedMs;
  // The header is written again, complete, by close.
  if (writeBytes(w, header(w, 0)) != 0) {
    std::fprintf(stderr, "flicwrite: can't write %s\n", path);
    abandonOutput(&w.output);
    w.file = nullptr;
    return -1;
  }
  return 0;
}

int flicWriterAddFrame(FlicWriter& w, const uint8_t* pixels, const uint8_t* palette) {
  if (w.file == nullptr) {
    return -1;
  }
  if (w.frames >= kMaxFrames) {
    w.failed = 1;
    std::fprintf(stderr, "flicwrite: an animation holds at most %d frames\n", kMaxFrames);
    return -1;
  }
  // size_t keeps the product from overflowing. For example, 320 x 200 gives 64000 indexes to copy.
  size_t area = static_cast<size_t>(w.width) * static_cast<size_t>(w.height);
  // The position before the frame is written is the frame's offset, as the header records it.
  long at = std::ftell(w.file);
  FlicBytes frame;
  // The first frame always has two chunks: all 256 palette entries and the whole picture. Its
  // pixels and palette are kept for the ring frame.
  if (w.frames == 0) {
    FlicBytes chunks;
    FlicBytes data;
    encodeColour256(nullptr, palette, data);
    appendChunk(chunks, 4, data);
    encodeByteRun(pixels, w.width, w.height, data);
    appendChunk(chunks, 15, data);
    frame = makeFrame(2, chunks);
    w.firstPixels.assign(pixels, pixels + area);
    std::memcpy(w.firstPalette, palette, 768);
    w.firstFrameOffset = static_cast<uint32_t>(at);
  } else {
    frame = deltaFrame(w, w.previousPalette, palette, w.previousPixels.data(), pixels);
    if (w.frames == 1) {
      w.secondFrameOffset = static_cast<uint32_t>(at);
    }
  }
  // The previous frame is updated before the write. A failed write leaves frames unchanged but
  // sets failed, so close gives up anyway.
  w.previousPixels.assign(pixels, pixels + area);
  std::memcpy(w.previousPalette, palette, 768);
  if (writeBytes(w, frame) != 0) {
    std::fprintf(stderr, "flicwrite: a frame could not be written\n");
    return -1;
  }
  w.frames++;
  return 0;
}

int flicWriterClose(FlicWriter& w, const char* path) {
  if (w.file == nullptr) {
    return -1;
  }
  // Nothing is finished when a write failed or no frame was added.
  int ok = !w.failed && w.frames > 0;
  if (ok) {
    long at = std::ftell(w.file);
    // With a single frame, the ring frame is the second frame in the file. Otherwise add already
    // recorded that offset.
    if (w.frames == 1) {
      w.secondFrameOffset = static_cast<uint32_t>(at);  // the ring frame follows frame 1 at once
    }
    // A failure here surfaces through w.failed, which the next statement checks.
    writeBytes(
        w, deltaFrame(w, w.previousPalette, w.firstPalette, w.previousPixels.data(), w.firstPixels.data()));
    // The end position after the ring frame is the whole file's size, and it goes into the header.
    long size = std::ftell(w.file);
    // Short-circuiting means the seek and the header rewrite happen only when everything before
    // them succeeded.
    ok = !w.failed && size > 0 && std::fseek(w.file, 0, SEEK_SET) == 0 &&
         writeBytes(w, header(w, static_cast<uint32_t>(size))) == 0;
  }
  // A failed recording leaves any older file of that name as it was.
  w.file = nullptr;
  // Failure abandons the output. Success finishes it, and if finishing fails, close fails too.
  if (!ok) {
    abandonOutput(&w.output);
  } else if (finishOutput(&w.output) != 0) {
    ok = 0;
  }
  if (!ok) {
    std::fprintf(stderr, "flicwrite: %s was not written%s\n", path, w.frames == 0 ? " (no frames)" : "");
    return -1;
  }
  return 0;
}
