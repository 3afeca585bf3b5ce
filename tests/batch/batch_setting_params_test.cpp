// The batch settings panel offscreen: number boxes typed into with real focus changes, OK, Reset,
// Cancel, Escape and the close key, slider clicks, the wheel and the drag strip.
#include "batch_setting_params.h"
#include "dialog_test_support.h"
#include "gui_test_app.h"

#include "pipeline_command.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

namespace {

using tarnwick::batch::settingRows;

// Gives each test a new panel without a parent, so sliders and recorded values begin at their
// defaults. The helpers find a control by its pipeline id: the row number of that id is the index
// into both the sliders and the boxes.
class BatchSettingPanel : public tarnwick::test::GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        panel_ = std::make_unique<CBatchSettingParams>(nullptr, Qt::FramelessWindowHint);
    }

    static int rowIndex(int id)
    {
        for (int i = 0; i < tarnwick::batch::kRowCount; ++i)
            if (settingRows()[i].pipelineId == id)
                return i;
        // -1 means that no row has the id. slider() and box() use the result as an index without
        // looking, so they may only be given ids that are in the settings rows.
        return -1;
    }
    QSlider* slider(int id) const { return panel_->sliders[rowIndex(id)]; }
    QLineEdit* box(int id) const { return panel_->boxes[rowIndex(id)]; }
    int value(int id) const { return slider(id)->value(); }

    // Shows the panel as the active window, so that focus moves as it does for a user.
    void showActive()
    {
        panel_->show();
        QApplication::setActiveWindow(panel_.get());
        // A box gets the keyboard focus only in an active window, so the wait has to succeed
        // before typing. ASSERT_TRUE returns from the function it stands in, which is why this
        // helper returns void.
        ASSERT_TRUE(QTest::qWaitForWindowActive(panel_.get()));
    }
    // Puts the focus into a box and types text over what it holds.
    void type(int id, const QString& text)
    {
        box(id)->setFocus();
        ASSERT_TRUE(box(id)->hasFocus());
        box(id)->selectAll();
        // Typing an empty string would send no key and leave the old text in place; Backspace
        // removes the selected text instead.
        if (text.isEmpty())
            QTest::keyClick(box(id), Qt::Key_Backspace);
        else
            QTest::keyClicks(box(id), text);
    }
    void pressReturn(int id) { QTest::keyClick(box(id), Qt::Key_Return); }

    std::unique_ptr<CBatchSettingParams> panel_;
};

TEST_F(BatchSettingPanel, StartsAtTheDefaultsAndShowsTheChosenMethodAboveTheFineTuning)
{
    QStringList texts;
    for (QLineEdit* b : panel_->boxes)
        texts << b->text();
    EXPECT_EQ(texts, QStringList({"58", "45", "42", "0", "58", "0", "0", "0", "0", "0", "0", "0", "0"}));
    // Recorded values are the sliders' raw positions and not the numbers in the boxes: 550 and
    // 4500 are the middle positions of tint and temperature, which the boxes show as 0.
    EXPECT_EQ(panel_->savedValues(), (std::vector<int>{58, 45, 42, 0, 58, 0, 0, 0, 0, 550, 4500, 0, 0, 0, 0, 0}));
    EXPECT_EQ(slider(EPA_TEMP)->pageStep(), 900);
    EXPECT_EQ(slider(EPA_TINT)->pageStep(), 110);

    const char* titles[] = {"settingBalancer.png", "settingenhancer.png", "settingcompresson.png"};
    for (int method : {2, 1, 0}) {
        panel_->showMethodPanel(method);
        EXPECT_EQ(panel_->currentMethod(), method);
        // The panel is not shown in this test, so isVisible() would be false for all sections.
        // isVisibleTo() asks whether a section would appear once the panel does.
        for (int m = 0; m < 3; ++m)
            EXPECT_EQ(panel_->methodSection(m)->isVisibleTo(panel_.get()), m == method) << method;
        EXPECT_TRUE(panel_->label_3->styleSheet().contains(titles[method])) << method;
        EXPECT_TRUE(panel_->widget_7->isVisibleTo(panel_.get()));
        EXPECT_TRUE(panel_->widget->isVisibleTo(panel_.get()));
    }
}

