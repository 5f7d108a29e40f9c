// The files of an experiment: the runs file (a row a seed) and the populations file beside it, written and
// read back, so that zoalab merge can combine shards.
#include "tools/zoalab/experiment_files.h"

#include <cinttypes>
#include <cstddef>
#include <cstring>

#include "persist/regular_file.h"
#include "tools/zoalab/experiment_options.h"
#include "tools/zoalab/genotypes.h"

const char kRunsColumns[] =
    "seed,ticks,end,extinct0,extinct1,final0,final1,peak0,peak1,metabolism0,metabolism1,genesets0,genesets1";
const char kPopColumns[] = "seed,time,species0,species1,plants";

namespace {

constexpr int64_t kCountLimit = 1000000;  // far above any population the pool allows

struct Field {
  const char* begin;
  const char* end;
};

// Splits [begin, end) at commas; -1 unless it has exactly count fields.
int splitFields(const char* begin, const char* end, Field* fields, int count) {
  int n = 0;
  const char* start = begin;
  for (const char* p = begin;; p++) {
    if (p == end || *p == ',') {
      // A field beyond count fails at once, before anything is stored, so fields is never written
      // past its count entries.
      if (n == count) {
        return -1;
      }
      fields[n++] = Field{start, p};
      if (p == end) {
        break;
      }
      start = p + 1;
    }
  }
  // Too few fields fails as well, so a row must have exactly count fields.
  return n == count ? 0 : -1;
}

// Reads digits only, with no sign or spaces; leading zeros are accepted. Returns 0 with the number
// in *value, or -1 and leaves *value untouched.
int numberField(const Field& f, int64_t limit, int64_t* value) {
  // At most 12 digits keeps v far inside int64 while it is built, before the limit is checked.
  if (f.begin == f.end || f.end - f.begin > 12) {
    return -1;
  }
  int64_t v = 0;
  for (const char* p = f.begin; p < f.end; p++) {
    if (*p < '0' || *p > '9') {
      return -1;
    }
    v = v * 10 + (*p - '0');
  }
  if (v > limit) {
    return -1;
  }
  *value = v;
  return 0;
}

// 1 only when the field equals text exactly, not when it merely starts with it.
int fieldIs(const Field& f, const char* text) {
  size_t n = std::strlen(text);
  return static_cast<size_t>(f.end - f.begin) == n && std::memcmp(f.begin, text, n) == 0;
}

// "12.34" -> 1234; "" -> -1 (no animal alive).
int hundredthsField(const Field& f, int* value) {
  // An empty field is not an error: it stands for a species with no animal alive.
  if (f.begin == f.end) {
    *value = -1;
    return 0;
  }
  const char* dot = static_cast<const char*>(std::memchr(f.begin, '.', static_cast<size_t>(f.end - f.begin)));
  int64_t whole = 0;
  int64_t part = 0;
  // Exactly two digits must follow the dot. "12.34": the dot is at offset 2, f.end - dot is 3,
  // whole is 12 and part is 34, giving 1234. "12.3" and "12" fail; whole is capped at 1000, so the
  // result fits an int.
  if (dot == nullptr || f.end - dot != 3 || numberField(Field{f.begin, dot}, 1000, &whole) != 0 ||
      numberField(Field{dot + 1, f.end}, 99, &part) != 0) {
    return -1;
  }
  *value = static_cast<int>(whole * 100 + part);
  return 0;
}

// The lines of a whole file, each without its line end.
struct Lines {
  std::string text;
  // at is the offset of the next line; number counts the lines handed out, so it is the 1-based
  // number of the last one, as used in error messages.
  size_t at = 0;
  int number = 0;
  int next(const char** begin, const char** end) {
    // A line end at the very end of the text yields no extra empty line, but a blank line inside
    // the text is returned as an empty line.
    if (at >= text.size()) {
      return 0;
    }
    size_t stop = text.find('\n', at);
    if (stop == std::string::npos) {
      stop = text.size();
    }
    *begin = text.data() + at;
    *end = text.data() + stop;
    // Drops a '\r' before the '\n', so files with CRLF line ends read the same.
    if (*end > *begin && (*end)[-1] == '\r') {
      (*end)--;
    }
    at = stop + 1;
    number++;
    return 1;
  }
};

// The whole file into text; -1 with the reason in *why when it cannot be opened (a FIFO or device is
// refused, not waited on) or read.
int readWhole(const char* path, std::string* text, const char** why) {
  std::FILE* in = openRegularFile(path, why);
  if (in == nullptr) {
    return -1;
  }
  *why = "a read failed";
  char buffer[1 << 16];
  size_t n = 0;
  // fread returns 0 both at the end and on an error; ferror below tells them apart.
  while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
    text->append(buffer, n);
  }
  int failed = std::ferror(in);
  std::fclose(in);
  return failed ? -1 : 0;
}

