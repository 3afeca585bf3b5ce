/*
 * Drives the message box through its table of ids, its ways of closing and its dragging by mouse.
 * setMessage picks the picture, the buttons and the accessible name from an id; exec() then
 * returns a result and leaves the closing button in buttonId. The same answer table is run twice,
 * once with real clicks in a modal loop and once through a hook that answers in place of the user.
 * The drag tests send raw mouse events with chosen global positions, so the expected window
 * positions can be worked out by hand.
 */
#include "dialog_test_support.h"
#include "gui_test_app.h"
#include "information_dlg.h"

#include <gtest/gtest.h>

#include <QBitmap>
#include <QImage>
#include <QPixmap>
#include <QTest>

namespace {

using tarnwick::DialogAnswer;
using tarnwick::ScopedModalHook;
using tarnwick::test::sendMouse;
using tarnwick::test::whenModal;

using InformationDlgTest = tarnwick::test::GuiTest;

// Which buttons a message offers; None is for the message that has no button at all and is closed
// in other ways.
enum Buttons { Ok, YesNo, None };

struct MessageCase {
    int id;
    const char* picture;
    Buttons buttons;
};

// Ids run from 1 to 33 without a gap, and the test for unknown ids relies on 0 and 34 lying just
// outside. Two ids may share a picture, as 12 and 19 do.
const MessageCase kMessages[] = {
    {1, "WarningDlg/warning_savesuccess.png", Ok},      {2, "WarningDlg/warning_savefail.png", Ok},
    {3, "WarningDlg/warning_processed.png", Ok},        {4, "WarningDlg/warning_unload.png", Ok},
    {5, "WarningDlg/warning_shutwait.png", Ok},         {6, "WarningDlg/warning_tokenexpired.png", Ok},
    {7, "WarningDlg/warning_unmerge.png", Ok},          {8, "WarningDlg/warning_batchcomplete.png", Ok},
    {9, "WarningDlg/warning_overwrite.png", YesNo},     {10, "WarningDlg/warning_exitbatch.png", YesNo},
    {11, "WarningDlg/warning_batchnosuitable.png", Ok}, {12, "WarningDlg/warning_batchchooseformat.png", Ok},
    {13, "WarningDlg/warning_batchillegality.png", Ok}, {14, "WarningDlg/warning_batchcancelled.png", None},
    {15, "WarningDlg/warning_stopbach.png", Ok},        {16, "WarningDlg/batchimagesnomatch.png", Ok},
    {17, "WarningDlg/batchinputinvalid.png", Ok},       {18, "WarningDlg/batchoutputinvalid.png", Ok},
    {19, "WarningDlg/warning_batchchooseformat.png", Ok}, {20, "WarningDlg/batchsamepath.png", Ok},
    {21, "WarningDlg/warning_noupdate.png", Ok},        {22, "ParameterSetting/emptyname.png", Ok},
    {23, "ParameterSetting/savesuccessful.png", Ok},    {24, "ParameterSetting/savefalse.png", Ok},
    {25, "ParameterSetting/invalidname.png", Ok},       {26, "ParameterSetting/deletesuccessful.png", Ok},
    {27, "ParameterSetting/isdeletesetting.png", YesNo}, {28, "ParameterSetting/isdeleteall.png", YesNo},
    {29, "ParameterSetting/deleteallsuccessful.png", Ok}, {30, "ParameterSetting/deletefalse.png", Ok},
    {31, "ParameterSetting/isoverwrite.png", YesNo},    {32, "ParameterSetting/emptylog.png", Ok},
    {33, "ParameterSetting/emptysetting.png", Ok},
};

// Both sides of a comparison are brought to ARGB32, since QImage equality should turn on the
// pixels and not on how the file or the pixmap stores them.
QImage resourceImage(const char* picture)
{
    return QImage(QStringLiteral(":/res/tarnwick/Images/") + picture).convertToFormat(QImage::Format_ARGB32);
}

TEST_F(InformationDlgTest, EachIdShowsItsPictureAndButtons)
{
    for (const MessageCase& c : kMessages) {
        SCOPED_TRACE(c.id);
        CInformationDlg box(nullptr, QStringLiteral("text"));
        box.setMessage(c.id);
        // isHidden() tells whether a button was hidden explicitly. isVisible() would be no use
        // here: the box is never shown, so it would be false for each button.
        EXPECT_EQ(!box.yes_btn->isHidden(), c.buttons == YesNo);
        EXPECT_EQ(!box.no_btn->isHidden(), c.buttons == YesNo);
        EXPECT_EQ(!box.ok_btn->isHidden(), c.buttons == Ok);
        EXPECT_TRUE(box.cancel_btn->isHidden());
        EXPECT_FALSE(box.accessibleName().isEmpty());
        // Id 14 draws its picture through a style sheet and a mask, not through the label, so the
        // checks below do not fit it; it has its own test.
        if (c.buttons == None)
            continue;
        EXPECT_EQ(box.noteImageLabel->pixmap(Qt::ReturnByValue).toImage().convertToFormat(QImage::Format_ARGB32),
                  resourceImage(c.picture));
        EXPECT_EQ(box.size(), QSize(354, 147));
        EXPECT_TRUE(box.mask().isEmpty());
    }
}

TEST_F(InformationDlgTest, AccessibleNameIsTheSentenceOfThePicture)
{
    const struct {
        int id;
        const char* sentence;
    } cases[] = {
        {1, "The image has been saved successfully!"},
        {14, "The task has been cancelled!"},
        {19, "Please specify a format to save your image!"},
        {32, "The parameter settings have already been removed!"},
        {33, "The current log is already empty!"},
    };
    for (const auto& c : cases) {
        // The caller's text differs from each expected sentence, which shows that the name comes
        // from the id.
        CInformationDlg box(nullptr, QStringLiteral("a caller's own words"));
        box.setMessage(c.id);
        EXPECT_EQ(box.accessibleName(), QString::fromUtf8(c.sentence)) << c.id;
    }
}

TEST_F(InformationDlgTest, CancelledTaskShowsOnlyItsMaskedFace)
{
    CInformationDlg box(nullptr, QString());
    box.setMessage(14);
    EXPECT_TRUE(box.widget->styleSheet().contains("Images/WarningDlg/warning_batchcancelled.png"));
    EXPECT_EQ(box.mask().boundingRect(), QRect(0, 0, 254, 127));
    // The bounding rectangle alone would also match a mask with holes; comparing the regions
    // demands a full rectangle.
    EXPECT_EQ(box.mask(), QRegion(0, 0, 254, 127));
    EXPECT_TRUE(box.noteImageLabel->pixmap(Qt::ReturnByValue).isNull());
    for (QPushButton* b : {box.yes_btn, box.no_btn, box.ok_btn, box.cancel_btn})
        EXPECT_TRUE(b->isHidden());
}

TEST_F(InformationDlgTest, IdOutsideTheTableShowsNothing)
{
    for (int id : {0, 34, -1}) {
        CInformationDlg box(nullptr, QString());
        box.setMessage(id);
        EXPECT_TRUE(box.noteImageLabel->pixmap(Qt::ReturnByValue).isNull()) << id;
        for (QPushButton* b : {box.yes_btn, box.no_btn, box.ok_btn, box.cancel_btn})
            EXPECT_TRUE(b->isHidden()) << id;
    }
}

TEST_F(InformationDlgTest, TextIsNeverShown)
{
    CInformationDlg first(nullptr, QStringLiteral("first words"));
    CInformationDlg second(nullptr, QStringLiteral("quite other words"));
    first.setMessage(4);
    second.setMessage(4);
    first.show();
    second.show();
    // Two boxes with the same id and different texts must be equal pixel for pixel, while text()
    // still returns what was passed in.
    EXPECT_EQ(first.grab().toImage(), second.grab().toImage());
    EXPECT_EQ(first.text(), "first words");
}

// One way of closing a box and what it leaves behind: exec()'s result, and buttonId with 1 for
// Yes, 2 for No, 3 for Ok and 0 when no button was used. No and Escape both return 0, so only
// buttonId tells them apart.
struct AnswerCase {
    int id;
    DialogAnswer answer;
    int result;
    int buttonId;
};

const AnswerCase kAnswers[] = {
    {9, DialogAnswer::Yes, 1, 1},    {27, DialogAnswer::No, 0, 2},
    {1, DialogAnswer::Ok, 1, 3},     {10, DialogAnswer::Escape, 0, 0},
    {2, DialogAnswer::Escape, 0, 0},
};

// Meant for answers that have a button; callers handle Escape separately with a key press.
QPushButton* buttonFor(CInformationDlg& box, DialogAnswer answer)
{
    return static_cast<QPushButton*>(box.answerButton(answer));
}

TEST_F(InformationDlgTest, ModalRunReportsTheButtonThatClosedIt)
{
    for (const AnswerCase& c : kAnswers) {
        SCOPED_TRACE(c.id);
        CInformationDlg box(nullptr, QString());
        box.setMessage(c.id);
        // Queued before exec() blocks, and run inside its loop. The captures by reference hold
        // because exec() returns before the box goes out of scope.
        whenModal([&] {
            if (c.answer == DialogAnswer::Escape)
                QTest::keyClick(&box, Qt::Key_Escape);
            else
                buttonFor(box, c.answer)->click();
        });
        EXPECT_EQ(box.exec(), c.result);
        EXPECT_EQ(box.buttonId, c.buttonId);
        EXPECT_FALSE(box.isVisible());
    }
}

TEST_F(InformationDlgTest, HookAnswersWithoutShowingTheBox)
{
    for (const AnswerCase& c : kAnswers) {
        SCOPED_TRACE(c.id);
        // The starting values are wrong on purpose: if the hook were never called, shown would
        // stay true and seenId 0, and the checks below would fail.
        bool shown = true;
        int seenId = 0;
        ScopedModalHook hook([&](QDialog& dialog) {
            shown = dialog.isVisible();
            seenId = qobject_cast<CInformationDlg*>(&dialog)->messageId();
            return c.answer;
        });
        CInformationDlg box(nullptr, QString());
        box.setMessage(c.id);
        EXPECT_EQ(box.exec(), c.result);
        EXPECT_EQ(box.buttonId, c.buttonId);
        EXPECT_FALSE(shown);
        EXPECT_EQ(seenId, c.id);
    }
}

TEST_F(InformationDlgTest, HookAnsweringWithAHiddenButtonRejects)
{
    ScopedModalHook hook([](QDialog&) { return DialogAnswer::Yes; });
    CInformationDlg box(nullptr, QString());
    // Message 1 offers Ok alone, so a Yes from the hook names a hidden button and must count as a
    // rejection, with no button recorded.
    box.setMessage(1);
    EXPECT_EQ(box.exec(), 0);
    EXPECT_EQ(box.buttonId, 0);
}

TEST_F(InformationDlgTest, DragsWithTheLeftButtonOnly)
{
    const struct {
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        bool moves;
    } cases[] = {
        {Qt::LeftButton, Qt::NoModifier, true},
        {Qt::RightButton, Qt::NoModifier, false},
        {Qt::LeftButton, Qt::ShiftModifier, false},
    };
    for (const auto& c : cases) {
        CInformationDlg box(nullptr, QString());
        box.setMessage(1);
        box.move(100, 100);
        // The press fixes the grip: global (120,130) less the corner (100,100) is (20,30). The
        // move to (300,250) less that grip puts the box at (280,220); the local position of the
        // move plays no part.
        sendMouse(box, QEvent::MouseButtonPress, {20, 30}, {120, 130}, c.button, c.modifiers);
        sendMouse(box, QEvent::MouseMove, {60, 50}, {300, 250}, c.button, c.modifiers);
        EXPECT_EQ(box.pos(), c.moves ? QPoint(280, 220) : QPoint(100, 100)) << c.button << " " << c.modifiers;
    }
}

TEST_F(InformationDlgTest, ReleaseEndsTheDrag)
{
    CInformationDlg box(nullptr, QString());
    box.move(100, 100);
    sendMouse(box, QEvent::MouseButtonPress, {20, 30}, {120, 130}, Qt::LeftButton);
    sendMouse(box, QEvent::MouseButtonRelease, {20, 30}, {120, 130}, Qt::LeftButton);
    // The right button goes down after the release, so a grip left over from the first press would
    // show up as a move here.
    sendMouse(box, QEvent::MouseButtonPress, {20, 30}, {120, 130}, Qt::RightButton);
    sendMouse(box, QEvent::MouseMove, {40, 40}, {200, 200}, Qt::RightButton);
    EXPECT_EQ(box.pos(), QPoint(100, 100));
}

TEST_F(InformationDlgTest, DraggingOverAButtonDoesNotMoveTheBox)
{
    CInformationDlg box(nullptr, QString());
    box.setMessage(9);
    box.show();
    box.move(100, 100);
    sendMouse(box, QEvent::MouseButtonPress, {20, 30}, {120, 130}, Qt::LeftButton);
    // A move delivered to the button must leave the box where it is, even with the left button
    // held.
    sendMouse(*box.yes_btn, QEvent::MouseMove, {40, 5}, {260, 260}, Qt::LeftButton);
    EXPECT_EQ(box.pos(), QPoint(100, 100));
    // The drag itself is still alive: (140,140) less the grip (20,30) gives (120,110).
    sendMouse(box, QEvent::MouseMove, {40, 40}, {140, 140}, Qt::LeftButton);
    EXPECT_EQ(box.pos(), QPoint(120, 110));
}

}  // namespace
