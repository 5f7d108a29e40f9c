// World files: encoding the world between two ticks, and reading one back whole or not at all.
#include "persist/world_file.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "persist/persist_hooks.h"
#include "persist/safe_write.h"
#include "sim/world.h"
#include "sim/world_check.h"

namespace {

// The first eight bytes of every world file; decodeWorld and peekWorldTime compare them before
// they read anything else.
constexpr char kMagic[8] = {'Z', 'O', 'A', 'W', 'O', 'R', 'L', 'D'};
// Magic (8 bytes) plus version, body length and body CRC-32 (4 bytes each): 8 + 3 × 4 = 20 bytes
// before the body.
constexpr size_t kHeaderSize = 20;
// One list head per cell; the body stores the cells row after row, so cell index c is row c /
// kCellColumns, column c % kCellColumns.
constexpr int kCellCount = kCellRows * kCellColumns;
// A file larger than this cannot be a world: the pool's records and a generous attachment.
constexpr size_t kLargestFile = size_t{1} << 31;

// ---- writing

struct Writer {
  // Appends little-endian integers to *out. For example, u32(0x12345678) appends 78 56 34 12,
  // since u32 writes the low half first and u16 writes the low byte first.
  std::string* out;
  void u8(unsigned v) { out->push_back(static_cast<char>(v & 0xFF)); }
  void u16(unsigned v) {
    u8(v);
    u8(v >> 8);
  }
  void u32(uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  }
  // Negative values go out as two's complement, so -1 becomes FF FF.
  void i16(int16_t v) { u16(static_cast<uint16_t>(v)); }
  void bytes(const void* data, size_t n) { out->append(static_cast<const char*>(data), n); }
};

// Writes one species: kGeneCount genes, the six other values in the order getSpecies reads them,
// and the whole name field, including any bytes after its terminator.
void putSpecies(Writer& w, const Species& s) {
  for (int k = 0; k < kGeneCount; k++) {
    w.i16(s.actionGenes[k]);
  }
  w.i16(s.metabolism);
  w.i16(s.spawnThreshold);
  w.i16(s.geneMutationRate);
  w.i16(s.metabolismMutationRate);
  w.i16(s.thresholdMutationRate);
  w.i16(s.reservedValue);
  w.bytes(s.speciesName, kNameSize);
}

// One pool record is x, y, ten single bytes, energy and the genes, which is 16 bytes plus
// kGeneCount. next is not stored, because the lengths written before the records tell which list
// each record belongs to.
void putRecord(Writer& w, const WorldObject& o) {
  w.i16(o.x);
  w.i16(o.y);
  const uint8_t small[10] = {o.stepFraction, o.speed,       o.heading,        o.processed,
                             o.nextSpeed,    o.nextHeading, o.spawnThreshold, o.energyFraction,
                             o.speciesIndex, o.metabolism};
  w.bytes(small, sizeof small);
  w.i16(o.energy);
  w.bytes(o.genes, kGeneCount);
}

// Counts the records reachable from head; an empty list gives 0.
int listLength(const WorldObject* head) {
  int n = 0;
  for (; head != nullptr; head = head->next) {
    n++;
  }
  return n;
}

// ---- the world as read, before it is put in place

struct WorldImage {
  // Everything decodeWorld reads is held here before any global is touched, so a damaged file can
  // be refused while the current world is still in place.
  Simulation simulation;
  Species species[kSpeciesSlots];
  uint8_t colours[kCensusKinds];
  uint16_t rng;
  uint32_t time;
  int explodingDeath;
  int16_t autoStop;
  uint32_t poolSize;
  uint32_t population;
  uint32_t plantCount;
  uint32_t speciesCount[kSpeciesSlots];
  // Lengths of the cell lists in row-major order; together with explosionLength and freeLength
  // they must add up to poolSize.
  uint32_t cellLength[kCellCount];
  uint32_t explosionLength;
  uint32_t freeLength;
  std::vector<WorldObject> records;  // in list order; next unused
};

// Mirrors Writer. A read past end never touches memory beyond it: it sets short_, which stays set,
// and yields zeros, so a group of fields can be read and checked once.
struct Reader {
  const unsigned char* p;
  const unsigned char* end;
  int short_ = 0;  // read past the end
  unsigned u8() {
    if (p >= end) {
      short_ = 1;
      return 0;
    }
    return *p++;
  }
  unsigned u16() {
    unsigned lo = u8();
    // lo is read in its own statement, so the low byte is taken first; for example, bytes 34 12
    // give 0x1234.
    return lo | (u8() << 8);
  }
  uint32_t u32() {
    uint32_t lo = u16();
    return lo | (static_cast<uint32_t>(u16()) << 16);
  }
  int16_t i16() { return static_cast<int16_t>(static_cast<uint16_t>(u16())); }
  // A request longer than what remains zero-fills the destination and moves p to end, so every
  // later read also comes back short.
  void bytes(void* to, size_t n) {
    if (static_cast<size_t>(end - p) < n) {
      short_ = 1;
      std::memset(to, 0, n);
      p = end;
      return;
    }
    std::memcpy(to, p, n);
    p += n;
  }
};

// Mirrors putSpecies; the field order must stay the same in both.
void getSpecies(Reader& r, Species& s) {
  for (int k = 0; k < kGeneCount; k++) {
    s.actionGenes[k] = r.i16();
  }
  s.metabolism = r.i16();
  s.spawnThreshold = r.i16();
  s.geneMutationRate = r.i16();
  s.metabolismMutationRate = r.i16();
  s.thresholdMutationRate = r.i16();
  s.reservedValue = r.i16();
  r.bytes(s.speciesName, kNameSize);
}

void getRecord(Reader& r, WorldObject& o) {
  // Resets the record first, so next and every field the file does not carry start from their
  // defaults.
  o = WorldObject{};
  o.x = r.i16();
  o.y = r.i16();
  uint8_t small[10];
  r.bytes(small, sizeof small);
  o.stepFraction = small[0];
  o.speed = small[1];
  o.heading = small[2];
  o.processed = small[3];
  o.nextSpeed = small[4];
  o.nextHeading = small[5];
  o.spawnThreshold = small[6];
  o.energyFraction = small[7];
  o.speciesIndex = small[8];
  o.metabolism = small[9];
  o.energy = r.i16();
  r.bytes(o.genes, kGeneCount);
}

// Copies text into why, cut to whySize, and returns -1, so a check can end with return fail(...).
int fail(char* why, int whySize, const char* text) {
  std::snprintf(why, static_cast<size_t>(whySize), "%s", text);
  return -1;
}

// True when a zero byte lies within the first size bytes; for example, a name of kNameSize
// non-zero bytes fails.
int terminated(const char* field, int size) {
  return std::memchr(field, 0, static_cast<size_t>(size)) != nullptr;
}

// Every text field ends within its room, and the settings that no panel changes have their values.
int checkRecords(const WorldImage& w, char* why, int whySize) {
  const Simulation& s = w.simulation;
  int texts = terminated(s.name, kNameSize);
  for (int i = 0; i < kSpeciesSlots; i++) {
    texts =
        texts && terminated(s.speciesSlots[i], kSlotSize) && terminated(w.species[i].speciesName, kNameSize);
  }
  for (int i = 0; i < kLabNoteLines; i++) {
    texts = texts && terminated(s.labNotes[i], kLabNoteSize);
  }
  if (!texts) {
    return fail(why, whySize, "damaged: a name or a lab note runs past its field");
  }
  const WorldSettings& g = s.settings;
  // The fixed settings must hold exactly the values adjustLoadedSettings gives them; the others
  // only need to lie in their ranges.
  if (g.lengthOfYear != 500 || g.seasonSeverity != 0 || g.teamSize != 3 || g.highRes != 0 ||
      g.actionRadius != 8 || g.barrierPattern != 0 || g.reservedSetting != 0 || g.plantPattern < 0 ||
      g.plantPattern > 2 || g.randomOn < 0 || g.randomOn > 1 || g.randomSeed < 0 || g.maxTotalPop < 0 ||
      g.plantMaxPop < 0) {
    return fail(why, whySize, "inconsistent: a world setting is out of its range");
  }
  if (w.explodingDeath < 0 || w.explodingDeath > 1 || w.autoStop < 0 || w.autoStop > kActiveSlots) {
    return fail(why, whySize, "inconsistent: a run setting is out of its range");
  }
  for (int i = 0; i < kCensusKinds; i++) {
    // The colours are unsigned, so only the upper bound needs a check.
    if (w.colours[i] > 15) {
      return fail(why, whySize, "inconsistent: a species colour is out of 0..15");
    }
  }
  return 0;
}

// Reads the body into image: 0, or -1 with the reason.
int readBody(const unsigned char* body, size_t size, WorldImage& w, std::string* attachment, char* why,
             int whySize) {
  // The read order must match encodeWorld field for field.
  Reader r{body, body + size};
  Simulation& s = w.simulation;
  r.bytes(s.name, kNameSize);
  r.bytes(s.speciesSlots, sizeof s.speciesSlots);
  // The settings are read as kWorldSettingsCount consecutive int16_t values starting at
  // plantFoodEnergy, the same way encodeWorld writes them.
  int16_t* settings = &s.settings.plantFoodEnergy;
  for (int i = 0; i < kWorldSettingsCount; i++) {
    settings[i] = r.i16();
  }
  r.bytes(s.labNotes, sizeof s.labNotes);
  for (Species& species : w.species) {
    getSpecies(r, species);
  }
  r.bytes(w.colours, sizeof w.colours);
  w.rng = static_cast<uint16_t>(r.u16());
  w.time = r.u32();
  w.explodingDeath = static_cast<int>(r.u8());
  w.autoStop = r.i16();
  w.poolSize = r.u32();
  w.population = r.u32();
  w.plantCount = r.u32();
  for (uint32_t& count : w.speciesCount) {
    count = r.u32();
  }
  // The sum is kept in 64 bits: the lengths are separate 32-bit values, so a 32-bit total could
  // wrap around and match poolSize by accident.
  uint64_t listed = 0;
  for (uint32_t& length : w.cellLength) {
    length = r.u32();
    listed += length;
  }
  w.explosionLength = r.u32();
  w.freeLength = r.u32();
  listed += uint64_t{w.explosionLength} + w.freeLength;
  // One check covers every fixed-size field above, because short_ stays set once any read has run
  // out.
  if (r.short_) {
    return fail(why, whySize, "damaged: the world ends early");
  }
  if (w.poolSize > kWorldPoolLimit) {
    return fail(why, whySize, "inconsistent: the pool is larger than any simulation can make it");
  }
  // Each record belongs to exactly one list. For example, a pool of 100 with 60 cell records and 5
  // explosions needs a free list of 35.
  if (listed != w.poolSize) {
    return fail(why, whySize, "inconsistent: the lists do not hold the pool's records");
  }
  constexpr size_t kRecordBytes = 25;
  // Checked before resize, so a short file cannot make the vector allocate poolSize records. 25
  // must equal the bytes putRecord writes.
  if (static_cast<size_t>(r.end - r.p) < w.poolSize * kRecordBytes) {
    return fail(why, whySize, "damaged: the pool's records end early");
  }
  w.records.resize(w.poolSize);
  for (WorldObject& record : w.records) {
    getRecord(r, record);
  }
  // The attachment's length must account for exactly the bytes left, so trailing data is refused
  // too.
  uint32_t attached = r.u32();
  if (r.short_ || static_cast<size_t>(r.end - r.p) != attached) {
    return fail(why, whySize, "damaged: the attachment's length does not match the file");
  }
  attachment->assign(reinterpret_cast<const char*>(r.p), attached);
  return 0;
}

// Puts image in place of the current world. 0, or -1 when the pool's memory cannot be had (message shown).
int applyImage(const WorldImage& w) {
  // The current pool is released; growPool then provides the records that are taken off the free
  // list and filled in list order.
  releasePool();
  simulation = w.simulation;
  for (int i = 0; i < kSpeciesSlots; i++) {
    speciesTable[i] = w.species[i];
  }
  std::memcpy(speciesColours, w.colours, sizeof speciesColours);
  rngState = w.rng;
  explodingDeath = w.explodingDeath;
  autoStop = w.autoStop;
  if (growPool(static_cast<int>(w.poolSize)) != 0) {
    return -1;
  }
  // Collects every record growPool put on the free list, so that all the lists below can be
  // rebuilt from scratch.
  std::vector<WorldObject*> taken;
  taken.reserve(w.poolSize);
  while (environment.freeList != nullptr) {
    taken.push_back(environment.freeList);
    environment.freeList = environment.freeList->next;
  }
  // An index into both taken and w.records. It runs through the cells, then the explosions, then
  // the free list, which is the order encodeWorld wrote them in.
  size_t at = 0;
  // Links the next n records as one list from its head.
  auto linkList = [&](WorldObject** head, uint32_t n) {
    WorldObject** link = head;
    for (uint32_t k = 0; k < n; k++, at++) {
      // Copying the record also copies its next field. That field is overwritten by the next
      // pass's *link, or by the final *link = nullptr.
      WorldObject* record = taken[at];
      *record = w.records[at];
      *link = record;
      link = &record->next;
    }
    *link = nullptr;
  };
  for (int cell = 0; cell < kCellCount; cell++) {
    linkList(&environment.cells[cell / kCellColumns][cell % kCellColumns], w.cellLength[cell]);
  }
  // The explosions and the free list follow the cells. Because the lengths add up to poolSize, at
  // ends at poolSize.
  linkList(&environment.explosions, w.explosionLength);
  linkList(&environment.freeList, w.freeLength);
  environment.population = static_cast<int>(w.population);
  environment.plantCount = static_cast<int>(w.plantCount);
  for (int i = 0; i < kSpeciesSlots; i++) {
    environment.speciesCount[i] = static_cast<int>(w.speciesCount[i]);
  }
  environment.time = w.time;
  return 0;
}

// Counts beyond the pool's size are refused before they reach the environment's int fields.
int countsFit(const WorldImage& w) {
  int fit = w.population <= w.poolSize && w.plantCount <= w.poolSize;
  for (uint32_t count : w.speciesCount) {
    fit = fit && count <= w.poolSize;
  }
  return fit;
}

}  // namespace

