// Renders the exposures of a bracket folder through the engine road (import, merge with alignment,
// tone mapping, save) with every tone-mapping method at its default strengths, without and with
// anti-ghost, and prints the quality figures of each picture against the middle exposure:
//   tarnwick_render FOLDER OUT
// The exposures are the folder's pictures sorted by name; OUT receives none.png, balancer.png,
// enhancer.png, compressor.png and the same names ending in -antighost.png. The figures come from
// the project's quality script (TARNWICK_TMQ, else ../shared/tools/tmq.py beside the project) run by
// the system's Python (TARNWICK_PYTHON, else /usr/bin/python3, which has Debian's OpenCV), one JSON
// line per picture on standard output; the libraries' traces go to standard error.
#include "engine_road.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <exception>

#include <unistd.h>

namespace {

struct Method {
  Zal::EToneMappingType type;
  const char* name;
};

constexpr Method kMethods[] = {{Zal::TMO_None, "none"},
                               {Zal::TMO_Balancer, "balancer"},
                               {Zal::TMO_Enhancer, "enhancer"},
                               {Zal::TMO_Compressor, "compressor"}};

QStringList exposuresIn(const QString& folder) {
  const QStringList names = QDir(folder).entryList({"*.jpg", "*.jpeg", "*.JPG", "*.JPEG", "*.png", "*.tif", "*.tiff"},
                                                   QDir::Files, QDir::Name);
  QStringList paths;
  for (const QString& name : names) paths << QDir(folder).filePath(name);
  return paths;
}

QString setting(const char* variable, const char* fallback) {
  const char* overridden = std::getenv(variable);
  return QString::fromLocal8Bit(overridden ? overridden : fallback);
}

// The script's line for one picture, written to `figures`; its errors go to our standard error.
bool printFigures(std::FILE* figures, const QString& picture, const QString& middle, const QString& label) {
  QProcess script;
  script.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  script.start(setting("TARNWICK_PYTHON", "/usr/bin/python3"),
               {setting("TARNWICK_TMQ", TARNWICK_TMQ_SCRIPT), picture, middle, label});
  if (!script.waitForFinished(-1) || script.exitStatus() != QProcess::NormalExit || script.exitCode() != 0) {
    std::fprintf(stderr, "the quality script failed on %s\n", qPrintable(picture));
    return false;
  }
  std::fputs(script.readAllStandardOutput().constData(), figures);
  std::fflush(figures);
  return true;
}

void render(const QStringList& exposures, const QString& target, const Method& method, bool antiGhost) {
  tarnwick::bench::EngineRoad road(exposures.join(';'), target);
  road.setMergeOptions(true, antiGhost);
  Zal::CAlgorithmToneMapping& toneMapping = road.toneMapping();
  toneMapping.setTMOType(method.type);
  toneMapping.setLTBStrengthValue(58);
  toneMapping.setLTBLocalLightingValue(45);
  toneMapping.setLTEStrengthValue(42);
  toneMapping.setLTEFillLightValue(0);
  toneMapping.setFTCStrengthValue(58);
  road.importFrames();
  road.merge();
  road.toneMap();
  road.renderAndSave();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: tarnwick_render FOLDER OUT\n");
    return 2;
  }
  const QStringList exposures = exposuresIn(QString::fromLocal8Bit(argv[1]));
  if (exposures.size() < 2) {
    std::fprintf(stderr, "%s holds fewer than two pictures\n", argv[1]);
    return 1;
  }
  const QDir out(QString::fromLocal8Bit(argv[2]));
  if (!out.mkpath(".")) {
    std::fprintf(stderr, "cannot create %s\n", argv[2]);
    return 1;
  }
  const QString middle = exposures[exposures.size() / 2];
  // The libraries trace their work on standard output: it goes to standard error instead.
  std::fflush(stdout);
  std::FILE* figures = fdopen(dup(STDOUT_FILENO), "w");
  dup2(STDERR_FILENO, STDOUT_FILENO);
  bool ok = figures != nullptr;
  try {
    for (bool antiGhost : {false, true})
      for (const Method& method : kMethods) {
        const QString name = QString::fromLatin1(method.name) + (antiGhost ? "-antighost" : "");
        const QString target = out.filePath(name + ".png");
        render(exposures, target, method, antiGhost);
        ok = ok && printFigures(figures, target, middle, name);
      }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return ok ? 0 : 1;
}
