// Checking and measuring effect (Creative Voice) and tune (Standard MIDI File) elements.
//
// Both readers take untrusted bytes: every length is checked against the data, nothing is read past it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct VocInfo {
  int rate;      // samples a second, from the first sound block's divisor
  long samples;  // 8-bit unsigned mono samples in all sound blocks
  long durationMs;
  int peak;                  // the largest distance of a sample from the silent value 128 (0..128)
  std::vector<uint8_t> pcm;  // the samples, in order
};

// Reads a Creative Voice file of 8-bit unsigned mono sound. Returns 0, or -1 with the reason in err.
int readVocInfo(const uint8_t* data, size_t size, VocInfo& info, std::string& err);

struct SmfInfo {
  int format;
  int tracks;
  int division;      // ticks to the quarter note
  long lengthTicks;  // the end of the longest track
  long durationMs;   // that end in time, through the tempo map (120 quarter notes a minute until set)
  long notes;        // note-ons of a non-zero velocity
  long hanging;      // notes still sounding where their track ends
  int endsTogether;  // 1 when every track ends at the same tick, as a tune that loops must
};

// Reads a Standard MIDI File. Returns 0, or -1 with the reason in err.
int readSmfInfo(const uint8_t* data, size_t size, SmfInfo& info, std::string& err);
