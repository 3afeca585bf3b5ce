/*
 * Builds the file chooser's icons as line drawings on the 24-unit glyph grid. polyline and joined
 * assemble a path, icon wraps it in a closure that scales it to the picture through drawGridPath,
 * and fileChooserPictures returns the finished table, built anew on each call.
 */
#include "file_chooser_art.h"

#include "glyphs.h"
#include "theme.h"

#include <QPainter>
#include <QPainterPath>

#include <initializer_list>

namespace tarnwick {
namespace {

// The first point opens the path and the rest extend it; an empty list gives an empty path.
QPainterPath polyline(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    for (const QPointF& point : points)
        path.elementCount() == 0 ? path.moveTo(point) : path.lineTo(point);
    return path;
}

// Each part stays a subpath of its own, so no line is drawn from one to the next.
QPainterPath joined(std::initializer_list<QPainterPath> parts)
{
    QPainterPath path;
    for (const QPainterPath& part : parts)
        path.addPath(part);
    return path;
}

// An icon stroked on the glyph grid over the whole canvas.
Paint icon(QPainterPath path, QColor colour = theme::kText)
{
    return [=](QPainter& p, QSize size) { drawGridPath(p, path, QRectF(QPointF(0, 0), size), colour); };
}

QPainterPath folderWithPlus()
{
    // The outline stops at y 11 on the right and x 14 at the bottom, which leaves the corner free
    // for the plus.
    return joined({polyline({{3, 19}, {3, 5}, {9, 5}, {11, 7.5}, {21, 7.5}, {21, 11}}),
                   polyline({{3, 19}, {14, 19}}), polyline({{3, 10.5}, {13, 10.5}}),
                   polyline({{18, 13.5}, {18, 21.5}}), polyline({{14, 17.5}, {22, 17.5}})});
}

QPainterPath squares()
{
    QPainterPath path;
    // Squares of 6.5 at 4 and 13.5 leave a gap of 3 and span 4 to 20.
    for (const QPointF& corner : {QPointF(4, 4), QPointF(13.5, 4), QPointF(4, 13.5), QPointF(13.5, 13.5)})
        path.addRoundedRect(QRectF(corner, QSizeF(6.5, 6.5)), 1, 1);
    return path;
}

QPainterPath rows()
{
    QPainterPath path;
    for (qreal y : {6.0, 12.0, 18.0}) {
        // The 3-unit bullet is centred on the height of its line.
        path.addRect(QRectF(3.5, y - 1.5, 3, 3));
        path.addPath(polyline({{9.5, y}, {20.5, y}}));
    }
    return path;
}

}  // namespace

std::vector<Picture> fileChooserPictures()
{
    const QString stem = QStringLiteral("FileChooser/");
    const QSize tool(16, 16);
    return {
        {stem + "back.png", tool, icon(joined({polyline({{20, 12}, {4.5, 12}}), polyline({{10.5, 6}, {4.5, 12}, {10.5, 18}})}))},
        {stem + "forward.png", tool, icon(joined({polyline({{4, 12}, {19.5, 12}}), polyline({{13.5, 6}, {19.5, 12}, {13.5, 18}})}))},
        {stem + "parent.png", tool, icon(joined({polyline({{12, 20}, {12, 4.5}}), polyline({{6, 10.5}, {12, 4.5}, {18, 10.5}})}))},
        {stem + "new_folder.png", tool, icon(folderWithPlus())},
        {stem + "list_mode.png", tool, icon(squares())},
        {stem + "detail_mode.png", tool, icon(rows())},
        {stem + "combo_arrow.png", {12, 12}, icon(polyline({{6, 9}, {12, 15}, {18, 9}}), theme::kTextDim)},
        {stem + "sort_up.png", {9, 9}, icon(polyline({{5, 15}, {12, 8}, {19, 15}}), theme::kTextDim)},
        {stem + "sort_down.png", {9, 9}, icon(polyline({{5, 9}, {12, 16}, {19, 9}}), theme::kTextDim)},
    };
}

}  // namespace tarnwick
