#include "dialog_test_support.h"
#include "gui_test_app.h"
#include "is_save.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

using tarnwick::DialogAnswer;
using tarnwick::ScopedModalHook;
using tarnwick::test::sendMouse;
using tarnwick::test::whenModal;

using IsSaveTest = tarnwick::test::GuiTest;

// The owner's side: Yes and No reach its handlers, which close the prompt.
struct Owner {
    // The handlers keep references to this object and to the prompt, so both must stay in place as
    // long as the buttons can be clicked.
    explicit Owner(CIsSave& prompt)
    {
        QObject::connect(prompt.btn_Yes, &QPushButton::clicked, [&] { answered = "yes", prompt.close(); });
        QObject::connect(prompt.btn_No, &QPushButton::clicked, [&] { answered = "no", prompt.close(); });
    }
    std::string answered = "none";
};

// Cancel and Escape expect "none": they end the prompt without reaching the owner.
const struct {
    DialogAnswer answer;
    const char* owner;
} kOwnerAnswers[] = {
    {DialogAnswer::Yes, "yes"},
    {DialogAnswer::No, "no"},
    {DialogAnswer::Cancel, "none"},
    {DialogAnswer::Escape, "none"},
};

TEST_F(IsSaveTest, EveryAnswerReturnsZeroAndOnlyYesAndNoReachTheOwner)
{
    for (const auto& c : kOwnerAnswers) {
        CIsSave prompt(nullptr);
        Owner owner(prompt);
        whenModal([&] {
            if (c.answer == DialogAnswer::Escape)
                QTest::keyClick(&prompt, Qt::Key_Escape);
            else
                prompt.answerButton(c.answer)->click();
        });
        EXPECT_EQ(prompt.exec(), 0) << c.owner;
        EXPECT_EQ(owner.answered, c.owner);
        EXPECT_FALSE(prompt.isVisible());
    }
}

TEST_F(IsSaveTest, HookAnswersWithoutShowingThePrompt)
{
    for (const auto& c : kOwnerAnswers) {
        CIsSave prompt(nullptr);
        Owner owner(prompt);
        // Starts as true so that a hook that is never called fails the last check.
        bool shown = true;
        ScopedModalHook hook([&](QDialog& dialog) {
            shown = dialog.isVisible();
            return c.answer;
        });
        EXPECT_EQ(prompt.exec(), 0);
        EXPECT_EQ(owner.answered, c.owner);
        EXPECT_FALSE(shown);
    }
}

TEST_F(IsSaveTest, IsAFramelessPictureOfFixedSize)
{
    CIsSave prompt(nullptr);
    EXPECT_TRUE(prompt.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(prompt.size(), QSize(354, 147));
    EXPECT_TRUE(prompt.label->text().isEmpty());
    EXPECT_EQ(prompt.accessibleName(), "Do you want to save the image?");
    EXPECT_TRUE(prompt.btn_Yes->isDefault());
}

TEST_F(IsSaveTest, KeepsItsDraggedPositionForTheNextQuestion)
{
    CIsSave prompt(nullptr);
    prompt.move(100, 100);
    sendMouse(prompt, QEvent::MouseButtonPress, {10, 10}, {110, 110}, Qt::LeftButton);
    // The grip is (110,110) less (100,100), so the cursor at (410,310) puts the prompt at
    // (400,300). The exec() below must not place it anew.
    sendMouse(prompt, QEvent::MouseMove, {10, 10}, {410, 310}, Qt::LeftButton);
    sendMouse(prompt, QEvent::MouseButtonRelease, {10, 10}, {410, 310}, Qt::LeftButton);
    EXPECT_EQ(prompt.pos(), QPoint(400, 300));
    whenModal([&] { prompt.pushButton_3->click(); });
    prompt.exec();
    EXPECT_EQ(prompt.pos(), QPoint(400, 300));
}

TEST_F(IsSaveTest, PressingAButtonEndsTheDrag)
{
    CIsSave prompt(nullptr);
    prompt.move(100, 100);
    sendMouse(prompt, QEvent::MouseButtonPress, {10, 10}, {110, 110}, Qt::LeftButton);
    // Emitted directly, so no mouse event takes part. Were the drag still on, the next move would
    // put the prompt at (290,290).
    emit prompt.btn_No->pressed();
    sendMouse(prompt, QEvent::MouseMove, {10, 10}, {300, 300}, Qt::LeftButton);
    EXPECT_EQ(prompt.pos(), QPoint(100, 100));
}

}  // namespace
