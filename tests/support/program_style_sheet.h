#pragma once
// The program's own style sheet on the application while the object lives, as the program applies
// it at start-up; dialogs grabbed meanwhile show the look the user sees.
#include <QApplication>
#include <QFile>

namespace tarnwick::testing {

class ScopedProgramStyleSheet {
 public:
  ScopedProgramStyleSheet() {
    QFile sheet(QStringLiteral(":/res/tarnwick/StyleSheets/tarnwick.qss"));
    loaded_ = sheet.open(QIODevice::ReadOnly);
    qApp->setStyleSheet(QString::fromLatin1(sheet.readAll()));
  }
  ~ScopedProgramStyleSheet() { qApp->setStyleSheet(QString()); }
  ScopedProgramStyleSheet(const ScopedProgramStyleSheet&) = delete;
  ScopedProgramStyleSheet& operator=(const ScopedProgramStyleSheet&) = delete;

  bool loaded() const { return loaded_; }

 private:
  bool loaded_ = false;
};

}  // namespace tarnwick::testing
