// Pointer gestures on the tone-curve editor: each case starts from a curve, plays presses, moves
// and releases, and checks the points, the dragged point and the reports.
#include "curve_points.h"
#include "curve_widget.h"

#include "gui_test_app.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using tarnwick::test::GuiTest;

struct Step {
    QEvent::Type type;
    QPointF pos;
    // A move passes Qt::NoButton here, because Qt names no changed button for a mouse move.
    Qt::MouseButton button = Qt::LeftButton;
};

Step press(double x, double y, Qt::MouseButton b = Qt::LeftButton) { return {QEvent::MouseButtonPress, {x, y}, b}; }
Step move(double x, double y) { return {QEvent::MouseMove, {x, y}, Qt::NoButton}; }
Step release(double x, double y, Qt::MouseButton b = Qt::LeftButton) { return {QEvent::MouseButtonRelease, {x, y}, b}; }

void play(QWidget& w, const Step& s)
{
    // A move is played with the left button held, so each one is a drag; a press lists its own
    // button, and a release lists none because Qt leaves out the button that just went up.
    const Qt::MouseButtons held = s.type == QEvent::MouseMove ? Qt::LeftButton
                                  : s.type == QEvent::MouseButtonPress ? Qt::MouseButtons(s.button)
                                                                        : Qt::NoButton;
    // The event goes to the widget passed in, not to its CCurvePoints child, and sendEvent() runs
    // the handlers before it returns, so the next step sees the result.
    QMouseEvent event(s.type, s.pos, w.mapToGlobal(s.pos.toPoint()), s.button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &event);
}

// A curve point list of control points in editor pixels, with the size entry appended.
using Points = QVector<QPointF>;

// setPoints() reads the last entry as the size the points belong to; 192 by 192 is the editor's
// own size, so the coordinates pass through unscaled.
QPolygonF curve(const Points& points)
{
    return QPolygonF(points) << QPointF(192, 192);
}

const Points kIdentity{{0, 192}, {192, 0}};
const Points kThree{{0, 192}, {96, 96}, {192, 0}};

struct GestureCase {
    const char* name;
    Points start;
    std::vector<Step> steps;
    Points points;               // after the steps
    // Index into the points in their current order, so it changes when a drag reorders them.
    int active;                  // the dragged point after the steps, -1 for none
    // A release reports true. A press that inserts, a right press and a drag step report false; a
    // left press that only selects a marker reports nothing.
    QList<bool> reports;         // pointsChanged arguments, in order
};

class CurveGestureTest : public GuiTest, public ::testing::WithParamInterface<GestureCase> {};

TEST_P(CurveGestureTest, PointsActivePointAndReports)
{
    const GestureCase& c = GetParam();
    CCurveWidget widget;
    ASSERT_TRUE(widget.setPoints(curve(c.start)));
    auto* editor = widget.findChild<CCurvePoints*>();
    ASSERT_NE(editor, nullptr);
    // Attached after the starting curve is set, so only the steps are counted.
    QSignalSpy reports(&widget, &CCurveWidget::curveChanged);

    for (const Step& s : c.steps)
        play(widget, s);

    EXPECT_EQ(widget.points(), c.points);
    EXPECT_EQ(editor->activeIndex(), c.active);
    QList<bool> got;
    for (const auto& args : reports)
        got << args.at(0).toBool();
    EXPECT_EQ(got, c.reports);
    // Whatever the gesture, the ends stay pinned.
    ASSERT_GE(editor->pins().size(), 2);
    EXPECT_EQ(editor->pins().first(), CCurvePoints::PinLeft | CCurvePoints::PinBottom);
    // The last point is pinned to the right edge alone, so its height may still change, as in
    // {192, 30}.
    EXPECT_EQ(editor->pins().last(), uint(CCurvePoints::PinRight));
    // Each point has one pin entry, so inserts, merges and removals must keep both lists the same
    // length.
    EXPECT_EQ(editor->pins().size(), widget.points().size());
}