TEST_F(BatchSettingPanel, ReturnAppliesATypedNumberAndTheBoxKeepsIt)
{
    showActive();
    type(EPA_TEMP, "37");
    pressReturn(EPA_TEMP);
    // One unit in the temperature box is 45 slider steps around the middle of 4500: 4500 + 37 × 45
    // = 6165. For tint it is 5.5 steps around 550, so -100 arrives at 0.
    EXPECT_EQ(value(EPA_TEMP), 6165);
    EXPECT_EQ(box(EPA_TEMP)->text(), "37");
    EXPECT_FALSE(box(EPA_TEMP)->hasFocus());

    type(EPA_TINT, "-100");
    pressReturn(EPA_TINT);
    EXPECT_EQ(value(EPA_TINT), 0);

    // Minus zero means 0.
    slider(EPA_CONTRAST)->setValue(12);
    type(EPA_CONTRAST, "-0");
    pressReturn(EPA_CONTRAST);
    EXPECT_EQ(value(EPA_CONTRAST), 0);

    // 50 maps to 63, which shows as 49: typed again, the box is rewritten from the slider.
    type(EPA_WHITE_POINT, "50");
    pressReturn(EPA_WHITE_POINT);
    EXPECT_EQ(value(EPA_WHITE_POINT), 63);
    EXPECT_EQ(box(EPA_WHITE_POINT)->text(), "50");
    type(EPA_WHITE_POINT, "50");
    pressReturn(EPA_WHITE_POINT);
    // The first 50 moved the slider and the typed text stayed. The second finds the slider at 63
    // already, so nothing moves and the box goes back to the number that the slider stands for.
    EXPECT_EQ(value(EPA_WHITE_POINT), 63);
    EXPECT_EQ(box(EPA_WHITE_POINT)->text(), "49");

    // A number the panel wrote counts as typed: Return applies it.
    slider(EPA_TEMP)->setValue(4400);
    slider(EPA_TEMP)->setValue(4501);
    EXPECT_EQ(box(EPA_TEMP)->text(), "0");
    box(EPA_TEMP)->setFocus();
    pressReturn(EPA_TEMP);
    // 4501 is shown as 0, and 0 maps back to 4500, so applying the shown number moves the slider
    // by the one step that the box cannot express.
    EXPECT_EQ(value(EPA_TEMP), 4500);
}

TEST_F(BatchSettingPanel, AFocusLossAppliesOnceAndRepairsWhatIsNoNumber)
{
    showActive();
    // The spy counts movements of the slider, which tells one application from two even where the
    // final position is the same.
    QSignalSpy moves(slider(EPA_WHITE_POINT), &QSlider::valueChanged);
    type(EPA_WHITE_POINT, "50");
    box(EPA_TINT)->setFocus();
    ASSERT_FALSE(box(EPA_WHITE_POINT)->hasFocus());
    EXPECT_EQ(value(EPA_WHITE_POINT), 63);
    EXPECT_EQ(moves.count(), 1);
    // Applied twice, the second 50 would have found 63 and rewritten the box to 49.
    EXPECT_EQ(box(EPA_WHITE_POINT)->text(), "50");

    // Return, then the focus loss it causes: one application.
    slider(EPA_WHITE_POINT)->setValue(0);
    // Setting the slider back to 0 was a movement too, so the count starts again after it.
    moves.clear();
    type(EPA_WHITE_POINT, "50");
    pressReturn(EPA_WHITE_POINT);
    box(EPA_TINT)->setFocus();
    EXPECT_EQ(moves.count(), 1);
    EXPECT_EQ(box(EPA_WHITE_POINT)->text(), "50");

    // An emptied box and a lone minus sign show the slider's number again.
    slider(EPA_CONTRAST)->setValue(-20);
    for (const QString& text : {QString(), QStringLiteral("-")}) {
        SCOPED_TRACE(text.toStdString());
        type(EPA_CONTRAST, text);
        // While the box has the focus, an empty text or a lone minus is left standing, since it
        // may be the beginning of a number. The repair comes only when the focus leaves.
        EXPECT_EQ(box(EPA_CONTRAST)->text(), text);
        box(EPA_SATURATION)->setFocus();
        EXPECT_EQ(box(EPA_CONTRAST)->text(), "-20");
        EXPECT_EQ(value(EPA_CONTRAST), -20);
    }
}

TEST_F(BatchSettingPanel, ANumberTypedWithoutReturnIsAppliedBeforeOkRecordsIt)
{
    showActive();
    type(EPA_BRIGHTNESS, "20");
    // A real click on OK is used and not onOkDeal(), because the typed 20 is still waiting in the
    // box and has to reach the slider before the values are recorded.
    QTest::mouseClick(panel_->pushButton, Qt::LeftButton);
    EXPECT_EQ(value(EPA_BRIGHTNESS), 20);
    EXPECT_EQ(panel_->savedValues()[7], 20);
    EXPECT_FALSE(panel_->isVisible());
}

