// The files of a share link: a simulation file and its species files in one block, which the page
// compresses (deflate) and writes into the link's fragment in URL-safe base64.
//
// Layout: "ZSH1", a count (1 byte, 1..kShareMaxFiles), then per file: the name's length (1 byte), the name
// (a short file name NAME.ZOA or NAME.SPC in upper case), the size (4 bytes, little-endian, at most
// kShareMaxFileBytes) and the bytes. The first file is the one simulation file; the others are species
// files, each named once. Nothing follows the last file.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kShareMaxFiles = 13;               // a simulation and the species of its twelve slots
constexpr uint32_t kShareMaxFileBytes = 1 << 20;  // far above any real simulation or species file

struct ShareFile {
  char name[13];
  const uint8_t* data;  // into the block read
  uint32_t size;
};

// Reads a block. Returns the number of files (the simulation first), or -1 when the block is not one.
int shareBundleRead(const uint8_t* block, size_t size, ShareFile* files);
