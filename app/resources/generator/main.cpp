// Draws every picture of the program into a folder, with the resource list that compiles them in
// and a contact sheet of all of them for review.
//
//   tarnwick_picture_generator OUTPUT_DIR STYLE_SHEET

#include "picture_table.h"
#include "theme.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextStream>

#include <cstdio>

namespace {

using tarnwick::Picture;

// Paints on a premultiplied image, the format QPainter blends efficiently, and hands back plain
// ARGB32, where colour is stored independently of alpha.
QImage render(const Picture& picture)
{
    QImage image(picture.size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, and whatever the paint leaves untouched must end up
    // transparent.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    picture.paint(p, picture.size);
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Picture files are listed relative to the list itself, so it has to lie beside the Images folder;
// the style sheet may lie elsewhere and is given by its absolute path.
bool writeQrc(const QString& path, const QStringList& images, const QString& styleSheet)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    QTextStream out(&file);
    out << "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/res/tarnwick\">\n";
    // ShareView/pic/floor.png, for example, becomes :/res/tarnwick/Images/ShareView/pic/floor.png.
    for (const QString& image : images)
        out << "  <file alias=\"Images/" << image.toHtmlEscaped() << "\">Images/" << image.toHtmlEscaped()
            << "</file>\n";
    out << "  <file alias=\"StyleSheets/tarnwick.qss\">" << QFileInfo(styleSheet).absoluteFilePath().toHtmlEscaped()
        << "</file>\n";
    out << "</qresource>\n</RCC>\n";
    return out.status() == QTextStream::Ok;
}

// All pictures on the view's grey, in table order, each with its path under it.
QImage contactSheet(const std::vector<Picture>& table, const std::vector<QImage>& images)
{
    // Lays out all cells first, because the sheet's height is known only after the last row. table
    // and images must run in parallel, as the name under image i is read from table[i].
    const int width = 1800, gap = 16, caption = 16;
    QList<QRect> cells;
    int x = gap, y = gap, rowHeight = 0;
    for (const QImage& image : images) {
        const int w = qMax(image.width(), 110);
        // With three pictures 800 wide, the first two start at x 16 and 832; the third would start
        // at 1648 and end at 2448, so it opens a new row.
        if (x + w + gap > width) {
            x = gap;
            y += rowHeight + caption + gap;
            rowHeight = 0;
        }
        cells.append(QRect(x, y, w, image.height()));
        x += w + gap;
        rowHeight = qMax(rowHeight, image.height());
    }
    // The loop adds a row's height to y only when the next row opens, so the last row's is added
    // here.
    QImage sheet(width, y + rowHeight + caption + gap, QImage::Format_RGB32);
    sheet.fill(tarnwick::theme::kView);
    QPainter p(&sheet);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(tarnwick::theme::font(9));
    for (size_t i = 0; i < images.size(); ++i) {
        const QRect cell = cells[static_cast<int>(i)];
        p.drawImage(cell.topLeft(), images[i]);
        p.setPen(QColor(230, 230, 230));
        const QString name = QFileInfo(table[i].path).fileName();
        p.drawText(QRect(cell.left(), cell.top() + images[i].height() + 2, qMax(cell.width(), 110), caption),
                   Qt::AlignLeft | Qt::AlignTop, p.fontMetrics().elidedText(name, Qt::ElideMiddle, 110));
    }
    return sheet;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR STYLE_SHEET\n", argv[0]);
        return 2;
    }
    // Drawing text needs a QGuiApplication, so it must exist before the first picture is rendered.
    QGuiApplication app(argc, argv);
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const QString styleSheet = QString::fromLocal8Bit(argv[2]);

    const std::vector<Picture>& table = tarnwick::pictureTable();
    std::vector<QImage> images;
    QStringList paths;
    for (const Picture& picture : table) {
        const QString file = out.filePath(QStringLiteral("Images/") + picture.path);
        // QImage::save does not create missing folders.
        QDir().mkpath(QFileInfo(file).absolutePath());
        images.push_back(render(picture));
        if (!images.back().save(file)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
        paths << picture.path;
    }
    // Comes after the loop, so a picture that fails to save ends the run with 1 before this list
    // is written.
    if (!writeQrc(out.filePath(QStringLiteral("tarnwick_resources.qrc")), paths, styleSheet)) {
        std::fprintf(stderr, "cannot write the resource list in %s\n", qPrintable(out.path()));
        return 1;
    }
    if (!contactSheet(table, images).save(out.filePath(QStringLiteral("contact_sheet.png")))) {
        std::fprintf(stderr, "cannot write the contact sheet in %s\n", qPrintable(out.path()));
        return 1;
    }
    std::printf("%zu pictures in %s\n", table.size(), qPrintable(out.path()));
    return 0;
}
