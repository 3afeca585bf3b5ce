#include "alignment_dlg.h"
#include "information_dlg.h"
#include "merge_chooser_fixture.h"
#include "merge_hdr_widget.h"
#include "support/program_style_sheet.h"

#include <QApplication>
#include <QDir>
#include <QSet>

#include <optional>

namespace tools_testing {
namespace {

int distinctColours(const QImage& image) {
  QSet<QRgb> colours;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
  return colours.size();
}

class MergeDialogsRendering : public MergeChooserTest {
 protected:
  void SetUp() override {
    MergeChooserTest::SetUp();
    style_.emplace();
    ASSERT_TRUE(style_->loaded());
    QDir().mkpath(TARNWICK_GRAB_DIR);
  }
  void TearDown() override {
    style_.reset();
    MergeChooserTest::TearDown();
  }
  std::optional<tarnwick::testing::ScopedProgramStyleSheet> style_;

  // Grabs the widget at its size, keeps the grab for review and checks that it shows content.
  static QImage grab(QWidget& widget, const char* name, QSize size) {
    widget.ensurePolished();
    const QImage image = widget.grab().toImage();
    image.save(QString(TARNWICK_GRAB_DIR "/%1.png").arg(name));
    EXPECT_EQ(image.size(), size) << name;
    EXPECT_GT(distinctColours(image), 40) << name;
    return image;
  }
};

// The list shows the files in yellow on its field and the check's wait row turns; the options
// dialog shows its count over the two option pictures.
TEST_F(MergeDialogsRendering, TheChooserAndTheOptionsAreDrawnWithTheirContent) {
  grab(*chooser_, "merge_chooser_empty", {555, 298});
  browse({picture("IMG_0003.png", {48, 32}), picture("IMG_0001.png", {48, 32}), picture("IMG_0002.png", {48, 32})});
  const QImage listed = grab(*chooser_, "merge_chooser_listed", {555, 298});
  // Some text of the first row is in the list's yellow.
  bool yellow = false;
  for (int y = 80; y < 100 && !yellow; ++y)
    for (int x = 20; x < 300 && !yellow; ++x) {
      const QColor c = listed.pixelColor(x, y);
      yellow = c.red() > 200 && c.green() > 200 && c.blue() < 80;
    }
  EXPECT_TRUE(yellow);

  chooser_->startMergeHDRPushButton->click();
  ASSERT_TRUE(waitFor([this] { return !chooser_->rings->pixmap(Qt::ReturnByValue).isNull(); }));
  grab(*chooser_, "merge_chooser_checking", {555, 298});
  chooser_->onClearAll();
  waitForIdleClient();

  CInformationDlg unreadable(nullptr, QString());
  unreadable.setMessage(4);
  unreadable.setDetail("IMG_0002.png, a_very_long_file_name_of_a_frame_that_cannot_be_read_at_all.png");
  grab(unreadable, "message_unreadable", {354, 147});

  options_->setSelectImageNum(3);
  options_->deghostingCheckBox->setChecked(true);
  grab(*options_, "merge_options", {279, 173});
}

}  // namespace
}  // namespace tools_testing