// A press hits a marker at an offset of (2, 1) but inserts at (2, 2). Dragging inward from an end
// leaves the end in place and pulls out a new point, so moves to (50, 120) and (60, 110) add just
// one, at (60, 110). Past the right edge the dragged point is dropped and the last point takes its
// y: (200, 30) gives {192, 30}. Past the left edge it merges into the first point, which stays
// put. Heights are clamped to 0 to 192, so y 260 becomes 192.
INSTANTIATE_TEST_SUITE_P(
    Gestures, CurveGestureTest,
    ::testing::Values(
        GestureCase{"InsertAwayFromMarkers", kIdentity, {press(96, 96)}, kThree, 1, {false}},
        GestureCase{"ReleaseEndsTheGesture", kIdentity, {press(96, 96), release(96, 96)}, kThree, -1,
                    {false, true}},
        GestureCase{"PressWithinMarkerSelects", kThree, {press(98, 97), release(98, 97)}, kThree, -1, {true}},
        GestureCase{"PressJustOutsideMarkerInserts", kThree, {press(98, 98)},
                    {{0, 192}, {96, 96}, {98, 98}, {192, 0}}, 2, {false}},
        GestureCase{"RightPressRemovesInteriorPoint", kThree, {press(96, 96, Qt::RightButton)}, kIdentity, -1,
                    {false}},
        GestureCase{"RightPressKeepsEndPoint", kThree, {press(1, 191, Qt::RightButton)}, kThree, -1, {false}},
        GestureCase{"MiddlePressChangesNothing", kThree,
                    {press(50, 50, Qt::MiddleButton), release(50, 50, Qt::MiddleButton)}, kThree, -1, {true}},
        GestureCase{"PullOutOfFirstPoint", kIdentity, {press(0, 192), move(50, 120), move(60, 110)},
                    {{0, 192}, {60, 110}, {192, 0}}, 1, {false, false}},
        GestureCase{"PullOutOfLastPointThenMergeBack", kIdentity, {press(191, 1), move(185, 30), move(200, 30)},
                    {{0, 192}, {192, 30}}, 1, {false, false}},
        GestureCase{"LastPointFollowsOnlyBeyondTheEdge", kIdentity, {press(191, 1), move(230, 70)},
                    {{0, 192}, {192, 70}}, 1, {false}},
        GestureCase{"FirstPointNeverMoves", kIdentity, {press(0, 192), move(-20, 100)}, kIdentity, 0, {false}},
        GestureCase{"DragOntoLeftEdgeMergesIntoFirst", kThree, {press(96, 96), move(-10, 50)}, kIdentity, 0,
                    {false}},
        GestureCase{"DragBeyondRightEdgeGivesYToLast", kThree, {press(96, 96), move(250, 40)},
                    {{0, 192}, {192, 40}}, 1, {false}},
        GestureCase{"DragPastNeighbourReorders", {{0, 192}, {60, 100}, {80, 80}, {192, 0}},
                    {press(60, 100), move(100, 70), move(110, 60)},
                    {{0, 192}, {80, 80}, {110, 60}, {192, 0}}, 2, {false, false}},
        GestureCase{"EqualXPressMovesThatPoint", kIdentity, {press(0, 50)}, {{0, 50}, {192, 0}}, 0, {false}},
        GestureCase{"DraggedPointIsConfined", kThree, {press(96, 96), move(120, -30), move(130, 260)},
                    {{0, 192}, {130, 192}, {192, 0}}, 1, {false, false}}),
    [](const ::testing::TestParamInfo<GestureCase>& info) { return std::string(info.param.name); });

TEST_F(GuiTest, DisabledEditorIgnoresPointer)
{
    CCurveWidget widget;
    widget.setPoints(curve(kThree));
    widget.setEditEnabled(false);
    QSignalSpy reports(&widget, &CCurveWidget::curveChanged);

    for (const Step& s : {press(50, 50), move(60, 40), release(60, 40), press(96, 96, Qt::RightButton),
                          press(96, 96), move(150, 20), release(150, 20)})
        play(widget, s);

    EXPECT_EQ(widget.points(), kThree);
    EXPECT_TRUE(reports.isEmpty());

    // Switched on again, the same press edits.
    widget.setEditEnabled(true);
    // The right press removes (96, 96), which turns kThree into kIdentity.
    play(widget, press(96, 96, Qt::RightButton));
    EXPECT_EQ(widget.points(), kIdentity);
}

}  // namespace
