// Every dialog the program shows wears the window's dark look under the program's style sheet,
// the file choosers included: no large light area remains in a grab of any of them.
#include "cut_dlg.h"
#include "main_window_fixture.h"
#include "share_view.h"
#include "support/program_style_sheet.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QCompleter>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace mainwindow_testing {
namespace {

// Squares of this side are judged by their mean: text and icons are small, a panel or list left
// in the platform's light look fills whole squares. That look is a light grey; a coloured square
// (the accent of a large button) is not it.
constexpr int kSquare = 32;
constexpr double kLightLuma = 150;
constexpr double kGreySpread = 60;

// The light squares of a grab, each as "x,y" of its corner.
QStringList lightSquares(const QImage& grab) {
  const QImage rgb = grab.convertToFormat(QImage::Format_RGB32);
  QStringList light;
  for (int top = 0; top < rgb.height(); top += kSquare)
    for (int left = 0; left < rgb.width(); left += kSquare) {
      const QRect square = QRect(left, top, kSquare, kSquare).intersected(rgb.rect());
      double sum = 0, red = 0, green = 0, blue = 0;
      for (int y = square.top(); y <= square.bottom(); ++y)
        for (int x = square.left(); x <= square.right(); ++x) {
          const QRgb pixel = rgb.pixel(x, y);
          sum += qGray(pixel);
          red += qRed(pixel);
          green += qGreen(pixel);
          blue += qBlue(pixel);
        }
      const double count = square.width() * square.height();
      const double spread = (std::max({red, green, blue}) - std::min({red, green, blue})) / count;
      if (sum / count > kLightLuma && spread < kGreySpread) light << QString("%1,%2").arg(left).arg(top);
    }
  return light;
}

class DialogLookTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    style_.emplace();
    ASSERT_TRUE(style_->loaded());
    QDir().mkpath(TARNWICK_GRAB_DIR);
  }
  void TearDown() override {
    style_.reset();
    MainWindowTest::TearDown();
  }
  // Keeps the grab for review and tells its light squares.
  QStringList judged(const QImage& grab, const QString& name) {
    grab.save(QDir(TARNWICK_GRAB_DIR).filePath(name + ".png"));
    return lightSquares(grab);
  }
  // Runs a file chooser as the program asks for it; once its folder is listed, `grab` takes what it
  // wants and says whether it is done, and the chooser is cancelled.
  void runChooser(const std::function<void()>& ask, const std::function<bool(QFileDialog&)>& grab) {
    const QDeadlineTimer giveUp(20000);
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!chooser) return;
      const auto* list = chooser->findChild<QAbstractItemView*>(QStringLiteral("listView"));
      const bool listed = list && list->model()->rowCount(list->rootIndex()) > 0;
      if (giveUp.hasExpired() || (listed && grab(*chooser))) chooser->reject();
    });
    poll.start();
    ask();
  }

  std::optional<tarnwick::testing::ScopedProgramStyleSheet> style_;
};

TEST_F(DialogLookTest, FileChoosersAreDark) {
  tarnwick::setFileDialogHook({});
  CMainWindow& window = newWindow();
  window.show();
  writeImageFile("first.jpg");
  writeImageFile("second.jpg");
  ASSERT_TRUE(QDir(home_.path()).mkdir("exposures"));
  const QString folder = home_.path();
  const struct {
    const char* name;
    std::function<void()> ask;
  } choosers[] = {
      {"file_chooser_open", [&] { tarnwick::chooseFile(&window, {false, "Open File", folder, "Images (*.jpg)"}); }},
      {"file_chooser_save",
       [&] { tarnwick::chooseFile(&window, {true, "Save File", folder + "/photo.jpg", "JPEG File (*.jpg)"}); }},
      {"file_chooser_exposures", [&] { tarnwick::chooseFiles(&window, {false, "Open File", folder, "Images (*.jpg)"}); }},
      {"file_chooser_folder", [&] { tarnwick::chooseFolder(&window, "Choose a folder", folder); }},
  };
  for (const auto& c : choosers) {
    SCOPED_TRACE(c.name);
    QImage grab;
    runChooser(c.ask, [&](QFileDialog& chooser) {
      grab = chooser.grab().toImage();
      return true;
    });
    ASSERT_FALSE(grab.isNull()) << "no file chooser came";
    EXPECT_GE(grab.width(), 800);
    EXPECT_EQ(judged(grab, c.name).join(' ').toStdString(), "") << "light squares";
  }

  // Typing in the name field opens its list of completions, a window of its own.
  QImage completions;
  runChooser(choosers[0].ask, [&](QFileDialog& chooser) {
    auto* name = chooser.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!name || !name->completer()) return true;
    QWidget* popup = name->completer()->popup();
    if (!popup->isVisible()) {
      if (name->text().isEmpty()) QTest::keyClicks(name, "f");
      return false;
    }
    completions = popup->grab().toImage();
    popup->hide();
    return true;
  });
  ASSERT_FALSE(completions.isNull()) << "no list of completions came";
  EXPECT_EQ(judged(completions, "file_chooser_completions").join(' ').toStdString(), "") << "light squares";
}

TEST_F(DialogLookTest, EveryOtherDialogIsDark) {
  CMainWindow& window = newWindow();
  window.show();
  QList<QDialog*> dialogs = window.findChildren<QDialog*>();
  // The two the window makes only when they are needed.
  auto crop = std::make_unique<CCutDlg>(&window);
  auto share = std::make_unique<CShareView>(&window, &window);
  dialogs << crop.get() << share.get();
  for (QDialog* dialog : dialogs) {
    const QString name = dialog->objectName().isEmpty() ? dialog->metaObject()->className() : dialog->objectName();
    SCOPED_TRACE(name.toStdString());
    dialog->show();
    EXPECT_EQ(judged(dialog->grab().toImage(), "dialog_" + name).join(' ').toStdString(), "") << "light squares";
    dialog->hide();
  }
}

}  // namespace
}  // namespace mainwindow_testing
