// The decoding limits the user sets in the settings file reach the engine instances' options.
#include "engine_options.h"
#include "settings_path.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each row writes its own settings file into a fresh folder, or none, and reads the options back
// through engineOptions(). A zero, negative, fractional or non-numeric limit, or a key outside
// [decoding], must leave its option out altogether.
TEST(EngineOptions, TakesThePositiveDecodingLimitsOfTheSettingsFile) {
  const struct {
    const char* file;  // null: no settings file
    QVariantMap options;
  } cases[] = {
      {nullptr, {}},
      {"[decoding]\nmaxPixels=1000000\nconverterTimeLimit=30\n", {{"MaxDecodePixels", 1000000}, {"ConverterTimeLimit", 30}}},
      {"[decoding]\nmaxPixels=5000000000\n", {{"MaxDecodePixels", 5000000000LL}}},
      {"[decoding]\nmaxPixels=0\nconverterTimeLimit=-5\n", {}},
      {"[decoding]\nmaxPixels=lots\nconverterTimeLimit=2.5\n", {}},
      {"[other]\nmaxPixels=1000\n", {}},
  };
  for (const auto& c : cases) {
    QTemporaryDir dir;
    settingsPath = dir.filePath("tarnwick.ini");
    if (c.file) {
      QFile file(settingsPath);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(c.file);
    }
    const QVariantMap options = engineOptions();
    // The key lists are compared first, since a refused limit that came back as 0 would be an
    // extra option.
    EXPECT_EQ(options.keys(), c.options.keys()) << (c.file ? c.file : "no file");
    // Compared in 64 bits, as 5000000000 does not fit into an int.
    for (auto it = c.options.begin(); it != c.options.end(); ++it)
      EXPECT_EQ(options.value(it.key()).toLongLong(), it.value().toLongLong()) << it.key().toStdString();
  }
}

}  // namespace
