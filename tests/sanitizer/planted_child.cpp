/*
 * Runs a child program under extra sanitizer options and judges how it ended. runChild gathers the
 * exit code and the standard error into a ChildEnd, which expectReported then holds against what
 * was planted.
 */
#include "planted_child.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

namespace sanitizer_testing {

ChildEnd runChild(const char* program, const char* mode, const char* variable, const QString& options) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // Appends to the options already in the environment instead of replacing them; an unset variable
  // reads as empty and leaves just a leading space.
  environment.insert(variable, environment.value(variable) + " " + options);
  QProcess child;
  child.setProcessEnvironment(environment);
  child.start(program, {mode});
  ChildEnd end;
  // False when the child cannot start, runs longer than two minutes or crashes.
  end.finished = child.waitForFinished(120000) && child.exitStatus() == QProcess::NormalExit;
  end.exitCode = child.exitCode();
  end.report = QString::fromLocal8Bit(child.readAllStandardError());
  return end;
}

void expectReported(const ChildEnd& end, const char* sanitizer, const char* headline, int exitCode,
                    const char* planted) {
  const std::string report = end.report.toStdString();
  // Without a normal end the exit code means nothing, so the remaining checks are skipped.
  ASSERT_TRUE(end.finished) << report;
  if (!planted) {
    EXPECT_EQ(end.exitCode, 0) << report;
    EXPECT_FALSE(end.report.contains(sanitizer)) << report;
    return;
  }
  EXPECT_EQ(end.exitCode, exitCode) << report;
  EXPECT_TRUE(end.report.contains(headline)) << report;
  EXPECT_TRUE(end.report.contains(planted)) << report;
}

std::string testName(const Planted& planted) {
  std::string name = planted.mode;
  // "qt-allocation" becomes "qt_allocation".
  for (char& ch : name)
    if (ch == '-') ch = '_';
  return name;
}

}  // namespace sanitizer_testing
