/*
 * Paints every picture of the program with QPainter at run time from paths, rectangles, arcs and
 * text. Glyphs and the program icon are drawn on a grid of 16 units scaled by u = size / 16, so
 * one drawing serves 16, 24, 32 or 64 pixels. The header images use fixed pixel coordinates on a
 * black canvas. Canvas and Prepare start each picture, and DrawFolder, DrawSheet and DrawArrow are
 * shared by the glyphs and the animation. TCopyAnimation's timer advances a frame counter and asks
 * for a repaint, and it runs only between showEvent and hideEvent.
 */
#include "app/app_images.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace vk::app {

namespace {

const QColor kAccent(0xE3, 0x6C, 0x0A);  // the product's orange
const QColor kDark(0x2B, 0x3A, 0x55);  // glyph ink
// Near-white, for the letter in the caption image and the card in the program icon.
const QColor kPaper(0xFB, 0xFB, 0xF6);

// Defaults to transparent so icon corners show what lies behind them; the header images pass black
// instead.
QPixmap Canvas(int width, int height, const QColor& fill = Qt::transparent) {
    QPixmap pixmap(width, height);
    pixmap.fill(fill);
    return pixmap;
}

// Every painter needs this set before drawing, or diagonal edges and arcs come out stepped.
void Prepare(QPainter& p) { p.setRenderHint(QPainter::Antialiasing, true); }

// A folder seen from the front, in a 16-unit box.
void DrawFolder(QPainter& p, const QRectF& box, const QColor& color) {
    // Only the width sets the unit, so the box should be square. At 40 px, u is 2.5; the tab's top
    // lies at 4u, the body's top at 5.5u and its bottom at 14u.
    const qreal u = box.width() / 16.0;
    QPainterPath path;
    path.moveTo(box.left() + 1 * u, box.top() + 4 * u);
    path.lineTo(box.left() + 6 * u, box.top() + 4 * u);
    path.lineTo(box.left() + 7.5 * u, box.top() + 5.5 * u);
    path.lineTo(box.left() + 15 * u, box.top() + 5.5 * u);
    path.lineTo(box.left() + 15 * u, box.top() + 14 * u);
    path.lineTo(box.left() + 1 * u, box.top() + 14 * u);
    path.closeSubpath();
    p.setPen(QPen(color.darker(150), u * 0.8));
    p.setBrush(color);
    p.drawPath(path);
}

// A sheet of paper with lines, in a 16-unit box.
void DrawSheet(QPainter& p, const QRectF& box, const QColor& ink) {
    // The outline cuts off the top-right corner from (10, 1) to (13, 4). The four rules lie at 6,
    // 8.2, 10.4 and 12.6 units down, drawn in a lighter ink.
    const qreal u = box.width() / 16.0;
    QPainterPath path;
    path.moveTo(box.left() + 3 * u, box.top() + 1 * u);
    path.lineTo(box.left() + 10 * u, box.top() + 1 * u);
    path.lineTo(box.left() + 13 * u, box.top() + 4 * u);
    path.lineTo(box.left() + 13 * u, box.top() + 15 * u);
    path.lineTo(box.left() + 3 * u, box.top() + 15 * u);
    path.closeSubpath();
    p.setPen(QPen(ink, u * 0.8));
    p.setBrush(Qt::white);
    p.drawPath(path);
    p.setPen(QPen(ink.lighter(160), u * 0.7));
    for (int line = 0; line < 4; ++line) {
        const qreal y = box.top() + (6 + 2.2 * line) * u;
        p.drawLine(QPointF(box.left() + 5 * u, y), QPointF(box.left() + 11 * u, y));
    }
}

// The head comes from a line running from the tip back to the start, turned 35 degrees each way
// and cut to 2.6 times the pen width; setAngle keeps the tip fixed. At 16 px with width 1.6, each
// wing is 4.16 px long.
void DrawArrow(QPainter& p, QPointF from, QPointF to, const QColor& color, qreal width) {
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(from, to);
    const QLineF line(to, from);
    QLineF wing1 = line;
    wing1.setLength(width * 2.6);
    wing1.setAngle(line.angle() + 35);
    QLineF wing2 = line;
    wing2.setLength(width * 2.6);
    wing2.setAngle(line.angle() - 35);
    p.drawLine(wing1);
    p.drawLine(wing2);
}

void DrawGlyph(QPainter& p, Glyph glyph, qreal s) {
    // Painting starts at the origin, so the caller's pixmap must be s by s.
    const qreal u = s / 16.0;
    const QRectF box(0, 0, s, s);
    switch (glyph) {
    case Glyph::OpenSource:
        DrawSheet(p, box, kDark);
        DrawArrow(p, {8 * u, 13 * u}, {8 * u, 7 * u}, kAccent, 1.6 * u);
        break;
    case Glyph::Statistics: {
        p.setPen(Qt::NoPen);
        // Bars stand on the line y = 15 units; only the fourth, tallest one is in the accent
        // colour.
        const qreal heights[] = {5, 9, 7, 12};
        for (int i = 0; i < 4; ++i) {
            p.setBrush(i == 3 ? kAccent : kDark);
            p.drawRect(QRectF((2 + 3.2 * i) * u, (15 - heights[i]) * u, 2.4 * u, heights[i] * u));
        }
        break;
    }
    case Glyph::Format: {
        p.setPen(QPen(kDark, 1.2 * u));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5 * u, 2.5 * u, 13 * u, 11 * u));
        p.drawLine(QPointF(1.5 * u, 6 * u), QPointF(14.5 * u, 6 * u));
        p.drawLine(QPointF(1.5 * u, 9.75 * u), QPointF(14.5 * u, 9.75 * u));
        p.drawLine(QPointF(6 * u, 2.5 * u), QPointF(6 * u, 13.5 * u));
        p.drawLine(QPointF(10.3 * u, 2.5 * u), QPointF(10.3 * u, 13.5 * u));
        p.fillRect(QRectF(2.1 * u, 3.1 * u, 3.3 * u, 2.3 * u), kAccent);
        break;
    }
    case Glyph::Destination:
        DrawFolder(p, box, QColor(0xF2, 0xC9, 0x4C));
        DrawArrow(p, {2 * u, 2 * u}, {9 * u, 9 * u}, kAccent, 1.6 * u);
        break;
    case Glyph::Filter: {
        QPainterPath funnel;
        funnel.moveTo(1.5 * u, 2 * u);
        funnel.lineTo(14.5 * u, 2 * u);
        funnel.lineTo(9.5 * u, 8.5 * u);
        funnel.lineTo(9.5 * u, 14 * u);
        funnel.lineTo(6.5 * u, 12.5 * u);
        funnel.lineTo(6.5 * u, 8.5 * u);
        funnel.closeSubpath();
        p.setPen(QPen(kDark, 1.1 * u));
        p.setBrush(kAccent);
        p.drawPath(funnel);
        break;
    }
    case Glyph::Info:
    case Glyph::Help: {
        p.setPen(QPen(kDark.darker(120), 1 * u));
        // One circle serves both glyphs; only the fill colour and the letter differ.
        p.setBrush(glyph == Glyph::Info ? QColor(0x2F, 0x6F, 0xC0) : QColor(0x3A, 0x9A, 0x4A));
        p.drawEllipse(QRectF(1 * u, 1 * u, 14 * u, 14 * u));
        QFont font("DejaVu Sans");
        font.setBold(true);
        // The pixel size truncates: 11 at 16 px, 16 at 24 px, 22 at 32 px.
        font.setPixelSize(static_cast<int>(11 * u));
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(box, Qt::AlignCenter, glyph == Glyph::Info ? "i" : "?");
        break;
    }
    case Glyph::Options: {
        p.setPen(QPen(kDark, 1.1 * u));
        p.setBrush(Qt::white);
        for (int row = 0; row < 3; ++row) {
            const qreal y = (1.5 + 4.8 * row) * u;
            p.drawRect(QRectF(1.5 * u, y, 3.6 * u, 3.6 * u));
            p.drawLine(QPointF(7 * u, y + 1.8 * u), QPointF(14.5 * u, y + 1.8 * u));
        }
        p.setPen(QPen(kAccent, 1.4 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // Only the first and third boxes get a tick, so the glyph shows set and unset options side
        // by side.
        for (int row : {0, 2}) {
            const qreal y = (1.5 + 4.8 * row) * u;
            p.drawPolyline(
                QPolygonF({QPointF(2.2 * u, y + 1.9 * u), QPointF(3.2 * u, y + 3 * u), QPointF(4.8 * u, y + 0.5 * u)}));
        }
        break;
    }
    case Glyph::Load:
        DrawFolder(p, box, QColor(0xF2, 0xC9, 0x4C));
        DrawArrow(p, {8 * u, 14 * u}, {8 * u, 7 * u}, kDark, 1.6 * u);
        break;
    case Glyph::Save: {
        p.setPen(QPen(kDark, 1 * u));
        p.setBrush(QColor(0x3D, 0x5A, 0x8C));
        p.drawRoundedRect(QRectF(1.5 * u, 1.5 * u, 13 * u, 13 * u), 1.2 * u, 1.2 * u);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4 * u, 1.5 * u, 8 * u, 5 * u));
        p.setBrush(QColor(0xDD, 0xDD, 0xDD));
        p.drawRect(QRectF(3.5 * u, 9 * u, 9 * u, 5.5 * u));
        // fillRect ignores pen and brush and paints the dark slot on the shutter directly.
        p.fillRect(QRectF(9.5 * u, 2.3 * u, 1.6 * u, 3.4 * u), kDark);
        break;
    }
    }
}

}  // namespace

