/*
 * Builds the about box without a parent and checks its texts, its fixed frameless shape, the
 * placing of its notice and its result when closed.
 */
#include "about_application_dlg.h"
#include "dialog_test_support.h"
#include "gui_test_app.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

using AboutDialogTest = tarnwick::test::GuiTest;

TEST_F(AboutDialogTest, ShowsTheVersionOfTheProgram)
{
    CAboutApplicationDlg about(nullptr);
    EXPECT_EQ(about.version->text(), "v1.0.1");
    EXPECT_EQ(about.label->text(), "Tarnwick");
    EXPECT_FALSE(about.label_3->text().isEmpty());
    EXPECT_TRUE(about.windowFlags() & Qt::FramelessWindowHint);
    // Equal minimum and maximum sizes are what keep the box from being resized.
    EXPECT_EQ(about.minimumSize(), QSize(320, 280));
    EXPECT_EQ(about.maximumSize(), QSize(320, 280));
}

// The rights notice is wider than the box but centred on it.
TEST_F(AboutDialogTest, RightsNoticeIsCentredOnTheBox)
{
    CAboutApplicationDlg about(nullptr);
    EXPECT_EQ(about.label_3->geometry().center().x(), about.width() / 2);
    EXPECT_TRUE(about.label_3->alignment() & Qt::AlignHCenter);
}

TEST_F(AboutDialogTest, OkAndEscapeBothReturnZero)
{
    for (bool escape : {false, true}) {
        CAboutApplicationDlg about(nullptr);
        // The closing action has to be queued before exec(), which blocks until the dialog ends;
        // queued later it would never run.
        tarnwick::test::whenModal([&] {
            if (escape)
                QTest::keyClick(&about, Qt::Key_Escape);
            else
                about.pushButton->click();
        });
        EXPECT_EQ(about.exec(), 0) << escape;
        EXPECT_FALSE(about.isVisible());
    }
}

}  // namespace