// The standard reflected CRC-32 (polynomial 0xEDB88320, initial and final value 0xFFFFFFFF); for
// example, the nine bytes "123456789" give 0xCBF43926.
uint32_t crc32Of(const void* data, size_t size) {
  static uint32_t table[256];
  // The table is built on the first call. A built table never has 0 at index 1, so that entry
  // shows whether it is ready.
  if (table[1] == 0) {
    for (uint32_t i = 0; i < 256; i++) {
      uint32_t c = i;
      for (int k = 0; k < 8; k++) {
        c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      }
      table[i] = c;
    }
  }
  uint32_t crc = 0xFFFFFFFFu;
  const unsigned char* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; i++) {
    crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
  }
  return crc ^ 0xFFFFFFFFu;
}

// The body is built first, so that its length and checksum can go into the header in front of it.
void encodeWorld(const std::string& attachment, std::string* bytes) {
  std::string body;
  Writer w{&body};
  w.bytes(simulation.name, kNameSize);
  w.bytes(simulation.speciesSlots, sizeof simulation.speciesSlots);
  const int16_t* settings = &simulation.settings.plantFoodEnergy;
  for (int i = 0; i < kWorldSettingsCount; i++) {
    w.i16(settings[i]);
  }
  w.bytes(simulation.labNotes, sizeof simulation.labNotes);
  for (const Species& species : speciesTable) {
    putSpecies(w, species);
  }
  w.bytes(speciesColours, sizeof speciesColours);
  w.u16(rngState);
  w.u32(environment.time);
  w.u8(static_cast<unsigned>(explodingDeath));
  w.i16(static_cast<int16_t>(autoStop));
  w.u32(static_cast<uint32_t>(environment.poolSize));
  w.u32(static_cast<uint32_t>(environment.population));
  w.u32(static_cast<uint32_t>(environment.plantCount));
  for (int count : environment.speciesCount) {
    w.u32(static_cast<uint32_t>(count));
  }
  // All the list lengths come before any record, so the reader knows where each list starts before
  // reading the records.
  for (int row = 0; row < kCellRows; row++) {
    for (int column = 0; column < kCellColumns; column++) {
      w.u32(static_cast<uint32_t>(listLength(environment.cells[row][column])));
    }
  }
  w.u32(static_cast<uint32_t>(listLength(environment.explosions)));
  w.u32(static_cast<uint32_t>(listLength(environment.freeList)));
  for (int row = 0; row < kCellRows; row++) {
    for (int column = 0; column < kCellColumns; column++) {
      for (const WorldObject* o = environment.cells[row][column]; o != nullptr; o = o->next) {
        putRecord(w, *o);
      }
    }
  }
  for (const WorldObject* o = environment.explosions; o != nullptr; o = o->next) {
    putRecord(w, *o);
  }
  for (const WorldObject* o = environment.freeList; o != nullptr; o = o->next) {
    putRecord(w, *o);
  }
  // The attachment comes last, after its length, which readBody requires to match the bytes left
  // exactly.
  w.u32(static_cast<uint32_t>(attachment.size()));
  w.bytes(attachment.data(), attachment.size());

  bytes->clear();
  Writer h{bytes};
  h.bytes(kMagic, sizeof kMagic);
  h.u32(kWorldFileVersion);
  h.u32(static_cast<uint32_t>(body.size()));
  h.u32(crc32Of(body.data(), body.size()));
  bytes->append(body);
}

