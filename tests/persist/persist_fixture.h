// Test fixture for the file operations: a fresh temporary current directory and the messages shown.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

class PersistTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes bytes to a file of the temporary directory exactly as given.
  static void writeFile(const char* name, const std::string& bytes);
  // The bytes of a file, or "<missing>".
  static std::string readFile(const char* name);
  static bool fileExists(const char* name);
  // Names of the directory's entries, sorted.
  static std::vector<std::string> entries();

  std::vector<std::string>& messages();

 private:
  std::string oldDirectory_;
  std::string directory_;
};
