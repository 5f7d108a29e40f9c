// The attachments zoalab keeps in world files: a run's output so far and an experiment seed's progress.
#include "tools/zoalab/lab_history.h"

#include <cstring>

namespace {

// Every attachment starts with these eight bytes and then one kind byte, and openKind checks both.
constexpr char kTag[8] = {'Z', 'O', 'A', 'L', 'A', 'B', '0', '1'};
constexpr uint8_t kRunKind = 1;
constexpr uint8_t kSeedKind = 2;

// Writes integers low byte first whatever the host's byte order, and text as a 64-bit length
// followed by its bytes.
struct Out {
  std::string* s;
  void u8(unsigned v) { s->push_back(static_cast<char>(v & 0xFF)); }
  void u32(uint32_t v) {
    for (int k = 0; k < 4; k++) {
      u8(v >> (8 * k));
    }
  }
  void u64(uint64_t v) {
    u32(static_cast<uint32_t>(v));
    u32(static_cast<uint32_t>(v >> 32));
  }
  // Stored as its bit pattern, so -1 becomes four 0xFF bytes and In::i32 gives -1 back.
  void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
  void text(const std::string& t) {
    u64(t.size());
    s->append(t);
  }
};

// Reading past end sets bad and returns zeros instead of stopping. A decoder therefore reads on
// and checks bad once at the end.
struct In {
  const unsigned char* p;
  const unsigned char* end;
  int bad = 0;
  unsigned u8() {
    if (p >= end) {
      bad = 1;
      return 0;
    }
    return *p++;
  }
  uint32_t u32() {
    uint32_t v = 0;
    for (int k = 0; k < 4; k++) {
      v |= static_cast<uint32_t>(u8()) << (8 * k);
    }
    return v;
  }
  uint64_t u64() {
    uint64_t lo = u32();
    return lo | (static_cast<uint64_t>(u32()) << 32);
  }
  int32_t i32() { return static_cast<int32_t>(u32()); }
  // A count of items of itemBytes each that must still fit in what is left.
  uint64_t count(uint64_t itemBytes) {
    uint64_t n = u64();
    // Dividing the bytes left, rather than multiplying n, cannot overflow. With 10 bytes left and
    // items of 4, at most 2 fit.
    if (bad || n > static_cast<uint64_t>(end - p) / itemBytes) {
      bad = 1;
      return 0;
    }
    return n;
  }
  void text(std::string* t) {
    // After a refused count n is 0, so t becomes empty and p stays where it is.
    uint64_t n = count(1);
    t->assign(reinterpret_cast<const char*>(p), static_cast<size_t>(n));
    p += n;
  }
};

void head(Out& o, uint8_t kind) {
  // assign discards what the output held, so each encoder starts from an empty string.
  o.s->assign(kTag, sizeof kTag);
  o.u8(kind);
}

// 1 when in starts with the tag and kind, 0 when it is empty or of another kind, -1 when it is damaged.
int openKind(const std::string& in, uint8_t kind, In* r) {
  // An empty attachment counts as none, not as damage.
  if (in.empty()) {
    return 0;
  }
  if (in.size() < sizeof kTag + 1 || std::memcmp(in.data(), kTag, sizeof kTag) != 0) {
    return -1;
  }
  const unsigned char* p = reinterpret_cast<const unsigned char*>(in.data());
  // A well-formed attachment of the other kind gives 0, so each decoder leaves the other kind
  // alone.
  if (p[sizeof kTag] != kind) {
    return 0;
  }
  *r = In{p + sizeof kTag + 1, p + in.size()};
  return 1;
}

// The field order must match getRecord exactly. extinct goes out as 64 bits, so -1 comes back as
// -1.
void putRecord(Out& o, const RunRecord& r) {
  o.i32(r.seed);
  o.u32(r.ticks);
  for (int s = 0; s < kExperimentSpecies; s++) {
    o.u64(static_cast<uint64_t>(r.extinct[s]));
    o.i32(r.finalCount[s]);
    o.i32(r.peak[s]);
    o.i32(r.metabolism[s]);
    o.i32(r.geneSets[s]);
  }
}

void getRecord(In& in, RunRecord* r) {
  r->seed = in.i32();
  r->ticks = in.u32();
  for (int s = 0; s < kExperimentSpecies; s++) {
    r->extinct[s] = static_cast<int64_t>(in.u64());
    r->finalCount[s] = in.i32();
    r->peak[s] = in.i32();
    r->metabolism[s] = in.i32();
    r->geneSets[s] = in.i32();
  }
}

}  // namespace