QPixmap HeaderCaptionImage() {
    // The black background blends the picture into the black header.
    QPixmap pixmap = Canvas(330, 44, Qt::black);
    QPainter p(&pixmap);
    Prepare(p);
    // A letter with a matrix code, then the product name.
    p.setPen(Qt::NoPen);
    p.setBrush(kPaper);
    p.drawRect(QRectF(6, 9, 36, 26));
    p.setBrush(Qt::black);
    // A fixed 5 by 5 pattern of 3 px cells fills a 15 px square inside the 36 by 26 px paper.
    const int cells[5][5] = {{1, 0, 1, 1, 1}, {1, 1, 0, 0, 1}, {0, 1, 1, 0, 1}, {1, 0, 0, 1, 0}, {1, 1, 1, 1, 1}};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            if (cells[r][c]) p.drawRect(QRectF(9 + 3 * c, 12 + 3 * r, 3, 3));
    p.setPen(QPen(QColor(0x99, 0x99, 0x99), 1.2));
    for (int i = 0; i < 3; ++i) p.drawLine(QPointF(27, 15 + 5 * i), QPointF(38, 15 + 5 * i));
    QFont font("DejaVu Sans");
    font.setBold(true);
    font.setPixelSize(21);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(52, 0, 270, 44), Qt::AlignVCenter | Qt::AlignLeft, "Velorand");
    // The width of the first word, measured in the same font, places the second part right after
    // it in the accent colour.
    const int width = QFontMetrics(font).horizontalAdvance("Velorand");
    p.setPen(kAccent);
    p.drawText(QRectF(52 + width, 0, 200, 44), Qt::AlignVCenter | Qt::AlignLeft, "-Konverter");
    return pixmap;
}