// The checks run from cheapest to most costly: magic, header size, version, exact body length,
// CRC, field decoding and range checks. Only after all of them is the world replaced.
int decodeWorld(const char* bytes, size_t size, std::string* attachment, char* why, int whySize) {
  if (size < sizeof kMagic || std::memcmp(bytes, kMagic, sizeof kMagic) != 0) {
    return fail(why, whySize, "not a world file");
  }
  if (size < kHeaderSize) {
    return fail(why, whySize, "damaged: the file ends inside its header");
  }
  Reader head{reinterpret_cast<const unsigned char*>(bytes) + sizeof kMagic,
              reinterpret_cast<const unsigned char*>(bytes) + kHeaderSize};
  const uint32_t version = head.u32();
  const uint32_t length = head.u32();
  const uint32_t crc = head.u32();
  if (version != kWorldFileVersion) {
    std::snprintf(why, static_cast<size_t>(whySize),
                  "written in version %u of the world file (this program reads version %u)", version,
                  kWorldFileVersion);
    return -1;
  }
  // size is at least kHeaderSize here, so the subtraction cannot wrap.
  if (size - kHeaderSize < length) {
    return fail(why, whySize, "damaged: the file is shorter than its header says (truncated?)");
  }
  if (size - kHeaderSize > length) {
    return fail(why, whySize, "damaged: the file is longer than its header says");
  }
  const unsigned char* body = reinterpret_cast<const unsigned char*>(bytes) + kHeaderSize;
  if (crc32Of(body, length) != crc) {
    return fail(why, whySize, "damaged: its checksum does not match its contents");
  }
  // Being static keeps the large image off the stack; its records vector is reused from call to
  // call.
  static WorldImage image;
  std::string attached;
  if (readBody(body, length, image, &attached, why, whySize) != 0 || checkRecords(image, why, whySize) != 0) {
    return -1;
  }
  if (!countsFit(image)) {
    return fail(why, whySize, "inconsistent: a count is larger than the pool");
  }
  // The current world is kept as it stands, to be put back when the new one fails its checks.
  std::string previous;
  // Encoded with an empty attachment and decoded into kept, so that kept can be applied again if
  // the new world fails. If it cannot be read back, a failure leaves whatever applyImage
  // installed.
  encodeWorld(std::string(), &previous);
  static WorldImage kept;
  std::string ignored;
  char unused[8];
  const int keptReadable =
      readBody(reinterpret_cast<const unsigned char*>(previous.data()) + kHeaderSize,
               previous.size() - kHeaderSize, kept, &ignored, unused, sizeof unused) == 0;
  char what[200];
  int failed = 0;
  if (applyImage(image) != 0) {
    failed = fail(why, whySize, "there is not enough memory for its pool");
  } else if (checkWorld(what, sizeof what) != 0) {
    std::snprintf(why, static_cast<size_t>(whySize), "inconsistent: %s", what);
    failed = -1;
  }
  if (failed != 0) {
    if (keptReadable) {
      applyImage(kept);
    }
    return -1;
  }
  // The caller's attachment changes only on success.
  attachment->swap(attached);
  callSetSpeciesCaptions();
  return 0;
}

