// Decoding Creative Voice files into samples at the mixer's rate, bounds-checked against the file.
#include "platform/voc.h"

#include <cstring>

#include "platform/audio.h"

static const char kVocMagic[] = "Creative Voice File\x1A";
constexpr size_t kVocMagicLength = 20;
constexpr size_t kVocHeaderLength = 26;

static long rateOfByte(uint8_t r) {
  return 1000000L / (256 - r);
}

void vocResample(const uint8_t* samples, size_t count, long rate, std::vector<int16_t>& out, size_t limit) {
  if (count == 0 || rate <= 0 || out.size() >= limit) {
    return;
  }
  // Output sample j stands at source position j * rate / kAudioRate, kept in 1/kAudioRate steps.
  uint64_t outCount = static_cast<uint64_t>(count) * kAudioRate / static_cast<uint64_t>(rate);
  if (outCount == 0) {
    outCount = 1;
  }
  if (outCount > limit - out.size()) {
    outCount = limit - out.size();
  }
  for (uint64_t j = 0; j < outCount; j++) {
    uint64_t at = j * static_cast<uint64_t>(rate);
    uint64_t i = at / kAudioRate;
    int64_t frac = static_cast<int64_t>(at % kAudioRate);
    int a = samples[i] - 128;
    int b = i + 1 < count ? samples[i + 1] - 128 : a;
    int v = a * 256 + static_cast<int>((b - a) * 256 * frac / kAudioRate);
    out.push_back(static_cast<int16_t>(v));
  }
}

static void appendSilence(long count, long rate, std::vector<int16_t>& out, size_t limit) {
  uint64_t n = static_cast<uint64_t>(count) * kAudioRate / static_cast<uint64_t>(rate);
  if (n > limit - out.size()) {
    n = limit - out.size();
  }
  out.insert(out.end(), n, 0);
}

int vocDecode(const uint8_t* data, size_t size, std::vector<int16_t>& out) {
  out.clear();
  if (data == nullptr || size < kVocHeaderLength || std::memcmp(data, kVocMagic, kVocMagicLength) != 0) {
    return -1;
  }
  size_t at = data[20] | (data[21] << 8);
  if (at < kVocHeaderLength) {
    return -1;  // the first block would lie inside the header
  }
  const size_t limit = static_cast<size_t>(kVocMaxSeconds * kAudioRate);
  long rate = 0;  // of the last sound block: continuations use it; 0 before any
  int codec = -1;
  while (at < size && out.size() < limit) {
    uint8_t type = data[at];
    if (type == 0) {
      break;
    }
    if (size - at < 4) {
      break;  // a block header cut off by the end of the file
    }
    size_t length = data[at + 1] | (data[at + 2] << 8) | (static_cast<size_t>(data[at + 3]) << 16);
    size_t body = at + 4;
    if (length > size - body) {
      length = size - body;  // played as far as the file goes
    }
    if (type == 1 && length >= 2) {
      rate = rateOfByte(data[body]);
      codec = data[body + 1];
      if (codec == 0) {
        vocResample(data + body + 2, length - 2, rate, out, limit);
      }
    } else if (type == 2 && rate > 0 && codec == 0) {
      vocResample(data + body, length, rate, out, limit);
    } else if (type == 3 && length >= 3) {
      long count = (data[body] | (data[body + 1] << 8)) + 1L;
      appendSilence(count, rateOfByte(data[body + 2]), out, limit);
    }
    at = body + length;
  }
  if (out.empty()) {
    return -1;
  }
  return 0;
}
