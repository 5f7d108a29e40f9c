// World files NAME.ZOW: a running world as it stands between two ticks, saved whole so that a run resumed
// from it continues exactly as the saved run would have.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr char kWorldExtension[] = "ZOW";
// The layout's version, in the header. A reader refuses every other version.
inline constexpr uint32_t kWorldFileVersion = 1;
// No pool can have more records than both limits allow (two signed 16-bit settings), grown in steps.
inline constexpr uint32_t kWorldPoolLimit = 1u << 17;

// The world file is binary, little-endian:
//   header  "ZOAWORLD", u32 version, u32 length of the body, u32 CRC-32 of the body
//   body    the simulation record (name, slots, the 19 settings, lab notes), the 12 species records, the
//           species colours, the generator's state, the time, the run settings (Exploding Death, Auto-Stop),
//           the pool's size and counts, the length of every cell list (row by row), of the explosion list
//           and of the free list, then every pool record with every field in list order (the cells row by
//           row, each list from its head, then the explosion markers newest first, then the free list), and
//           last an attachment: a u32 length and that many bytes that the world does not use (zoalab keeps
//           a run's output so far there).
// Nothing of the engine's scratch is saved (census tables, scan order): it is rebuilt as the next tick needs.

// The whole file for the world as it stands (the globals of sim/world.h), with attachment at its end.
void encodeWorld(const std::string& attachment, std::string* bytes);

// Reads a world from bytes and puts it in place of the current one: the pool is made the file's size, every
// record takes its list, fields and order, and the simulation, species, colours, generator, time and run
// settings theirs. The file is refused, and the current world kept as it was, when it is not a world file,
// has another version, is truncated, fails its checksum, or holds a world that is not whole (the lists do not
// account for the pool, a count or a field out of range: everything the invariant check covers). Returns 0
// (with the attachment), or -1 with a one-line reason in why.
int decodeWorld(const char* bytes, size_t size, std::string* attachment, char* why, int whySize);

// Saves the world to path, replacing the file atomically (a failed save leaves the old file). 0, or -1.
int saveWorldFile(const char* path, const std::string& attachment);

// Loads the world file at path as decodeWorld does. 0, or -1 with the reason in why.
int loadWorldFile(const char* path, std::string* attachment, char* why, int whySize);

// The CRC-32 (IEEE 802.3, as zlib computes it) of size bytes.
uint32_t crc32Of(const void* data, size_t size);

// The time of the world in the world file at path, read without loading it: 0, or -1 when the file cannot
// be read or its header or checksum is not right (loading it would fail).
int peekWorldTime(const char* path, uint32_t* time);
