// The tone-curve editor's spline, the curve lists it takes and refuses, and its look.
#include "curve_points.h"
#include "curve_widget.h"

#include "gui_test_app.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using tarnwick::test::GuiTest;
using Points = QVector<QPointF>;

TEST(CurveSpline, TwoPointsGiveTheStraightLine)
{
    const auto s = CCurvePoints::sampleCurve(Points{{0, 192}, {192, 0}}, 192);
    for (int j = 0; j <= 192; ++j)
        EXPECT_NEAR(s[j], 192.0 - j, 1e-9) << j;
    for (int j = 193; j < CCurvePoints::kSampleCount; ++j)
        EXPECT_EQ(s[j], 0.0) << j;
}

TEST(CurveSpline, ThreePointsPassThroughTheirPointsAndStayInside)
{
    const auto s = CCurvePoints::sampleCurve(Points{{0, 192}, {96, 48}, {192, 0}}, 192);
    EXPECT_DOUBLE_EQ(s[0], 192);
    EXPECT_DOUBLE_EQ(s[96], 48);
    for (int j = 192; j < CCurvePoints::kSampleCount; ++j)
        EXPECT_EQ(s[j], 0.0) << j;
    // Between the points it bends away from the straight lines (120 and 24 there).
    EXPECT_NEAR(s[48], 111.0, 1e-9);
    EXPECT_NEAR(s[144], 15.0, 1e-9);
    for (double v : s) {
        EXPECT_GE(v, 0.0);
        EXPECT_LE(v, 192.0);
    }
}

TEST(CurveSpline, OvershootIsClampedAndOutsideThePointsRunsLevel)
{
    // A steep S overshoots between its points; before the first point the curve holds its height.
    const auto s = CCurvePoints::sampleCurve(Points{{20, 150}, {40, 190}, {60, 2}, {120, 0}}, 192);
    for (int j = 0; j < 20; ++j)
        EXPECT_EQ(s[j], 150.0);
    EXPECT_EQ(s[40], 190.0);
    EXPECT_EQ(s[35], 192.0);  // would be about 201
    EXPECT_EQ(s[85], 0.0);    // would be about -108
    EXPECT_GT(s[55], 50.0);
}

TEST_F(GuiTest, NewEditorHoldsTheIdentityCurve)
{
    CCurveWidget widget;
    EXPECT_EQ(widget.size(), QSize(192, 192));
    EXPECT_EQ(widget.points(), Points({{0, 192}, {192, 0}}));
}

TEST_F(GuiTest, SetPointsRescalesAndEmitsNothing)
{
    CCurveWidget widget;
    int reports = 0;
    QObject::connect(&widget, &CCurveWidget::curveChanged, [&] { ++reports; });

    ASSERT_TRUE(widget.setPoints(Points{{0, 100}, {100, 0}, {100, 100}}));
    EXPECT_EQ(widget.points(), Points({{0, 192}, {192, 0}}));

    // A list saved by the editor comes back unchanged.
    const Points own{{0, 192}, {48, 150}, {144, 30}, {192, 10}, {192, 192}};
    ASSERT_TRUE(widget.setPoints(own));
    EXPECT_EQ(QPolygonF(widget.points()) << QPointF(192, 192), own);

    widget.reset();
    EXPECT_EQ(widget.points(), Points({{0, 192}, {192, 0}}));
    EXPECT_EQ(reports, 0);
}

TEST_F(GuiTest, MalformedCurveListsAreRefused)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        Points list;
    } cases[] = {
        {"empty", {}},
        {"one control point", {{0, 192}, {192, 192}}},
        {"zero width", {{0, 192}, {192, 0}, {0, 192}}},
        {"negative height", {{0, 192}, {192, 0}, {192, -192}}},
        {"equal x", {{0, 192}, {50, 100}, {50, 90}, {192, 0}, {192, 192}}},
        {"decreasing x", {{0, 192}, {120, 100}, {60, 90}, {192, 0}, {192, 192}}},
        {"input below zero", {{-20, 192}, {-5, 100}, {192, 0}, {192, 192}}},
        {"input beyond the width", {{0, 192}, {150, 90}, {250, 0}, {192, 192}}},
        {"not a number", {{0, 192}, {nan, 100}, {192, 0}, {192, 192}}},
    };
    const Points kept{{0, 192}, {96, 40}, {192, 0}};
    for (const auto& c : cases) {
        CCurveWidget widget;
        widget.setPoints(QPolygonF(kept) << QPointF(192, 192));
        EXPECT_FALSE(CCurveWidget::isCurvePointList(c.list)) << c.name;
        EXPECT_FALSE(widget.setPoints(c.list)) << c.name;
        EXPECT_EQ(widget.points(), kept) << c.name;
    }
}

// Painting: background, grid and diagonal from the widget, the red curve and markers over them,
// and the crosshair at the pointer, also while editing is off.
class CurvePaintTest : public GuiTest {
protected:
    // The curve's red, also where antialiasing or the markers' half-transparent fill mix it with
    // the dark field.
    static bool isCurveRed(QRgb c) { return qRed(c) > 80 && qRed(c) > 2 * qGreen(c) && qRed(c) > 2 * qBlue(c); }

    static bool redNear(const QImage& image, int x, int y)
    {
        for (int dy = -1; dy <= 1; ++dy) {
            if (isCurveRed(image.pixel(x, y + dy)))
                return true;
        }
        return false;
    }

    void saveGrab(const QImage& image, const char* name)
    {
        QDir().mkpath(TARNWICK_GRAB_DIR);
        image.save(QString(TARNWICK_GRAB_DIR "/%1.png").arg(name));
    }

    void pointAt(QWidget& w, QPoint pos)
    {
        QMouseEvent event(QEvent::MouseMove, pos, w.mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&w, &event);
    }
};

TEST_F(CurvePaintTest, CurveMarkersAndCrosshairAreDrawn)
{
    CCurveWidget widget;
    widget.setPoints(Points{{0, 192}, {64, 100}, {128, 30}, {192, 10}, {192, 192}});
    widget.setEditEnabled(false);
    pointAt(widget, {150, 120});
    const QImage image = widget.grab().toImage();
    saveGrab(image, "curve_editor");

    EXPECT_TRUE(isCurveRed(image.pixel(64, 100)));   // marker
    EXPECT_TRUE(isCurveRed(image.pixel(128, 30)));
    const auto s = CCurvePoints::sampleCurve(widget.points(), 192);
    EXPECT_TRUE(redNear(image, 100, int(std::lround(s[100]))));
    EXPECT_FALSE(redNear(image, 100, 92));  // the dotted diagonal is not the curve
    // Crosshair in the grid's grey, away from the grid lines and the curve.
    EXPECT_EQ(QColor(image.pixel(150, 170)), QColor(100, 100, 100));
    EXPECT_EQ(QColor(image.pixel(20, 120)), QColor(100, 100, 100));
    // The background stays dark.
    EXPECT_LT(qGray(image.pixel(30, 30)), 60);

    // Leaving the editor takes the crosshair away.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&widget, &leave);
    EXPECT_NE(QColor(widget.grab().toImage().pixel(150, 170)), QColor(100, 100, 100));
}

}  // namespace