void encodeLabHistory(const LabHistory& h, std::string* out) {
  Out o{out};
  head(o, kRunKind);
  o.u64(h.endTime);
  o.u32(h.every);
  o.u64(h.dumpAt.size());
  for (uint32_t t : h.dumpAt) {
    o.u32(t);
  }
  o.text(h.output);
  o.u64(h.samples.size());
  for (const PlotSample& s : h.samples) {
    o.u32(s.time);
    o.i32(s.species0);
    o.i32(s.species1);
    o.i32(s.plants);
  }
  o.u8(h.recording ? 1 : 0);
  // Without recording, an empty text is written, so the decoded record is empty.
  o.text(h.recording ? h.record : std::string());
}

int decodeLabHistory(const std::string& in, LabHistory* h) {
  In r{nullptr, nullptr};
  int kind = openKind(in, kRunKind, &r);
  if (kind <= 0) {
    return kind;
  }
  h->endTime = r.u64();
  h->every = r.u32();
  // Each dump tick is a u32 of 4 bytes, and a sample is a u32 plus three i32, 16 bytes.
  uint64_t dumps = r.count(4);
  h->dumpAt.resize(static_cast<size_t>(dumps));
  for (uint32_t& t : h->dumpAt) {
    t = r.u32();
  }
  r.text(&h->output);
  uint64_t samples = r.count(16);
  h->samples.resize(static_cast<size_t>(samples));
  for (PlotSample& s : h->samples) {
    s.time = r.u32();
    s.species0 = r.i32();
    s.species1 = r.i32();
    s.plants = r.i32();
  }
  h->recording = static_cast<int>(r.u8());
  r.text(&h->record);
  // Trailing bytes, a recording flag other than 0 or 1, or an every of 0 mark the attachment as
  // damaged.
  if (r.bad || r.p != r.end || h->recording > 1 || h->every == 0) {
    return -1;
  }
  return 1;
}

void encodeSeedProgress(const SeedProgress& g, std::string* out) {
  Out o{out};
  head(o, kSeedKind);
  o.text(g.experiment);
  o.i32(g.seed);
  o.u8(g.finished ? 1 : 0);
  o.i32(g.aliveAtStart);
  putRecord(o, g.result.record);
  o.u64(g.result.samples.size());
  for (const PopSample& s : g.result.samples) {
    o.i32(s.species[0]);
    o.i32(s.species[1]);
    o.i32(s.plants);
  }
  o.text(g.result.genotypes);
}

int decodeSeedProgress(const std::string& in, SeedProgress* g) {
  In r{nullptr, nullptr};
  int kind = openKind(in, kSeedKind, &r);
  if (kind <= 0) {
    return kind;
  }
  r.text(&g->experiment);
  g->seed = r.i32();
  g->finished = static_cast<int>(r.u8());
  g->aliveAtStart = r.i32();
  g->result.failed = 0;
  getRecord(r, &g->result.record);
  // Each sample is three i32, 12 bytes.
  uint64_t samples = r.count(12);
  g->result.samples.resize(static_cast<size_t>(samples));
  for (PopSample& s : g->result.samples) {
    s.species[0] = r.i32();
    s.species[1] = r.i32();
    s.plants = r.i32();
  }
  r.text(&g->result.genotypes);
  // Leftover bytes or a finished flag other than 0 or 1 mean damage, as in decodeLabHistory.
  if (r.bad || r.p != r.end || g->finished > 1) {
    return -1;
  }
  return 1;
}
