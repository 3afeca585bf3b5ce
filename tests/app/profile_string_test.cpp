/*
 * Checks how readProfileString looks a key up in one section of an INI file and what it returns
 * for empty, quoted, overlong and missing values.
 */
#include "profile_string.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>

namespace {

TEST(ProfileString, ReadsOneValueWithTheBufferCutOff) {
  QTemporaryDir dir;
  const std::string file = dir.filePath("version.cfg").toStdString();
  // The two other Version lines are decoys, one before any section and one under [Other]; only the
  // value under [ main ] may be found.
  std::ofstream(file) << "; comment\nVersion=9.9.9\n[Other]\nVersion=8.8.8\n[ main ]\n  version =  1.0.1  \n"
                         "UpdateURL=\nQuoted=\"http://host/list\"\nLong="
                      << std::string(1500, 'x') << "\n";
  const struct {
    std::string file, key;
    // Counts a terminating null as well: 5 leaves room for "fall", 1024 for 1023 characters.
    std::size_t buffer;
    std::string value;
  } cases[] = {
      {file, "Version", 1024, "1.0.1"},  // names match without case or blanks; the value is trimmed
      {file, "UpdateURL", 1024, ""},     // present but empty: not the fallback
      {file, "Quoted", 1024, "http://host/list"},
      {file, "Long", 1024, std::string(1023, 'x')},
      {file, "Missing", 1024, "fallback"},
      {file, "Missing", 5, "fall"},
      {file + ".absent", "Version", 1024, "fallback"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(tarnwick::platform::readProfileString(c.file, "Main", c.key, "fallback", c.buffer), c.value) << c.key;
}

}  // namespace