// Saves through replaceFile, so a failed save keeps the previous file. An encoding larger than
// kLargestFile is refused, as readWhole would refuse it on load.
int saveWorldFile(const char* path, const std::string& attachment) {
  std::string bytes;
  encodeWorld(attachment, &bytes);
  if (bytes.size() > kLargestFile) {
    return -1;
  }
  return replaceFile(path, bytes.data(), static_cast<int>(bytes.size()));
}

namespace {

// The whole file at path into bytes: 0, or -1 with the reason.
int readWhole(const char* path, std::string& bytes, char* why, int whySize) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) {
    return fail(why, whySize, "cannot be opened");
  }
  // Reads 64 KiB at a time and stops as soon as the total passes kLargestFile, so an oversized
  // file is not read to its end.
  char chunk[1 << 16];
  size_t n = 0;
  int tooLarge = 0;
  while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    bytes.append(chunk, n);
    if (bytes.size() > kLargestFile) {
      tooLarge = 1;
      break;
    }
  }
  // fread returns 0 both at end of file and on error; ferror tells the two apart.
  const int readFailed = std::ferror(file);
  std::fclose(file);
  if (readFailed) {
    return fail(why, whySize, "cannot be read");
  }
  if (tooLarge) {
    return fail(why, whySize, "too large for a world file");
  }
  return 0;
}

}  // namespace

