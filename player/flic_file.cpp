// Opening an FLI or FLC animation, finding its frames and reading one frame at a time onto the screen.
#include "player/flic_file.h"

#include <cstdlib>
#include <cstring>

#include "persist/regular_file.h"

namespace {

constexpr size_t kReadPiece = 65520;  // a frame's data is read in pieces of at most this many bytes

uint16_t le16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<uint32_t>(p[3]) << 24;
}

void clearFlic(FlicFile& flic) {
  std::memset(&flic, 0, sizeof flic);
}

int failOpen(FlicFile& flic, int code) {
  std::fclose(flic.handle);
  clearFlic(flic);
  return code;
}

}  // namespace

int openFlic(FlicFile& flic, const char* name) {
  clearFlic(flic);
  // Only a regular file: a FIFO would block the player before its first frame.
  flic.handle = openRegularFile(name, nullptr);
  if (flic.handle == nullptr) {
    clearFlic(flic);
    return kFlicCantOpen;
  }
  flic.name = name;
  if (std::fseek(flic.handle, 0, SEEK_END) != 0 || (flic.fileSize = std::ftell(flic.handle)) < 0 ||
      std::fseek(flic.handle, 0, SEEK_SET) != 0) {
    return failOpen(flic, kFlicReadFailed);
  }
  FlicHeader& h = flic.header;
  if (std::fread(h.bytes, 1, kFlicHeaderSize, flic.handle) != static_cast<size_t>(kFlicHeaderSize)) {
    return failOpen(flic, kFlicReadFailed);
  }
  h.magic = le16(h.bytes + 4);
  h.frames = le16(h.bytes + 6);
  h.width = le16(h.bytes + 8);
  h.height = le16(h.bytes + 10);
  h.speed = le32(h.bytes + 16);
  h.firstFrame = le32(h.bytes + 80);
  h.secondFrame = le32(h.bytes + 84);
  if (h.magic == kFlcMagic) {
    if (std::fseek(flic.handle, static_cast<long>(h.firstFrame), SEEK_SET) != 0) {
      return failOpen(flic, kFlicReadFailed);
    }
    return 0;
  }
  if (h.magic == kFliMagic) {
    // An FLI counts its speed in 1/70 s (the VGA's retraces) and begins its frames after the header.
    h.firstFrame = kFlicHeaderSize;
    h.secondFrame = 0;
    h.speed = static_cast<uint32_t>(static_cast<uint64_t>(h.speed) * 1000 / 70);
    return 0;
  }
  return failOpen(flic, kFlicNotFlic);
}

void closeFlic(FlicFile& flic) {
  if (flic.handle != nullptr) {
    std::fclose(flic.handle);
  }
  clearFlic(flic);
}

int seekFlic(FlicFile& flic, uint32_t offset) {
  if (flic.handle == nullptr || std::fseek(flic.handle, static_cast<long>(offset), SEEK_SET) != 0) {
    return kFlicReadFailed;
  }
  return 0;
}

int findSecondFrame(FlicFile& flic) {
  if (seekFlic(flic, flic.header.firstFrame) != 0) {
    return kFlicReadFailed;
  }
  uint8_t frame[kFrameHeaderSize];
  if (std::fread(frame, 1, sizeof frame, flic.handle) != sizeof frame) {
    return kFlicReadFailed;
  }
  flic.header.secondFrame = flic.header.firstFrame + le32(frame);
  return 0;
}

int readFrame(FlicFile& flic, PlayerScreen& screen) {
  if (flic.handle == nullptr) {
    return kFlicReadFailed;
  }
  uint8_t frame[kFrameHeaderSize];
  if (std::fread(frame, 1, sizeof frame, flic.handle) != sizeof frame) {
    return kFlicReadFailed;
  }
  if (le16(frame + 4) != kFrameType) {
    return kFlicBadFrame;
  }
  int64_t rest = static_cast<int64_t>(le32(frame)) - kFrameHeaderSize;
  if (rest <= 0) {
    return 0;  // an empty frame: nothing drawn, it still takes its time
  }
  // A frame that claims more than the file still holds cannot be read: refused before any allocation.
  long at = std::ftell(flic.handle);
  if (at < 0 || rest > flic.fileSize - at) {
    return kFlicReadFailed;
  }
  uint8_t* data = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(rest)));
  if (data == nullptr) {
    return kFlicNoMemory;
  }
  for (size_t done = 0; done < static_cast<size_t>(rest);) {
    size_t piece =
        static_cast<size_t>(rest) - done < kReadPiece ? static_cast<size_t>(rest) - done : kReadPiece;
    if (std::fread(data + done, 1, piece, flic.handle) != piece) {
      std::free(data);
      return kFlicReadFailed;
    }
    done += piece;
  }
  decodeFrameChunks(data, static_cast<uint32_t>(rest), le16(frame + 6), screen, flic.x, flic.y,
                    flic.header.width, flic.header.height);
  std::free(data);
  return 0;
}
