// Undo and Redo keys act on the photograph's history wherever the focus is in the main window; a
// number box takes them only while it holds an edit it has not committed.
#include "main_window.h"
#include "param_history.h"
#include "request_recording.h"

#include <QAction>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace panel_testing;

class HistoryKeysTest : public RecordingPanelTest {
 protected:
  // A picture loaded into a shown, active window.
  void SetUp() override {
    RecordingPanelTest::SetUp();
    ready(false);
    window_->show();
    QApplication::setActiveWindow(window_.get());
    QApplication::processEvents();
  }
  // What the user types in the box with the focus, as the keyboard delivers it.
  void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    answered();
  }
  int index() { return panel().history().currentIndex(); }
};

TEST_F(HistoryKeysTest, AfterAGrooveClickTheKeysStepThroughThePhotographsHistory) {
  QSlider* brightness = slider("brightnessSlider");
  // Far from the handle: it jumps under the pointer, and the focus moves to its number box.
  mouse(brightness, QEvent::MouseButtonPress, QPoint(brightness->width() - 10, 7));
  mouse(brightness, QEvent::MouseButtonRelease, QPoint(brightness->width() - 10, 7));
  answered();
  const int clicked = brightness->value();
  ASSERT_GT(clicked, 100);
  ASSERT_EQ(QApplication::focusWidget(), box("brightnessLineEdit"));
  ASSERT_EQ(index(), 0);

  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int value, index;
  } keys[] = {{Qt::Key_Z, Qt::ControlModifier, 0, -1},
              {Qt::Key_Y, Qt::ControlModifier, clicked, 0},
              {Qt::Key_Z, Qt::ControlModifier, 0, -1},
              {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, clicked, 0}};
  for (const auto& k : keys) {
    SCOPED_TRACE(QKeySequence(int(k.modifiers) | k.key).toString().toStdString());
    sent_.clear();
    press(k.key, k.modifiers);
    EXPECT_EQ(brightness->value(), k.value);
    EXPECT_EQ(index(), k.index);
    EXPECT_FALSE(sent_.empty()) << "the engine was not told";
    EXPECT_EQ(box("brightnessLineEdit")->text(), QString::number(k.value));
  }
  // With nothing left to redo the key does nothing, in the box either.
  press(Qt::Key_Y);
  EXPECT_EQ(brightness->value(), clicked);
  EXPECT_EQ(box("brightnessLineEdit")->text(), QString::number(clicked));
}

TEST_F(HistoryKeysTest, ABoxTakesTheKeysOnlyWhileItsTypingIsNotCommitted) {
  drag(slider("contrastSlider"), {20});
  answered();
  ASSERT_EQ(index(), 0);
  QLineEdit* edit = box("brightnessLineEdit");
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, "35");

  // Typed, not committed: the box undoes the typing; the photograph keeps its history.
  press(Qt::Key_Z);
  EXPECT_EQ(edit->text(), "0");
  EXPECT_EQ(slider("brightnessSlider")->value(), 0);
  EXPECT_EQ(slider("contrastSlider")->value(), 20);
  EXPECT_EQ(index(), 0);

  // Typed and committed with Return: the next Undo takes the brightness step back.
  edit->selectAll();
  QTest::keyClicks(edit, "35");
  press(Qt::Key_Return, Qt::NoModifier);
  ASSERT_EQ(slider("brightnessSlider")->value(), 35);
  ASSERT_EQ(index(), 1);
  ASSERT_TRUE(edit->hasFocus());
  press(Qt::Key_Z);
  EXPECT_EQ(slider("brightnessSlider")->value(), 0);
  EXPECT_EQ(slider("contrastSlider")->value(), 20);
  EXPECT_EQ(index(), 0);
}

}  // namespace