void fail(std::string* error, const char* path, int line, const char* what) {
  // Longer messages are cut short by snprintf; a line of 0 or less leaves the line number out, for
  // errors about the whole file.
  char buffer[1200];
  if (line > 0) {
    std::snprintf(buffer, sizeof buffer, "%s line %d: %s", path, line, what);
  } else {
    std::snprintf(buffer, sizeof buffer, "%s: %s", path, what);
  }
  *error = buffer;
}

// Reads the head that writeFileHead writes into data's setup and shard.
int readHead(const char* path, Lines* lines, const char* columns, ExperimentData* data, std::string* error) {
  const char* b = nullptr;
  const char* e = nullptr;
  // The 400 limit matches the buffer writeFileHead formats the line into.
  if (!lines->next(&b, &e) || e - b < 9 || std::memcmp(b, "# zoalab ", 9) != 0 || e - b > 400) {
    fail(error, path, 1, "not an experiment file of zoalab (it must begin with '# zoalab NAME --seeds ...')");
    return -1;
  }
  // Drops "# ", so the first word is "zoalab", which parseExperimentLine requires. strtok treats a
  // run of spaces as a single separator.
  std::string line(b + 2, e);
  std::vector<const char*> words;
  for (char* word = std::strtok(line.data(), " "); word != nullptr; word = std::strtok(nullptr, " ")) {
    words.push_back(word);
  }
  char why[300];
  // Parsed in the line mode, which accepts only the options that decide the runs, so this fills
  // name, seeds, ticks, the two flags and every.
  if (parseExperimentLine(static_cast<int>(words.size()), words.data(), &data->setup, why, sizeof why) != 0) {
    fail(error, path, 1, why);
    return -1;
  }
  for (int s = 0; s < kExperimentSpecies; s++) {
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "# species %d ", s);
    size_t n = std::strlen(prefix);
    if (!lines->next(&b, &e) || static_cast<size_t>(e - b) < n || std::memcmp(b, prefix, n) != 0 ||
        static_cast<size_t>(e - b) - n >= kSpeciesNameText) {
      fail(error, path, lines->number, "expected the species line '# species N NAME'");
      return -1;
    }
    std::memcpy(data->setup.speciesName[s], b + n, static_cast<size_t>(e - b) - n);
    data->setup.speciesName[s][e - b - static_cast<std::ptrdiff_t>(n)] = 0;
  }
  // 0/0 means the whole range unless a shard line follows.
  data->shardIndex = data->shardCount = 0;
  if (!lines->next(&b, &e)) {
    fail(error, path, lines->number + 1, "the column names are missing");
    return -1;
  }
  if (e - b > 8 && std::memcmp(b, "# shard ", 8) == 0) {
    std::string shard(b + 8, e);
    unsigned i = 0;
    unsigned n = 0;
    char extra = 0;
    // A return of 2 means nothing follows the second number; trailing text would make it 3. "3/8"
    // gives i 3 and n 8.
    if (std::sscanf(shard.c_str(), "%u/%u%c", &i, &n, &extra) != 2 || i < 1 || i > n || n > 32768) {
      fail(error, path, lines->number, "bad shard line");
      return -1;
    }
    data->shardIndex = static_cast<int>(i);
    data->shardCount = static_cast<int>(n);
    if (!lines->next(&b, &e)) {
      fail(error, path, lines->number + 1, "the column names are missing");
      return -1;
    }
  }
  // The column line must match exactly, which also tells a runs file from a populations file.
  if (!fieldIs(Field{b, e}, columns)) {
    char what[300];
    std::snprintf(what, sizeof what, "expected the column names '%s'", columns);
    fail(error, path, lines->number, what);
    return -1;
  }
  return 0;
}

// A species' columns in a row must tell one consistent story.
int checkRecord(const RunRecord& r, const ExperimentSetup& setup) {
  int died = 0;
  for (int s = 0; s < kExperimentSpecies; s++) {
    // Per species: final at most peak; gene sets at most final; living animals exactly when there
    // are gene sets and when a metabolism is present; an extinction tick needs a final count of 0,
    // a nonzero peak and a tick no later than the run's. For example, final 5 with peak 3 is
    // rejected.
    if (r.finalCount[s] > r.peak[s] || r.geneSets[s] > r.finalCount[s] ||
        (r.finalCount[s] > 0) != (r.geneSets[s] > 0) || (r.finalCount[s] > 0) != (r.metabolism[s] >= 0) ||
        (r.extinct[s] >= 0 && (r.finalCount[s] != 0 || r.peak[s] == 0 || r.extinct[s] > r.ticks))) {
      return -1;
    }
    died += r.extinct[s] >= 0 ? 1 : 0;
  }
  // A run stops before its limit only when a species has died out and the experiment stops there.
  if (r.ticks > setup.ticks || (r.ticks < setup.ticks && !(setup.untilExtinct && died > 0))) {
    return -1;
  }
  return 0;
}

}  // namespace

