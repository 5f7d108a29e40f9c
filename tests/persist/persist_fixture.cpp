// Test fixture for the file operations: a fresh temporary current directory and the messages shown.
#include "persist_fixture.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "persist/file_names.h"
#include "persist/persist_hooks.h"
#include "sim/services.h"
#include "sim/world.h"

namespace {

// The messages passed to recordMessage, cleared in SetUp. It is file-level because showMessage
// takes a plain function, not an object.
std::vector<std::string> shown;

void recordMessage(const char* text) {
  shown.emplace_back(text);
}

// Deletes depth first. lstat keeps a link to a directory from being followed: the link itself is
// unlinked. Errors are ignored.
void removeTree(const std::string& path) {
  DIR* d = opendir(path.c_str());
  if (d == nullptr) {
    return;
  }
  for (struct dirent* e = readdir(d); e != nullptr; e = readdir(d)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") {
      continue;
    }
    std::string full = path + "/" + name;
    struct stat info;
    if (lstat(full.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
      removeTree(full);
    } else {
      unlink(full.c_str());
    }
  }
  closedir(d);
  rmdir(path.c_str());
}

}  // namespace

void PersistTest::SetUp() {
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  oldDirectory_ = cwd;
  const char* tmp = std::getenv("TMPDIR");
  // An unset or empty TMPDIR falls back to /tmp. mkdtemp rewrites the trailing XXXXXX in place, so
  // it needs the writable buffer built below.
  std::string pattern = std::string(tmp != nullptr && tmp[0] != 0 ? tmp : "/tmp") + "/zoapersist-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back(0);
  ASSERT_NE(mkdtemp(buffer.data()), nullptr);
  directory_ = buffer.data();
  // Working inside the new directory lets tests use bare file names.
  ASSERT_EQ(chdir(directory_.c_str()), 0);
  shown.clear();
  // Zero-initialised, so every service except showMessage is left empty.
  EngineServices services = {};
  services.showMessage = recordMessage;
  setEngineServices(services);
  // Hooks, sample directory and records are reset, so each test starts from the same state
  // whatever the last one did.
  setPersistHooks(PersistHooks{nullptr});
  setSampleDirectory(nullptr);
  setSimulationDefaults();
  for (Species& s : speciesTable) {
    setSpeciesDefaults(s);
  }
}

void PersistTest::TearDown() {
  resetEngineServices();
  setSampleDirectory(nullptr);
  setSamplesOnly(0);
  // Returning to the old directory first means the tree removed is no longer the current one.
  ASSERT_EQ(chdir(oldDirectory_.c_str()), 0);
  removeTree(directory_);
}

void PersistTest::writeFile(const char* name, const std::string& bytes) {
  FILE* f = std::fopen(name, "wb");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
  ASSERT_EQ(std::fclose(f), 0);
}

std::string PersistTest::readFile(const char* name) {
  FILE* f = std::fopen(name, "rb");
  if (f == nullptr) {
    // Returns a marker in place of failing, so a comparison simply shows the file was absent.
    return "<missing>";
  }
  std::string bytes;
  char chunk[4096];
  for (size_t n = std::fread(chunk, 1, sizeof chunk, f); n > 0; n = std::fread(chunk, 1, sizeof chunk, f)) {
    bytes.append(chunk, n);
  }
  std::fclose(f);
  return bytes;
}

bool PersistTest::fileExists(const char* name) {
  struct stat info;
  // stat follows links, so a dangling link counts as missing.
  return stat(name, &info) == 0;
}

// Includes hidden names, which the leftover checks rely on. Sorted by byte value so the lists
// compare directly.
std::vector<std::string> PersistTest::entries() {
  std::vector<std::string> names;
  DIR* d = opendir(".");
  for (struct dirent* e = readdir(d); e != nullptr; e = readdir(d)) {
    std::string name = e->d_name;
    if (name != "." && name != "..") {
      names.push_back(name);
    }
  }
  closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string>& PersistTest::messages() {
  return shown;
}