int loadWorldFile(const char* path, std::string* attachment, char* why, int whySize) {
  std::string bytes;
  if (readWhole(path, bytes, why, whySize) != 0) {
    return -1;
  }
  return decodeWorld(bytes.data(), bytes.size(), attachment, why, whySize);
}

// Checks magic, version, length and CRC as decodeWorld does, but decodes only the time field and
// leaves the current world alone; a file failing any check gives -1.
int peekWorldTime(const char* path, uint32_t* time) {
  std::string bytes;
  char why[8];
  if (readWhole(path, bytes, why, sizeof why) != 0 || bytes.size() < kHeaderSize ||
      std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    return -1;
  }
  Reader head{reinterpret_cast<const unsigned char*>(bytes.data()) + sizeof kMagic,
              reinterpret_cast<const unsigned char*>(bytes.data()) + kHeaderSize};
  const uint32_t version = head.u32();
  const uint32_t length = head.u32();
  const uint32_t crc = head.u32();
  const unsigned char* body = reinterpret_cast<const unsigned char*>(bytes.data()) + kHeaderSize;
  if (version != kWorldFileVersion || bytes.size() - kHeaderSize != length || crc32Of(body, length) != crc) {
    return -1;
  }
  // The time follows the simulation, the species, the colours and the generator's state.
  const size_t at = kNameSize + sizeof simulation.speciesSlots + 2 * kWorldSettingsCount +
                    sizeof simulation.labNotes + kSpeciesSlots * (2 * (kGeneCount + 6) + kNameSize) +
                    kCensusKinds + 2;
  // A body too short to reach the time gives -1 instead of a value read from zeros.
  if (length < at + 4) {
    return -1;
  }
  Reader field{body + at, body + length};
  *time = field.u32();
  return 0;
}
