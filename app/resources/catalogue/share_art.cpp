/*
 * Builds the list of pictures for the sharing window and holds the code that draws them. Each
 * builder hands back a Paint, a closure that keeps the text or state it needs by value and draws
 * only when called with a painter and a size. sharePictures pairs these closures, and some taken
 * from art, with a path and a size; states does so for files that differ only in control state.
 * Several offsets are fixed pixels, so a size changed in the list may need its closure changed
 * too.
 */
#include "share_art.h"

#include "art.h"
#include "glyphs.h"
#include "theme.h"

#include <tuple>

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace tarnwick {
namespace {

using namespace theme;
using S = State;

// Set during static initialisation, so sharePictures must not be called from another file's static
// initialiser, where this prefix could still be empty.
const QString kShare = QStringLiteral("ShareView/");
const QString kPic = QStringLiteral("ShareView/pic/");

using art::whole;

// Leaves its font and pen set on the painter, so a caller that strokes a shape afterwards has to
// set its own pen.
void words(QPainter& p, const QRectF& r, int flags, const QString& text, const QFont& font, const QColor& colour)
{
    p.setFont(font);
    p.setPen(colour);
    p.drawText(r, flags, text);
}

// The window's face: a dark band behind the tabs over the page area, with the accent along the top.
Paint windowFace()
{
    return [](QPainter& p, QSize size) {
        const qreal w = size.width();
        // Later fills cover earlier ones, so the order counts: the accent takes the band's top two
        // rows, and the outline, drawn last, takes the outermost one and leaves a single row of
        // accent visible.
        p.fillRect(whole(size), kPanel);
        p.fillRect(QRectF(0, 0, w, 31), kWindow);
        p.fillRect(QRectF(0, 31, w, 1), kShadow);
        p.fillRect(QRectF(0, 0, w, 2), kAccent);
        p.setPen(QPen(kEdge, 1));
        p.setBrush(Qt::NoBrush);
        // A 1-pixel pen is centred on its path, so the half-pixel inset makes the antialiased line
        // fill the outermost row exactly instead of blurring over two.
        p.drawRect(whole(size).adjusted(0.5, 0.5, -0.5, -0.5));
    };
}

// A tab of the window: the network's name, lit and underlined in the accent while selected.
Paint tabFace(const QString& name, bool selected)
{
    return [=](QPainter& p, QSize size) {
        const QRectF r = whole(size);
        // An unselected tab paints no background and stays transparent around its word. A selected
        // one keeps only its top three rows clear; at 98 by 30 its underline spans x 10 to 88 and
        // y 27 to 30.
        if (selected) {
            p.fillRect(r.adjusted(0, 3, 0, 0), kPanel);
            p.fillRect(QRectF(10, r.height() - 3, r.width() - 20, 3), kAccent);
        }
        words(p, r.adjusted(0, 2, 0, 0), Qt::AlignCenter, name, font(13, selected ? QFont::DemiBold : QFont::Normal),
              selected ? Qt::white : kTextDim);
        p.fillRect(QRectF(r.width() - 1, 9, 1, r.height() - 16), kEdge);
    };
}

// The waiting picture of the web login until its first page has loaded.
Paint loginWaiting()
{
    return [](QPainter& p, QSize size) {
        const QRectF r = whole(size);
        p.fillRect(r, kPanel);
        const qreal ring = 56;
        p.save();
        // Puts the ring's lower edge on the picture's middle: at 500 by 500 the origin moves to
        // (222, 194) and the ring ends at y 250. The restore below must come before the words,
        // whose rectangles are in picture coordinates.
        p.translate(r.center().x() - ring / 2, r.center().y() - ring);
        art::waitFrame(0)(p, QSize(int(ring), int(ring)));
        p.restore();
        words(p, QRectF(0, r.center().y() + 8, r.width(), 26), Qt::AlignCenter,
              QStringLiteral("Opening the sign-in page..."), font(15, QFont::DemiBold), kText);
        words(p, QRectF(40, r.center().y() + 36, r.width() - 80, 44), Qt::AlignHCenter | Qt::TextWordWrap,
              QStringLiteral("You log in on the photo service's own page."), font(12), kTextDim);
    };
}

// The new-album dialog's face: the name row above a darker band for its buttons.
Paint newAlbumFace()
{
    return [](QPainter& p, QSize size) {
        p.fillRect(whole(size), kPanel);
        // At 267 by 122 the band covers rows 62 to 120, leaving the last row and both side columns
        // to the outline. The shadow line follows it because it takes the band's first row.
        p.fillRect(QRectF(1, 62, size.width() - 2, size.height() - 63), QColor(34, 34, 34));
        p.fillRect(QRectF(0, 62, size.width(), 1), kShadow);
        p.fillRect(QRectF(0, 0, size.width(), 2), kAccent);
        p.setPen(QPen(kEdge, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(whole(size).adjusted(0.5, 0.5, -0.5, -0.5));
    };
}

// The backdrop of a page's preview.
Paint previewFloor()
{
    return [](QPainter& p, QSize size) {
        p.fillRect(whole(size), QColor(26, 26, 26));
        p.setPen(QPen(kShadow, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(whole(size).adjusted(0.5, 0.5, -0.5, -0.5));
    };
}

// A text field's well.
Paint field()
{
    return [](QPainter& p, QSize size) {
        p.setPen(QPen(kEdge, 1));
        p.setBrush(QColor(30, 30, 30));
        p.drawRoundedRect(whole(size).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    };
}

// A field's caption above it, or a page's heading.
Paint caption(const QString& text, bool heading = false)
{
    return [=](QPainter& p, QSize size) {
        words(p, whole(size).adjusted(1, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text,
              heading ? font(13, QFont::DemiBold) : font(11, QFont::DemiBold), heading ? kText : kTextDim);
    };
}

// The face of a privacy choice: its word right of the indicator the style draws.
Paint choiceFace(const QString& text)
{
    return [=](QPainter& p, QSize size) {
        // The 20 pixels on the left clear the 14-pixel radio pictures listed below, which leaves
        // 60 of the 80-pixel face for the word.
        words(p, whole(size).adjusted(20, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text, font(12), kText);
    };
}

// The inset of 1.5 keeps the 1.2-pixel stroke inside the picture. At 14 by 14 the ring is 11 wide,
// and the checked dot gets a radius of 11 / 4.5, about 2.4.
Paint radioIndicator(bool checked)
{
    return [=](QPainter& p, QSize size) {
        const QRectF ring = whole(size).adjusted(1.5, 1.5, -1.5, -1.5);
        p.setPen(QPen(checked ? kAccent : kTextDim, 1.2));
        p.setBrush(QColor(30, 30, 30));
        p.drawEllipse(ring);
        if (checked) {
            p.setPen(Qt::NoPen);
            p.setBrush(kAccent);
            p.drawEllipse(ring.center(), ring.width() / 4.5, ring.height() / 4.5);
        }
    };
}

// A person's outline: head and shoulders.
void drawPerson(QPainter& p, const QRectF& box, const QColor& colour)
{
    // Every measure is a fraction of the box's width, so the box should be square, as loginButton
    // passes it. For a width of 23 the stroke is about 2.1 and the head's radius 4.6.
    p.setPen(QPen(colour, box.width() / 11, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    const qreal u = box.width();
    p.drawEllipse(QPointF(box.center().x(), box.top() + u * 0.32), u * 0.2, u * 0.2);
    QPainterPath shoulders;
    shoulders.moveTo(box.left() + u * 0.12, box.bottom() - u * 0.06);
    shoulders.cubicTo(box.left() + u * 0.14, box.top() + u * 0.58, box.right() - u * 0.14, box.top() + u * 0.58,
                      box.right() - u * 0.12, box.bottom() - u * 0.06);
    p.drawPath(shoulders);
}

// A network's login button: the person mark and "Log in to ..." on the accent.
Paint loginButton(const QString& network, S state)
{
    return [=](QPainter& p, QSize size) {
        // Starts from the normal look, and each branch overrides only what differs: Hover keeps
        // the dark ink, while Pressed also moves mark and text down by one pixel.
        QColor fill = kAccent, border = kAccentPressed, ink = kOnAccent;
        int shift = 0;
        if (state == S::Hover) {
            fill = kAccentHover;
            border = kAccent;
        } else if (state == S::Pressed) {
            fill = kAccentPressed;
            border = kAccentPressed.darker(130);
            shift = 1;
        } else if (state == S::Disabled) {
            fill = kRaised;
            border = kEdge;
            ink = kDisabled;
        }
        const QRectF r = whole(size).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(border, 1));
        p.setBrush(fill);
        p.drawRoundedRect(r, 5, 5);
        const qreal mark = size.height() * 0.48;
        const QFont f = font(size.height() > 50 ? 15 : 14, QFont::DemiBold);
        const QString text = QStringLiteral("Log in to %1").arg(network);
        const qreal textWidth = QFontMetricsF(f).horizontalAdvance(text);
        // Centres the mark, a 10-pixel gap and the measured text as one group. At 183 by 48 the
        // mark is 23.04 wide, so a text of 100 pixels gives a left of 24.98 and starts near 58.
        const qreal left = (size.width() - mark - 10 - textWidth) / 2;
        drawPerson(p, QRectF(left, (size.height() - mark) / 2 + shift, mark, mark), ink);
        words(p, QRectF(left + mark + 10, shift, textWidth + 2, size.height()), Qt::AlignLeft | Qt::AlignVCenter, text,
              f, ink);
    };
}

// Art is a callable that turns a State into a Paint. Suffix i is drawn in the i-th state of order,
// so suffixes must run normal, hover, pressed, disabled and number at most four. With three, as
// for cancel, no disabled picture is made.
template <typename Art>
void states(std::vector<Picture>& out, const QString& stem, const QStringList& suffixes, QSize size, Art art)
{
    const S order[] = {S::Normal, S::Hover, S::Pressed, S::Disabled};
    for (int i = 0; i < suffixes.size(); ++i)
        out.push_back({stem + suffixes[i] + QStringLiteral(".png"), size, art(order[i])});
}

Paint button(const char* word, bool primary, S state)
{
    return art::textButton(QString::fromUtf8(word), primary, state);
}

}  // namespace

// Each path may appear only once. The generator turns it into the resource name under Images/, so
// respelling a file here changes the name by which the picture has to be asked for.
std::vector<Picture> sharePictures()
{
    std::vector<Picture> t;
    t.push_back({kShare + "shareviewback.png", {800, 507}, windowFace()});
    // Each network: its tab in both looks and the heading of its page.
    const std::tuple<const char*, const char*, QSize> networks[] = {
        {"flickr", "Flickr", {124, 20}},   {"facebook", "Facebook", {143, 20}}, {"twitter", "Twitter", {139, 20}},
        {"qzone", "QQ Zone", {164, 19}},   {"sina", "Sina", {175, 19}},         {"renren", "RenRen", {185, 19}},
        {"tencnt", "Tencent", {174, 19}},
    };
    // The first column names the files and the second is the word drawn, so the tencnt files read
    // Tencent. For flickr this adds label_flickr.png, label_flickr_pressed.png with the selected
    // look, and txt_flickr.png reading "Share to Flickr".
    for (const auto& [file, name, heading] : networks) {
        const QString network = QString::fromUtf8(name);
        const QString tab = kShare + "TabBar/label_" + file;
        t.push_back({tab + ".png", {98, 30}, tabFace(network, false)});
        t.push_back({tab + "_pressed.png", {98, 30}, tabFace(network, true)});
        t.push_back({kPic + "txt_" + file + ".png", heading, caption(QStringLiteral("Share to ") + network, true)});
    }
    t.push_back({kShare + "TabBar/close.png", {50, 26}, art::closeButton(S::Normal)});
    t.push_back({kShare + "TabBar/close_hover.png", {50, 26}, art::closeButton(S::Hover)});
    t.push_back({kShare + "TabBar/colse_pressed.png", {50, 26}, art::closeButton(S::Pressed)});

    // The web login and the new-album dialog.
    t.push_back({kPic + "loadview.png", {500, 500}, loginWaiting()});
    t.push_back({kPic + "beijing.png", {267, 122}, newAlbumFace()});
    t.push_back({kPic + "inputShort.png", {156, 28}, field()});
    t.push_back({kPic + "txt_AlbumName.png", {61, 21}, caption(QStringLiteral("Name"))});
    states(t, kPic + "cancel", {"_default", "_hover", "_pressed"}, {86, 28},
           [](S s) { return button("Cancel", false, s); });
    states(t, kPic + "ok_btn", {"_Normal", "_Hover", "_Pressed"}, {86, 28}, [](S s) { return button("OK", true, s); });

    // The pages: preview, captions, fields and buttons.
    t.push_back({kPic + "floor.png", {569, 458}, previewFloor()});
    const std::tuple<const char*, const char*, QSize> captions[] = {
        {"txt_name", "Title", {184, 16}},         {"txt_describe", "Description", {184, 16}},
        {"txt_label", "Tags", {184, 16}},         {"txt_photoAlbum", "Album", {184, 16}},
        {"txt_album", "Album", {184, 16}},        {"txt_privacySettings", "Privacy", {184, 16}},
        {"txt_title", "Title", {60, 18}},
    };
    for (const auto& [file, text, size] : captions)
        t.push_back({kPic + file + ".png", size, caption(QString::fromUtf8(text))});
    t.push_back({kPic + "txt_confidentiality.png", {80, 16}, choiceFace(QStringLiteral("Private"))});
    t.push_back({kPic + "txt_public.png", {80, 16}, choiceFace(QStringLiteral("Public"))});
    t.push_back({kPic + "11_25.png", {14, 14}, radioIndicator(false)});
    t.push_back({kPic + "11_22.png", {14, 14}, radioIndicator(true)});
    t.push_back({kPic + "inputBox.png", {184, 27}, field()});
    t.push_back({kPic + "bigInputBox.png", {184, 107}, field()});
    t.push_back({kPic + "comboBox.png", {184, 27}, art::comboField()});
    t.push_back({kPic + "derDropdownpfeil.png", {28, 27}, art::comboArrow(S::Normal)});
    t.push_back({kPic + "derDropdownpfeil_hover.png", {28, 27}, art::comboArrow(S::Hover)});
    t.push_back({kPic + "derDropdownpfeil_pressed.png", {28, 27}, art::comboArrow(S::Pressed)});
    states(t, kPic + "share", {"_default", "_hover", "_pressed", "_disabled"}, {67, 33},
           [](S s) { return button("Share", true, s); });
    states(t, kPic + "switchUser", {"", "_hover", "_pressed", "_disabled"}, {67, 33},
           [](S s) { return button("Switch", false, s); });
    states(t, kPic + "newAlbum", {"_default", "_hover", "_pressed", "_disabled"}, {75, 28},
           [](S s) { return button("New album", false, s); });

    // The login buttons: the tabs' networks at the tab pages' size, the others at theirs.
    const std::tuple<const char*, const char*, QSize, const char*> logins[] = {
        {"flickr", "Flickr", {183, 48}, "flickr_disabled"},
        {"facebook", "Facebook", {183, 48}, "facebook_disabled"},
        {"twitter", "Twitter", {183, 48}, "twitter_disabled"},
        {"qzone", "QQ Zone", {220, 53}, "qzone_disabled"},
        {"renren", "RenRen", {220, 53}, "renren_disabled"},
        {"sina", "Sina", {220, 53}, "sina_disabled"},
        {"tencent", "Tencent", {220, 53}, "tencet_disabled"},
    };
    // The disabled picture has its whole file name in the table because it need not follow the
    // stem: tencent goes with tencet_disabled.
    for (const auto& [file, name, size, disabled] : logins) {
        const QString stem = kShare + QStringLiteral("Log in/") + file;
        const QString network = QString::fromUtf8(name);
        t.push_back({stem + ".png", size, loginButton(network, S::Normal)});
        t.push_back({stem + "_hover.png", size, loginButton(network, S::Hover)});
        t.push_back({stem + "_pessed.png", size, loginButton(network, S::Pressed)});
        t.push_back({kShare + QStringLiteral("Log in/") + disabled + ".png", size, loginButton(network, S::Disabled)});
    }
    return t;
}

}  // namespace tarnwick
