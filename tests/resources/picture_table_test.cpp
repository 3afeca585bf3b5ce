/*
 * Checks the pictures compiled into the program. One test walks pictureTable() and loads each
 * entry through imagePath(), one compares a hand-written list of paths and sizes that does not
 * depend on the table, and one groups the table's paths by button and compares the pictures of its
 * states. They run on the GuiTest fixture, whose SetUp creates the application and registers the
 * resources before a picture is loaded.
 */
#include "gui_test_app.h"
#include "messages.h"
#include "picture_table.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QSet>

namespace {

using tarnwick::imagePath;
using tarnwick::pictureTable;

using PictureTable = tarnwick::test::GuiTest;

// Compares the pixels with the top-left one and stops at the first that differs. The image must
// not be null, since pixel (0, 0) has to exist; a picture of one pixel counts as uniform.
bool uniform(const QImage& image)
{
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != first)
                return false;
    return true;
}

TEST_F(PictureTable, EveryPictureIsCompiledInAtItsSizeAndIsNotBlank)
{
    // With an empty table the loop below would pass without checking anything.
    ASSERT_FALSE(pictureTable().empty());
    for (const tarnwick::Picture& picture : pictureTable()) {
        SCOPED_TRACE(picture.path.toStdString());
        const QImage image(imagePath(picture.path));
        // Ends the test here because uniform() cannot read a pixel of a null image.
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), picture.size);
        EXPECT_FALSE(uniform(image));
    }
}

// The pictures other windows name, at the sizes their layouts rely on.
TEST_F(PictureTable, NamedPicturesHaveTheirStatedSizes)
{
    const struct {
        const char* path;
        QSize size;
    } cases[] = {
        {"WarningDlg/background.png", {354, 147}},
        {"WarningDlg/warning_save.png", {354, 114}},
        {"WarningDlg/warning_savesuccess.png", {354, 114}},
        {"ParameterSetting/emptysetting.png", {354, 114}},
        {"WarningDlg/warning_shutwait.png", {310, 37}},
        {"WarningDlg/warning_tokenexpired.png", {310, 37}},
        {"WarningDlg/warning_batchcancelled.png", {254, 127}},
        {"WarningDlg/btnYes_pressed.png", {67, 23}},
        {"WarningDlg/btnCacel_hover.png", {67, 23}},
        {"MergeHDRWidget/ok_default.png", {67, 23}},
        {"Other/about.png", {320, 280}},
        {"Other/ShowLeft.png", {227, 552}},
        {"Other/1.png", {34, 34}},
        {"Other/8.png", {34, 34}},
        {"Other/progressBackground.png", {202, 46}},
        {"Other/progressBackground2.png", {304, 56}},
        {"Algorightm/mousePickerPen.png", {21, 21}},
        {"Settings/background.png", {520, 295}},
        {"Settings/select_pressed.png", {25, 23}},
        {"Settings/setttings_disabled.png", {46, 47}},
        {"Update/background2.png", {440, 370}},
        {"Update/cancel_checked.png", {38, 23}},
        {"Update/check.png", {19, 17}},
        {"Update/later_pressed.png", {86, 24}},
        {"LeftToolBar/leftbar_bg.png", {80, 560}},
        {"LeftToolBar/saveAs_disabled.png", {45, 46}},
        {"StatusBar/Zoom/slider_hover.png", {12, 15}},
        {"StatusBar/Zoom/zoom_up_disabled.png", {36, 29}},
        {"StatusBar/compare_pressed.png", {85, 29}},
        {"StatusBar/1-1_disabled.png", {84, 29}},
        {"StatusBar/cut_hover.png", {72, 29}},
        {"StatusBar/redo_default.png", {76, 29}},
        {"StatusBar/drag_window.png", {17, 18}},
        {"Algorightm/handle_disbled.png", {12, 15}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // A picture that fails to load has the size 0x0, so this comparison also catches a missing
        // one.
        EXPECT_EQ(QImage(imagePath(c.path)).size(), c.size);
    }
    for (const char* name : {"merge", "openfile", "save", "saveas", "Exit", "crop", "rotateclockwise",
                             "rotatecounterclockwise", "fit", "originol", "undo", "redo", "batch", "update", "help",
                             "about"})
        EXPECT_FALSE(QImage(imagePath(QStringLiteral("MenuBar/%1.png").arg(name))).isNull()) << name;
    EXPECT_FALSE(QImage(imagePath("Other/logo.ico")).isNull());
}

// A user must see a button react: its rest, hover and pressed pictures all differ.
TEST_F(PictureTable, ButtonStatesDifferFromEachOther)
{
    // A set makes the look-up of a button's other states quick, and a path listed twice is counted
    // once.
    QSet<QString> paths;
    for (const tarnwick::Picture& picture : pictureTable())
        paths.insert(picture.path);
    int buttons = 0;
    for (const QString& path : paths) {
        if (!path.endsWith("_default.png"))
            continue;
        // sizeof counts the closing null character, so 13 - 1 = 12 characters are cut:
        // "StatusBar/redo_default.png" leaves "StatusBar/redo".
        const QString stem = path.chopped(int(sizeof("_default.png")) - 1);
        // The effect grid's vintage button spells its other states without the n.
        const QString others = stem == "EffectTab/vintage" ? QStringLiteral("EffectTab/vitage") : stem;
        // The default picture is state 0; the others follow in the order of the suffixes below,
        // and those the table lacks are skipped, so a number in a failure message is a position
        // among the pictures found.
        QList<QImage> states{QImage(imagePath(path))};
        for (const char* state : {"_hover.png", "_pressed.png", "_disabled.png", "_checked.png"})
            if (paths.contains(others + state))
                states.append(QImage(imagePath(others + state)));
        // A default picture without any other state fails here, as the pairwise loop would have
        // nothing to compare.
        ASSERT_GE(states.size(), 2) << path.toStdString();
        // Starting j after i compares each pair once: four states give six comparisons.
        for (int i = 0; i < states.size(); ++i)
            for (int j = i + 1; j < states.size(); ++j)
                EXPECT_NE(states[i], states[j]) << stem.toStdString() << " states " << i << " and " << j;
        ++buttons;
    }
    // Guards against a loop that matches few names or none and so passes unnoticed.
    EXPECT_GT(buttons, 20);
}

}  // namespace