TEST_F(BatchSettingPanel, ResetThenCancelReturnsToTheLastOk)
{
    slider(EPA_LTB_STRENGTH)->setValue(70);
    slider(EPA_BRIGHTNESS)->setValue(30);
    slider(EPA_TEMP)->setValue(6000);
    panel_->onOkDeal();
    slider(EPA_LTB_STRENGTH)->setValue(20);
    slider(EPA_BRIGHTNESS)->setValue(-10);
    // Reset moves the sliders to the defaults but leaves the recorded values alone, so Cancel can
    // still go back. The strength runs from the confirmed 70 over 20 and the default 58 to 70
    // again.
    panel_->onResetPanel();
    EXPECT_EQ(value(EPA_LTB_STRENGTH), 58);
    EXPECT_EQ(value(EPA_BRIGHTNESS), 0);
    EXPECT_EQ(value(EPA_TEMP), 4500);
    EXPECT_EQ(box(EPA_TEMP)->text(), "0");
    panel_->onCancelDeal();
    EXPECT_EQ(value(EPA_LTB_STRENGTH), 70);
    EXPECT_EQ(value(EPA_BRIGHTNESS), 30);
    EXPECT_EQ(value(EPA_TEMP), 6000);
    EXPECT_EQ(box(EPA_BRIGHTNESS)->text(), "30");
    // (6000 - 4500) / 45 is 33.3, shown as 33.
    EXPECT_EQ(box(EPA_TEMP)->text(), "33");
}

TEST_F(BatchSettingPanel, OkRecordsOnlyTheShownMethodWithTheFineTuning)
{
    slider(EPA_LTB_STRENGTH)->setValue(70);  // never confirmed
    panel_->showMethodPanel(2);
    slider(EPA_FTC_STRENGTH)->setValue(10);
    slider(EPA_NOISE_STRENGTH)->setValue(40);
    panel_->onOkDeal();
    const std::vector<int>& saved = panel_->savedValues();
    EXPECT_EQ(saved[4], 10);
    EXPECT_EQ(saved[15], 40);
    // The first strength stays recorded as 58 although its slider stands at 70, because method 0
    // was not the one shown when OK was pressed. The fine-tuning belongs to every method, so the
    // noise strength at index 15 is recorded.
    EXPECT_EQ(saved[0], 58);
    EXPECT_EQ(saved[1], 45);
    EXPECT_EQ(saved[2], 42);
}

TEST_F(BatchSettingPanel, PreparingAgainResetsTheBalancerAndFineTuningButKeepsTheRest)
{
    panel_->showMethodPanel(1);
    slider(EPA_LTE_STRENGTH)->setValue(90);
    slider(EPA_SATURATION)->setValue(25);
    panel_->onOkDeal();
    slider(EPA_LTB_STRENGTH)->setValue(12);
    // What the batch dialog does before every showing.
    panel_->showMethodPanel(0);
    // resetPanel() works on the method shown at that moment, so the switch to method 0 has to come
    // first. The strength of method 1 therefore keeps its 90, on the slider and in the record.
    panel_->resetPanel();
    EXPECT_EQ(value(EPA_LTB_STRENGTH), 58);
    EXPECT_EQ(value(EPA_SATURATION), 0);
    EXPECT_EQ(value(EPA_LTE_STRENGTH), 90);
    EXPECT_EQ(panel_->savedValues()[2], 90);
    panel_->onCancelDeal();
    // The reset did not touch the recorded values, so Cancel brings back the 25 confirmed before
    // it.
    EXPECT_EQ(value(EPA_SATURATION), 25);
}

TEST_F(BatchSettingPanel, TheCloseKeyRestoresTheStrengthsAndEscapeRestoresEverything)
{
    showActive();
    slider(EPA_LTB_STRENGTH)->setValue(70);
    slider(EPA_BRIGHTNESS)->setValue(30);
    EXPECT_TRUE(panel_->close());
    EXPECT_FALSE(panel_->isVisible());
    EXPECT_EQ(value(EPA_LTB_STRENGTH), 58);
    // Closing the window puts back the strength but not the fine-tuning, so the unconfirmed 30
    // remains. The second half starts from that 30, which makes the 0 after Escape a restored
    // value and not one that was never changed.
    EXPECT_EQ(value(EPA_BRIGHTNESS), 30);

    showActive();
    slider(EPA_LTB_STRENGTH)->setValue(70);
    QTest::keyClick(panel_.get(), Qt::Key_Escape);
    EXPECT_FALSE(panel_->isVisible());
    EXPECT_EQ(value(EPA_LTB_STRENGTH), 58);
    EXPECT_EQ(value(EPA_BRIGHTNESS), 0);
}

