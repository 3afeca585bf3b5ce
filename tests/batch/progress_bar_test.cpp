// The batch dialog's picture progress bar: its fill, its blinking and what it paints.
#include "gui_test_app.h"
#include "progress_bar.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

using ProgressBar = tarnwick::test::GuiTest;

// The image starts black because a new QImage holds undefined pixels, and a column the bar leaves
// unpainted must not pass for the accent.
QImage rendered(CProgressBar& bar)
{
    QImage image(bar.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    bar.render(&image);
    return image;
}

// The fill's warm accent at column x in the bar's middle row.
bool filledAt(const QImage& image, int x)
{
    // Both conditions are needed: a light grey of 200, 200, 200 passes the first but not the
    // second, while 220, 120, 40 passes both.
    const QColor c = image.pixelColor(x, image.height() / 2);
    return c.red() > 180 && c.red() > c.blue() + 100;
}

TEST_F(ProgressBar, FillFollowsThePercentageAndBlinksFromOnePercent)
{
    CProgressBar bar(nullptr);
    EXPECT_EQ(bar.size(), QSize(290, 24));
    EXPECT_EQ(bar.fillWidth(), 0);
    EXPECT_FALSE(bar.isBlinking());
    // The width is the percentage of the 266 pixels between the caps (290 - 2 * 12), cut towards
    // zero: 33 gives 87.78 and so 87, -1 gives -2.66 and so -2. The order matters too: 0 follows
    // 100 to show the blinking stop, and 50 follows -1 to show it start again.
    const struct {
        int percent;
        int width;
        bool blinking;
    } cases[] = {{1, 2, true}, {33, 87, true}, {100, 266, true}, {0, 0, false}, {-1, -2, false}, {50, 133, true}};
    for (const auto& c : cases) {
        bar.setValue(c.percent);
        EXPECT_EQ(bar.fillWidth(), c.width) << c.percent;
        EXPECT_EQ(bar.isBlinking(), c.blinking) << c.percent;
    }
}

TEST_F(ProgressBar, PaintsTheFillBetweenItsCaps)
{
    CProgressBar bar(nullptr);
    bar.setValue(50);
    QImage image = rendered(bar);
    QDir().mkpath(TARNWICK_GRAB_DIR);
    image.save(QDir(TARNWICK_GRAB_DIR).filePath(QStringLiteral("progress_bar_50.png")));
    // Caps of 12 pixels and 133 pixels of middle: filled up to 157, groove after it.
    EXPECT_TRUE(filledAt(image, 40));
    EXPECT_TRUE(filledAt(image, 150));
    EXPECT_FALSE(filledAt(image, 170));
    EXPECT_FALSE(filledAt(image, 280));

    bar.setValue(100);
    image = rendered(bar);
    EXPECT_TRUE(filledAt(image, 280));
    image.save(QDir(TARNWICK_GRAB_DIR).filePath(QStringLiteral("progress_bar_100.png")));

    // These values follow 100, so the scan of every column also shows that no part of the full
    // fill stays behind.
    for (int percent : {0, -1}) {
        bar.setValue(percent);
        image = rendered(bar);
        for (int x = 0; x < image.width(); ++x)
            ASSERT_FALSE(filledAt(image, x)) << percent << " at " << x;
    }
}

TEST_F(ProgressBar, EachTickSwapsTheGroovePicture)
{
    CProgressBar bar(nullptr);
    bar.setValue(1);
    const QImage first = rendered(bar);
    EXPECT_TRUE(bar.blinkPhase());
    // The tick is called by hand, so the phase changes at known moments and the test waits for no
    // timer.
    bar.onTimeOut();
    EXPECT_FALSE(bar.blinkPhase());
    const QImage second = rendered(bar);
    EXPECT_NE(first, second);
    bar.onTimeOut();
    EXPECT_TRUE(bar.blinkPhase());
    EXPECT_EQ(rendered(bar), first);
    // Stopping keeps whichever groove the last tick left.
    bar.onTimeOut();
    // The third tick left the phase false, unlike its starting value, so a reset on stopping would
    // show here.
    bar.setValue(0);
    EXPECT_FALSE(bar.blinkPhase());
}

}  // namespace
