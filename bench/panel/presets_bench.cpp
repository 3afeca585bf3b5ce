// The presets file's costs on the GUI thread, on the shapes of the presets file's tests (files just
// under the size cap made to stall the window, the costliest files each limit lets through at its
// edge, and files that cost more to write back than to read): filling the list, reading a preset,
// building the presets section, which fills its list, as the panel does at the window's start, and
// the three changes: adding a preset, removing one and removing all, each timed once the list has
// been filled (the file parsed), as in the window. Each step runs in a process of its own (this
// program again), so that its time and peak memory are its own: in one process a later step would
// find the file already parsed. Each file is made by a process of its own too, as a started process
// begins with the peak of the one that started it, and made again before each change. Prints a row
// per file with each step's seconds, its processor seconds (which say more than the wall time on a
// busy machine), its process's peak megabytes ("the seed file" shows what a process takes with
// nothing to read; a change's peak includes its parse) and what it found: names, a preset, or 1
// for a change written and 0 for one refused as too large. With a number of seconds as argument, a
// longer step is stopped and shown as ">N".
#include "child_run.h"
#include "parameter_setting_log.h"
#include "preset_file.h"
#include "preset_shapes.h"
#include "support/process_stats.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

using tarnwick::adjust::CPresetFile;
using Clock = std::chrono::steady_clock;

namespace shapes = tarnwick::adjust::testing;

// What a process takes with nothing to read, then the shapes.
std::vector<shapes::SPresetShape> files() {
  std::vector<shapes::SPresetShape> all = {{"the seed file", [] { return shapes::presetsDocument(""); }, true, "a"}};
  const auto& cap = shapes::presetShapes();
  const auto rewritten = shapes::rewriteShapes(shapes::kNearCapBytes);
  all.insert(all.end(), cap.begin(), cap.end());
  all.insert(all.end(), rewritten.begin(), rewritten.end());
  return all;
}

// The steps in their order, with the heading of their columns; a change starts from the file as made.
const struct {
  const char* name;
  const char* heading;
  bool changes;
} kSteps[] = {
    {"list", "list: s  cpu  MB  names", false},
    {"read", "read: s  cpu  MB  found", false},
    {"window", "window: s  cpu  MB  names", false},
    {"add", "add: s  cpu  MB  written", true},
    {"remove", "remove: s  cpu  MB  written", true},
    {"remove all", "remove all: s cpu MB written", true},
};

int writeFile(int index, const char* path) {
  const QByteArray text = files()[index].make();
  QFile out(QString::fromLocal8Bit(path));
  return out.open(QIODevice::WriteOnly) && out.write(text) == text.size() ? 0 : 1;
}

struct STimes {
  double seconds = 0;
  double processor = 0;  // user and system seconds: what the step costs on a busy machine too
};

STimes timesOf(const std::function<void()>& step) {
  const Clock::time_point start = Clock::now();
  const double processorStart = tarnwick::testing::processorSeconds();
  step();
  return {std::chrono::duration<double>(Clock::now() - start).count(),
          tarnwick::testing::processorSeconds() - processorStart};
}

// A step in this process: writes its seconds, its peak megabytes and what it found to `result`.
int runStep(const std::string& step, const QString& file, const QString& preset, const char* result, int limit) {
  alarm(unsigned(limit));
  STimes times;
  long long found = 0;
  const CPresetFile presets(file);
  if (step == "list") {
    QStringList names;
    times = timesOf([&] { presets.readNames(names); });
    found = names.size();
  } else if (step == "read") {
    times = timesOf([&] { found = presets.read(preset).has_value(); });
  } else if (step != "window") {
    QStringList names;
    presets.readNames(names);
    CPresetFile::Outcome outcome{};
    times = timesOf([&] {
      outcome = step == "add"      ? presets.add(QStringLiteral("added"), {{}, {{0, 192}, {192, 0}, {192, 192}}})
                : step == "remove" ? presets.remove(preset)
                                   : presets.removeAll();
    });
    found = outcome == CPresetFile::Outcome::Done;
  } else {
    // The section reads the user's file; that is this one, in a data folder of this process.
    const QString data = QFileInfo(file).path() + QStringLiteral("/data-%1").arg(getpid());
    qputenv("XDG_DATA_HOME", QFile::encodeName(data));
    int argc = 1;
    char name[] = "bench_presets";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    const QString user = CParameterSettingLog::presetsFilePath();
    if (!QDir().mkpath(QFileInfo(user).path()) || !QFile::link(file, user)) return 1;
    times = timesOf([&] {
      CParameterSettingLog section(nullptr, nullptr, {});
      found = section.comboBox()->count() - 1;  // the placeholder first
    });
  }
  std::FILE* out = std::fopen(result, "w");
  if (!out) return 1;
  std::fprintf(out, "%.3f %.3f %.0f %lld\n", times.seconds, times.processor, tarnwick::testing::peakMegabytes(), found);
  return std::fclose(out) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--make") return writeFile(std::atoi(argv[2]), argv[3]);
  if (argc == 7 && std::string(argv[1]) == "--step")
    return runStep(argv[2], QString::fromLocal8Bit(argv[3]), QString::fromLatin1(argv[4]), argv[5], std::atoi(argv[6]));
  const int limit = argc > 1 ? std::atoi(argv[1]) : 0;
  QTemporaryDir dir;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.path()));
  const std::string path = QFile::encodeName(dir.filePath(QStringLiteral("parameterValues.xml"))).toStdString();
  const std::string result = QFile::encodeName(dir.filePath(QStringLiteral("result"))).toStdString();
  const std::string self = tarnwick::bench::programFolder() + "/bench_presets";
  std::printf("load %.1f on %d cores; per step: wall and processor seconds, peak MB, names or found\n",
              tarnwick::testing::loadAverage(), tarnwick::testing::usableCores());
  std::printf("%-50s %5s", "file", "MB");
  for (const auto& step : kSteps) std::printf(" | %-29s", step.heading);
  std::printf("\n");
  const auto all = files();
  for (int i = 0; i < int(all.size()); ++i) {
    const auto make = [&] { tarnwick::bench::runChild(self, {"--make", std::to_string(i), path}); };
    make();
    std::printf("%-50s %5.1f", all[i].what.c_str(), QFileInfo(QString::fromStdString(path)).size() / 1048576.0);
    for (const auto& step : kSteps) {
      if (step.changes) make();
      try {
        tarnwick::bench::runChild(self, {"--step", step.name, path, all[i].preset, result, std::to_string(limit)});
        double seconds = 0, processor = 0, peak = 0;
        long long found = 0;
        std::FILE* in = std::fopen(result.c_str(), "r");
        if (!in || std::fscanf(in, "%lf %lf %lf %lld", &seconds, &processor, &peak, &found) != 4) return 1;
        std::fclose(in);
        std::printf(" | %7.3f %7.3f %5.0f %7lld", seconds, processor, peak, found);
      } catch (const std::runtime_error&) {
        std::printf(" | %7s %7s %5s %7s", limit ? (">" + std::to_string(limit)).c_str() : "failed", "", "", "");
      }
      std::fflush(stdout);
    }
    std::printf("\n");
  }
  return 0;
}