QPixmap HeaderLogoImage() {
    QPixmap pixmap = Canvas(44, 44, Qt::black);
    QPainter p(&pixmap);
    Prepare(p);
    // Two arcs around a dot: a mailpiece coming back to its sender.
    p.setPen(QPen(kAccent, 3.2, Qt::SolidLine, Qt::RoundCap));
    // Qt arc angles are in sixteenths of a degree, counted anticlockwise from three o'clock. This
    // arc spans 30 to 180 degrees and the white one 210 to 360, which leaves two 30-degree gaps.
    p.drawArc(QRectF(6, 6, 32, 32), 30 * 16, 150 * 16);
    p.setPen(QPen(Qt::white, 3.2, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(6, 6, 32, 32), 210 * 16, 150 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(kAccent);
    p.drawEllipse(QRectF(17, 17, 10, 10));
    return pixmap;
}

QPixmap CompanyImage() {
    // Left transparent, unlike the header images.
    QPixmap pixmap = Canvas(132, 30);
    QPainter p(&pixmap);
    Prepare(p);
    p.setPen(Qt::NoPen);
    p.setBrush(kAccent);
    p.drawRoundedRect(QRectF(1, 4, 22, 22), 4, 4);
    QFont mark("DejaVu Sans");
    mark.setBold(true);
    mark.setPixelSize(16);
    p.setFont(mark);
    p.setPen(Qt::white);
    p.drawText(QRectF(1, 4, 22, 22), Qt::AlignCenter, "T");
    QFont font("DejaVu Sans");
    font.setBold(true);
    font.setPixelSize(14);
    p.setFont(font);
    p.setPen(kDark);
    p.drawText(QRectF(28, 0, 104, 30), Qt::AlignVCenter | Qt::AlignLeft, "Tarvenia AG");
    return pixmap;
}

QIcon GlyphIcon(Glyph glyph) {
    QIcon icon;
    // Three sizes let QIcon pick the closest one for each use. p.end() finishes painting before
    // the pixmap is copied into the icon.
    for (int size : {16, 24, 32}) {
        QPixmap pixmap = Canvas(size, size);
        QPainter p(&pixmap);
        Prepare(p);
        DrawGlyph(p, glyph, size);
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QIcon ProgramIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64}) {
        QPixmap pixmap = Canvas(size, size);
        QPainter p(&pixmap);
        Prepare(p);
        const qreal u = size / 16.0;
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRoundedRect(QRectF(0, 0, size, size), 3 * u, 3 * u);
        p.setBrush(kPaper);
        p.drawRect(QRectF(2 * u, 4 * u, 12 * u, 8.5 * u));
        p.setBrush(Qt::black);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                if ((r + c) % 2 == 0) p.drawRect(QRectF((3 + 1.3 * c) * u, (5 + 1.3 * r) * u, 1.3 * u, 1.3 * u));
        p.setPen(QPen(kAccent, 1.4 * u, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8.5 * u, 6 * u), QPointF(12.5 * u, 6 * u));
        p.drawLine(QPointF(8.5 * u, 8.5 * u), QPointF(12.5 * u, 8.5 * u));
        p.drawLine(QPointF(3 * u, 11 * u), QPointF(12.5 * u, 11 * u));
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

// ---- TCopyAnimation

TCopyAnimation::TCopyAnimation(QWidget* parent) : QWidget(parent) {
    // The minimum equals sizeHint, so layouts never shrink the flight path below 272 px.
    setMinimumSize(272, 60);
    // At 80 ms a frame, the 20 frames make one flight last 1.6 s.
    timer_.setInterval(80);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] {
        frame_ = (frame_ + 1) % 20;
        update();
    });
}

// The timer runs only while the widget is shown, so a hidden window causes no repaints.
void TCopyAnimation::showEvent(QShowEvent* event) {
    timer_.start();
    QWidget::showEvent(event);
}

void TCopyAnimation::hideEvent(QHideEvent* event) {
    timer_.stop();
    QWidget::hideEvent(event);
}

void TCopyAnimation::paintEvent(QPaintEvent*) {
    QPainter p(this);
    Prepare(p);
    // Centres the 40 px folders vertically; the right folder's left edge sits 48 px in from the
    // widget's right edge.
    const qreal top = (height() - 40) / 2.0;
    DrawFolder(p, QRectF(8, top, 40, 40), QColor(0xF2, 0xC9, 0x4C));
    DrawFolder(p, QRectF(width() - 48, top, 40, 40), QColor(0xF2, 0xC9, 0x4C));
    // The sheet flies on an arc from the left folder to the right one.
    const qreal t = frame_ / 19.0;
    // x runs from 30 to width - 54: at 272 px, from 30 to 218.
    const qreal x = 30 + t * (width() - 84);
    // The term 4t(1 - t) is 0 at both ends and 1 at t = 0.5, so the sheet starts and lands at top
    // + 6 and rises 18 px at mid-flight.
    const qreal y = top + 6 - 18 * 4 * t * (1 - t);
    DrawSheet(p, QRectF(x, y, 24, 24), kDark);
}

}  // namespace vk::app
