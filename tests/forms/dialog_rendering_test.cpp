#include "about_application_dlg.h"
#include "gui_test_app.h"
#include "information_dlg.h"
#include "is_save.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QSet>

#include <memory>

namespace {

class DialogRendering : public ::testing::Test {
protected:
    void SetUp() override
    {
        QApplication& app = tarnwick::test::guiApplication();
        QFile sheet(QStringLiteral(":/res/tarnwick/StyleSheets/tarnwick.qss"));
        ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
        app.setStyleSheet(QString::fromLatin1(sheet.readAll()));
    }
    void TearDown() override { qApp->setStyleSheet(QString()); }
};

std::unique_ptr<CInformationDlg> messageBox(int id)
{
    auto box = std::make_unique<CInformationDlg>(nullptr, QString());
    box->setMessage(id);
    return box;
}

int distinctColours(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return colours.size();
}

// Each dialog drawn offscreen has its size and real content; the grabs are kept for review.
TEST_F(DialogRendering, DialogsAreDrawnAtTheirSizeWithContent)
{
    struct Case {
        const char* name;
        std::unique_ptr<QDialog> dialog;
        QSize size;
    };
    std::vector<Case> cases;
    cases.push_back({"message_saved", messageBox(1), {354, 147}});
    cases.push_back({"message_overwrite", messageBox(9), {354, 147}});
    cases.push_back({"message_unmerge", messageBox(7), {354, 147}});
    cases.push_back({"message_shutdown", messageBox(5), {354, 147}});
    cases.push_back({"message_failed", messageBox(24), {354, 147}});
    cases.push_back({"message_cancelled", messageBox(14), {354, 147}});
    cases.push_back({"save_prompt", std::make_unique<CIsSave>(nullptr), {354, 147}});
    cases.push_back({"about", std::make_unique<CAboutApplicationDlg>(nullptr), {320, 280}});

    QDir().mkpath(TARNWICK_GRAB_DIR);
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.dialog->show();
        const QImage grab = c.dialog->grab().toImage();
        grab.save(QDir(TARNWICK_GRAB_DIR).filePath(QStringLiteral("%1.png").arg(c.name)));
        EXPECT_EQ(grab.size(), c.size);
        EXPECT_GT(distinctColours(grab), 40);
        c.dialog->hide();
    }
}

// Lines under a message's sentence are shown whole, a long path wrapped: the box takes its widest
// size and grows down, its face drawn to the new size (edges and button band as in the picture, no
// second copy of them), with the button at its foot.
TEST_F(DialogRendering, AMessageWithDetailLinesGrowsToHoldThemAndKeepsItsFace)
{
    const QString path = QStringLiteral("\"/home/somebody/Pictures/holidays_in_the_mountains_2024/"
                                        "bracketed_exposures_of_the_old_house/OldHouse;2.jpg\".");
    const QStringList lines{QStringLiteral("1 of 3 sets done."), QStringLiteral("Set 1 of 3: Cannot be opened. ") + path,
                            QStringLiteral("Set 3 of 3: Cannot be opened. ") + path};
    const std::unique_ptr<CInformationDlg> box = messageBox(13);
    box->setDetailLines(lines);
    box->show();
    const QImage grab = box->grab().toImage();
    QDir().mkpath(TARNWICK_GRAB_DIR);
    grab.save(QDir(TARNWICK_GRAB_DIR).filePath(QStringLiteral("message_detail_lines.png")));
    EXPECT_EQ(box->detail(), lines.join('\n'));
    EXPECT_EQ(grab.width(), 524);
    EXPECT_GT(grab.height(), 147);

    // Every line within the box, above the button band; the button at the foot.
    auto* label = box->noteImageLabel->findChild<QLabel*>();
    ASSERT_TRUE(label);
    const QRect text(label->mapTo(box.get(), QPoint(0, 0)), label->size());
    const int band = grab.height() - 33;
    EXPECT_GE(text.height(), label->heightForWidth(text.width()));
    EXPECT_LE(text.bottom(), band);
    EXPECT_LE(text.right(), grab.width());
    EXPECT_GT(box->ok_btn->geometry().top(), band);
    EXPECT_LT(box->ok_btn->geometry().bottom(), grab.height());

    // The face: its accent edge once at the top, the panel between, the band at the foot.
    const QImage face(QStringLiteral(":/res/tarnwick/Images/WarningDlg/background.png"));
    const QColor accent = face.pixelColor(10, 0);
    EXPECT_EQ(grab.pixelColor(10, 0), accent);
    for (int y = 3; y < band; ++y)
        ASSERT_EQ(grab.pixelColor(10, y), face.pixelColor(10, 60)) << y;
    EXPECT_EQ(grab.pixelColor(10, grab.height() - 5), face.pixelColor(10, face.height() - 5));
    EXPECT_EQ(grab.pixelColor(grab.width() - 1, grab.height() / 2), face.pixelColor(face.width() - 1, 60));
}

// A picture named in a style sheet that does not exist would leave a button or a face blank.
TEST_F(DialogRendering, StyleSheetsNameOnlyExistingPictures)
{
    QStringList sheets{qApp->styleSheet()};
    CInformationDlg box(nullptr, QString());
    box.setMessage(14);
    CIsSave prompt(nullptr);
    CAboutApplicationDlg about(nullptr);
    for (QWidget* root : std::initializer_list<QWidget*>{&box, &prompt, &about}) {
        sheets << root->styleSheet();
        for (QWidget* child : root->findChildren<QWidget*>())
            sheets << child->styleSheet();
    }
    const QRegularExpression url(QStringLiteral("url\\(([^)]+)\\)"));
    int urls = 0;
    for (const QString& sheet : sheets) {
        for (auto it = url.globalMatch(sheet); it.hasNext(); ++urls) {
            const QString path = it.next().captured(1).trimmed();
            EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
        }
    }
    EXPECT_GT(urls, 25);
}

}  // namespace
