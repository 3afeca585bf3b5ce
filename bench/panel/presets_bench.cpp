// The presets file's costs on the GUI thread: filling the list, filling it again and reading a
// preset, on the largest file a user can have and on files made to stall the window (as many empty
// presets, or as long a curve, as fit under the size cap). Prints the time of each step and the
// process's peak memory after each file.
#include "preset_file.h"
#include "support/process_stats.h"

#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <functional>

namespace {

using tarnwick::adjust::CPresetFile;
using Clock = std::chrono::steady_clock;

// Just under the size cap, where a stalling file does most harm.
constexpr int kNearCapBytes = (8 << 20) - 4096;

QByteArray curveOf(int points) {
  QByteArray curve = "<CurvePoint>";
  for (int i = 0; i < points; ++i) {
    const QByteArray x = "curvePoint_" + QByteArray::number(i) + "_X", y = "curvePoint_" + QByteArray::number(i) + "_Y";
    curve += "<" + x + ">" + QByteArray::number(i) + "</" + x + "><" + y + ">" + QByteArray::number(i % 7) + "</" + y + ">";
  }
  return curve + "</CurvePoint>";
}

QByteArray document(const QByteArray& presets) {
  return "<Tarnwick><AlgParamValue>\n" + presets + "</AlgParamValue></Tarnwick>\n";
}

// As many presets as a file holds, each with every value and a four-point curve, the first with the
// longest curve the editor makes.
QByteArray largestRealFile() {
  QByteArray values;
  for (const char* name : {"EPA_BRIGHTNESS", "EPA_CONTRAST", "EPA_SATURATION", "EPA_EXPOSURE", "EPA_SHADOWS",
                           "EPA_HIGHLIGHTS", "EPA_WHITE_POINT", "EPA_BLACK_POINT", "EPA_TEMP", "EPA_TINT"})
    values += QByteArray("<") + name + ">12</" + name + ">";
  QByteArray body;
  for (int k = 0; k < CPresetFile::kMaxPresets; ++k) {
    const QByteArray name = "Vexl-p" + QByteArray::number(k);
    body += "<" + name + ">" + values + curveOf(k == 0 ? CPresetFile::kMaxCurvePoints - 1 : 4) + "</" + name + ">\n";
  }
  return document(body);
}

QByteArray manyEmptyPresets() {
  const QByteArray one = "<Vexl-a/>";
  return document(one.repeated(kNearCapBytes / one.size()));
}

QByteArray oneEndlessCurve() {
  QByteArray curve = curveOf(1);
  int points = 1;
  while (curve.size() < kNearCapBytes - 64) curve = curveOf(points *= 2);
  return document("<Vexl-a>" + curve.left(kNearCapBytes - 64) + "</Vexl-a>");
}

double secondsOf(const std::function<void()>& step) {
  const Clock::time_point start = Clock::now();
  step();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("parameterValues.xml"));
  const struct {
    const char* what;
    std::function<QByteArray()> make;
  } files[] = {
      {"largest real file", largestRealFile},
      {"empty presets up to the cap", manyEmptyPresets},
      {"one curve up to the cap", oneEndlessCurve},
  };
  std::printf("%-28s %8s %10s %12s %12s %10s %9s\n", "file", "MB", "presets", "list s", "list again s", "read s",
              "peak MB");
  for (const auto& f : files) {
    const QByteArray text = f.make();
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size()) return 1;
    out.close();
    const CPresetFile presets(path);
    QStringList names;
    const double list = secondsOf([&] { presets.readNames(names); });
    const double again = secondsOf([&] { presets.readNames(names); });
    const double read = secondsOf([&] { presets.read(names.isEmpty() ? QStringLiteral("a") : names.last()); });
    std::printf("%-28s %8.1f %10lld %12.4f %12.4f %10.4f %9.0f\n", f.what, text.size() / 1048576.0,
                static_cast<long long>(names.size()), list, again, read, tarnwick::testing::peakMegabytes());
  }
  return 0;
}