TEST_F(BatchSettingPanel, ReturnAndEnterNeverPressOk)
{
    showActive();
    QSignalSpy ok(panel_->pushButton, &QPushButton::clicked);
    panel_->pushButton->setFocus();
    // A QDialog normally passes Return and Enter on to its default button. Both keys are sent to
    // the OK button, to a number box and to the panel itself, as each of them could lead to a
    // click.
    for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
        QTest::keyClick(panel_->pushButton, Qt::Key(key));
        QTest::keyClick(box(EPA_TINT), Qt::Key(key));
        QTest::keyClick(panel_.get(), Qt::Key(key));
    }
    EXPECT_EQ(ok.count(), 0);
    EXPECT_TRUE(panel_->isVisible());
}

TEST_F(BatchSettingPanel, AClickBeyondThePageStepJumpsThere)
{
    panel_->show();
    QSlider* strength = slider(EPA_LTB_STRENGTH);
    // The click positions below are valid only at this width: another width would put different
    // values under x = 121 and x = 88.
    ASSERT_EQ(strength->width(), 151);
    const struct {
        int x;        // 121 is 80 on the 0..100 slider, 88 is 58
        int after;    // a click within the page step gets the slider's ordinary page step
    } cases[] = {{121, 80}, {88, 60}};
    for (const auto& c : cases) {
        // Both clicks start from 50, where one page step is 10. The value 80 is 30 away, so the
        // slider jumps to it; 58 is only 8 away, so the slider goes one page step to 60.
        strength->setValue(50);
        QTest::mousePress(strength, Qt::LeftButton, Qt::NoModifier, QPoint(c.x, 7));
        QTest::mouseRelease(strength, Qt::LeftButton, Qt::NoModifier, QPoint(c.x, 7));
        EXPECT_EQ(strength->value(), c.after) << c.x;
    }
}

TEST_F(BatchSettingPanel, TheWheelScrollsTheListAndNeverMovesASlider)
{
    // A height of 320 is well below the panel's full 626, so the list has something to scroll.
    panel_->resize(234, 320);
    panel_->show();
    QScrollBar* list = panel_->scrollArea->verticalScrollBar();
    ASSERT_GT(list->maximum(), 0);
    QSlider* tint = slider(EPA_TINT);
    const QPoint at(70, 7);
    // An angle of -120 is one notch of the wheel towards the user, which scrolls the list down.
    QWheelEvent wheel(at, tint->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // As the window system delivers it: only such a wheel event goes on to the enclosing widgets.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    // notify() is called directly because sendEvent() would clear the spontaneous mark set above,
    // and the event would then end at the slider.
    qApp->notify(tint, &wheel);
    EXPECT_EQ(tint->value(), 550);
    EXPECT_GT(list->value(), 0);
}

TEST_F(BatchSettingPanel, ADragInTheTopStripMovesThePanel)
{
    // The strip takes a plain drag only: y = 10 is inside it, y = 100 below it, and a held Shift
    // key stops the move. The panel goes back to (100, 100) before each case, so (40, 30) leads to
    // (140, 130).
    const struct {
        int y;
        Qt::KeyboardModifiers modifiers;
        bool moves;
    } cases[] = {{10, Qt::NoModifier, true}, {100, Qt::NoModifier, false}, {10, Qt::ShiftModifier, false}};
    for (const auto& c : cases) {
        panel_->move(100, 100);
        EXPECT_EQ(tarnwick::test::dragWindow(*panel_, QPoint(50, c.y), QPoint(40, 30), c.modifiers),
                  c.moves ? QPoint(140, 130) : QPoint(100, 100))
            << c.y;
    }
}

// Each method's panel drawn offscreen, kept for review.
TEST_F(BatchSettingPanel, IsDrawnWithItsPictures)
{
    QDir().mkpath(TARNWICK_GRAB_DIR);
    for (int method : {0, 1, 2}) {
        panel_->showMethodPanel(method);
        panel_->show();
        // The list takes its size from the event the layout posts, as it would before the first paint.
        QCoreApplication::processEvents();
        const QImage grab = panel_->grab().toImage();
        grab.save(QDir(TARNWICK_GRAB_DIR).filePath(QStringLiteral("batch_settings_%1.png").arg(method)));
        EXPECT_EQ(grab.size(), QSize(234, 626));
        // The title picture's accent curve and the OK button's accent face.
        const auto accent = [&](QRect area) {
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x) {
                    const QColor c = grab.pixelColor(x, y);
                    if (c.red() > 200 && c.green() > 120 && c.green() < 190 && c.blue() < 90)
                        return true;
                }
            return false;
        };
        // geometry() is relative to the widget's parent, so these areas fit the grabbed picture
        // only while that parent shares the panel's origin.
        EXPECT_TRUE(accent(panel_->label_3->geometry())) << method;
        EXPECT_TRUE(accent(panel_->pushButton->geometry())) << method;
    }
}

}  // namespace