// The end column is derived only from the extinction ticks; readRunsFile checks the stored end
// against this, so the two cannot disagree.
const char* runEnding(const RunRecord& record) {
  int died0 = record.extinct[0] >= 0;
  int died1 = record.extinct[1] >= 0;
  return died0 && died1 ? "died-both" : died0 ? "died0" : died1 ? "died1" : "limit";
}

// "out/a.csv" becomes "out/a.pop.csv" and "a.txt" becomes "a.txt.pop.csv". A name that is just
// ".csv" is not shortened, since n must exceed 4.
std::string popPathFor(const char* runsPath) {
  std::string path(runsPath);
  size_t n = path.size();
  if (n > 4 && (path.compare(n - 4, 4, ".csv") == 0 || path.compare(n - 4, 4, ".CSV") == 0)) {
    path.resize(n - 4);
  }
  return path + ".pop.csv";
}

void writeFileHead(std::FILE* out, const ExperimentSetup& setup, int shardIndex, int shardCount,
                   const char* columns) {
  // The lines come in the order readHead reads them; the shard line is written only when
  // shardCount is above 0.
  char line[400];
  formatExperimentLine(setup, line, sizeof line);
  std::fprintf(out, "# %s\n", line);
  for (int s = 0; s < kExperimentSpecies; s++) {
    std::fprintf(out, "# species %d %s\n", s, setup.speciesName[s]);
  }
  if (shardCount > 0) {
    std::fprintf(out, "# shard %d/%d\n", shardIndex, shardCount);
  }
  std::fprintf(out, "%s\n", columns);
}

void appendRunRow(std::string* text, const RunRecord& r) {
  char buffer[256];
  // Columns follow kRunsColumns. An extinction tick below 0 and a metabolism below 0 are written
  // as empty fields, which readRunsFile reads back as -1.
  std::snprintf(buffer, sizeof buffer, "%d,%u,%s,", r.seed, r.ticks, runEnding(r));
  text->append(buffer);
  for (int s = 0; s < kExperimentSpecies; s++) {
    if (r.extinct[s] >= 0) {
      std::snprintf(buffer, sizeof buffer, "%" PRId64, r.extinct[s]);
      text->append(buffer);
    }
    text->push_back(',');
  }
  std::snprintf(buffer, sizeof buffer, "%d,%d,%d,%d,", r.finalCount[0], r.finalCount[1], r.peak[0],
                r.peak[1]);
  text->append(buffer);
  for (int s = 0; s < kExperimentSpecies; s++) {
    if (r.metabolism[s] >= 0) {
      appendHundredths(text, r.metabolism[s]);
    }
    text->push_back(',');
  }
  std::snprintf(buffer, sizeof buffer, "%d,%d\n", r.geneSets[0], r.geneSets[1]);
  text->append(buffer);
}

void appendPopRows(std::string* text, int seed, uint32_t every, const std::vector<PopSample>& samples) {
  char buffer[96];
  // Samples carry no time: the k-th one is written at k * every, which readPopFile checks row by
  // row. uint64 keeps that product from wrapping.
  uint64_t time = 0;
  for (const PopSample& s : samples) {
    std::snprintf(buffer, sizeof buffer, "%d,%" PRIu64 ",%d,%d,%d\n", seed, time, s.species[0], s.species[1],
                  s.plants);
    text->append(buffer);
    time += every;
  }
}

int sameSetup(const ExperimentSetup& a, const ExperimentSetup& b) {
  // Compares every setup value that a file head carries, including both species names.
  return std::strcmp(a.name, b.name) == 0 && a.firstSeed == b.firstSeed && a.lastSeed == b.lastSeed &&
         a.ticks == b.ticks && a.untilExtinct == b.untilExtinct && a.noExplosions == b.noExplosions &&
         a.every == b.every && std::strcmp(a.speciesName[0], b.speciesName[0]) == 0 &&
         std::strcmp(a.speciesName[1], b.speciesName[1]) == 0;
}

