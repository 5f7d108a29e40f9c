// Creative Voice (.VOC) files: decoding their 8-bit sound into samples at the mixer's rate.
//
// File layout (little-endian): the 20 bytes "Creative Voice File\x1A", a 16-bit offset of the first block,
// a 16-bit version and a 16-bit check word; then blocks of one type byte and (except type 0) a 24-bit
// length of the bytes that follow:
//   0 terminator
//   1 sound data: a rate byte r (rate = 1000000 / (256 - r) Hz), a codec byte (0: 8-bit unsigned PCM),
//     then the samples
//   2 continuation: more samples in the format of the last type 1 block
//   3 silence: a 16-bit count - 1 of silent samples, a rate byte
//   others (markers, text, repeats, extended formats) are skipped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The longest sound kept: later samples are dropped.
constexpr long kVocMaxSeconds = 60;

// Decodes a whole file into signed 16-bit samples at kAudioRate, appended to out (cleared first).
// Returns 0, or -1 when the bytes are not a VOC file or hold no sound. A block whose length runs past the
// end is used as far as the bytes go; a block in a codec other than 8-bit PCM is skipped; nothing is read
// outside data[0 .. size).
int vocDecode(const uint8_t* data, size_t size, std::vector<int16_t>& out);

// Resamples 8-bit unsigned samples at `rate` Hz to signed 16-bit samples at kAudioRate (linear
// interpolation), appended to out, stopping at `limit` samples in out.
void vocResample(const uint8_t* samples, size_t count, long rate, std::vector<int16_t>& out, size_t limit);