int readRunsFile(const char* path, ExperimentData* data, std::string* error) {
  Lines lines;
  const char* why = nullptr;
  if (readWhole(path, &lines.text, &why) != 0) {
    fail(error, path, 0, (std::string("cannot be read: ") + why).c_str());
    return -1;
  }
  // Cleared first, so a file that fails partway leaves only the rows read before the failure.
  data->records.clear();
  data->samples.clear();
  if (readHead(path, &lines, kRunsColumns, data, error) != 0) {
    return -1;
  }
  const ExperimentSetup& setup = data->setup;
  const char* b = nullptr;
  const char* e = nullptr;
  while (lines.next(&b, &e)) {
    Field f[13];
    RunRecord r = {};
    int64_t v[6] = {};
    // The seed must lie within the head's --seeds range. Fields 3+s, 5+s, 7+s, 9+s and 11+s are
    // species s's extinct, final, peak, metabolism and gene-set columns.
    int bad = splitFields(b, e, f, 13) != 0 || numberField(f[0], setup.lastSeed, &v[0]) != 0 ||
              v[0] < setup.firstSeed || numberField(f[1], 0xFFFFFFFFu, &v[1]) != 0;
    r.seed = static_cast<int>(v[0]);
    r.ticks = static_cast<uint32_t>(v[1]);
    for (int s = 0; s < kExperimentSpecies && !bad; s++) {
      // Set before parsing, so an empty extinct field leaves -1, meaning it did not die out.
      r.extinct[s] = -1;
      bad =
          (f[3 + s].begin != f[3 + s].end && numberField(f[3 + s], 0xFFFFFFFFu, &r.extinct[s]) != 0) ||
          numberField(f[5 + s], kCountLimit, &v[2]) != 0 || numberField(f[7 + s], kCountLimit, &v[3]) != 0 ||
          hundredthsField(f[9 + s], &r.metabolism[s]) != 0 || numberField(f[11 + s], kCountLimit, &v[4]) != 0;
      r.finalCount[s] = static_cast<int>(v[2]);
      r.peak[s] = static_cast<int>(v[3]);
      r.geneSets[s] = static_cast<int>(v[4]);
    }
    if (bad || !fieldIs(f[2], runEnding(r)) || checkRecord(r, setup) != 0) {
      fail(error, path, lines.number, "damaged row");
      return -1;
    }
    // Strictly ascending, so a repeated seed is rejected as well.
    if (!data->records.empty() && r.seed <= data->records.back().seed) {
      fail(error, path, lines.number, "the seeds are not in ascending order");
      return -1;
    }
    data->records.push_back(r);
  }
  return 0;
}

// Expects data already filled by readRunsFile from the runs file beside it; the samples are
// matched against its records.
int readPopFile(const char* path, ExperimentData* data, std::string* error) {
  Lines lines;
  const char* why = nullptr;
  if (readWhole(path, &lines.text, &why) != 0) {
    fail(error, path, 0,
         (std::string("cannot be read (it is written beside the runs file and merge needs it): ") + why)
             .c_str());
    return -1;
  }
  // The head goes into its own ExperimentData, so data's setup and shard stay as the runs file
  // gave them and can be compared.
  ExperimentData head;
  if (readHead(path, &lines, kPopColumns, &head, error) != 0) {
    return -1;
  }
  if (!sameSetup(head.setup, data->setup) || head.shardIndex != data->shardIndex ||
      head.shardCount != data->shardCount) {
    fail(error, path, 0, "belongs to another experiment or shard than its runs file");
    return -1;
  }
  // One empty sample list per record; rows fill them in record order.
  data->samples.assign(data->records.size(), std::vector<PopSample>());
  const char* b = nullptr;
  const char* e = nullptr;
  size_t record = 0;
  while (lines.next(&b, &e)) {
    Field f[5];
    int64_t v[5] = {};
    int bad = splitFields(b, e, f, 5) != 0;
    for (int i = 0; i < 5 && !bad; i++) {
      // The time column may go up to 0xFFFFFFFF; seed and counts are capped at kCountLimit.
      bad = numberField(f[i], i == 1 ? 0xFFFFFFFFll : kCountLimit, &v[i]);
    }
    // Rows come seed by seed, each seed's times 0, every, 2 every, ... up to its ticks run.
    while (!bad && record < data->records.size() &&
           data->samples[record].size() == data->records[record].ticks / data->setup.every + 1) {
      record++;
    }
    // With every 10 and a record of 25 ticks, that seed expects 25/10 + 1 = 3 rows at times 0, 10,
    // 20; a fourth row has moved on to the next record, so its seed must be the next one and its
    // time 0.
    if (bad || record >= data->records.size() || v[0] != data->records[record].seed ||
        v[1] != static_cast<int64_t>(data->samples[record].size()) * data->setup.every) {
      fail(error, path, lines.number, "damaged row, or a row that its runs file does not expect");
      return -1;
    }
    data->samples[record].push_back(
        PopSample{{static_cast<int32_t>(v[2]), static_cast<int32_t>(v[3])}, static_cast<int32_t>(v[4])});
  }
  // Catches seeds whose rows stopped short or never appeared, including records after the last
  // row.
  for (size_t i = 0; i < data->records.size(); i++) {
    if (data->samples[i].size() != data->records[i].ticks / data->setup.every + 1) {
      char what[160];
      std::snprintf(what, sizeof what, "the populations of seed %d are incomplete", data->records[i].seed);
      fail(error, path, 0, what);
      return -1;
    }
  }
  return 0;
}
