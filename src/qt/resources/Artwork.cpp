/*
 * Draws the maker's logo and the window icon with QPainter. DrawMark paints the shared letter
 * shape, and both MakeLogo and MakeIconImage use it. MakeLogo draws in the design's 592 by 229
 * coordinates and lets the painter's scale shrink them. MakeWindowIcon collects MakeIconImage
 * pictures at two sizes.
 */
#include "Artwork.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

const QColor MakerBlue(0x12, 0x3f, 0x8c);
const QColor MakerLightBlue(0x3a, 0x7b, 0xd5);
const QColor MakerOrange(0xf0, 0x8a, 0x1c);

// A stylised "K": a bar and two arms, in a square of in_size at in_origin.
void DrawMark(QPainter& ref_painter, QPointF in_origin, qreal in_size, const QColor& in_color)
{
    // The mark is laid out on an 8 by 8 grid: the bar covers grid rows 1 to 7, and the arms end at
    // column 7.2. For in_size 32, one unit is 4 pixels.
    const qreal unit = in_size / 8.0;
    QPainterPath mark;
    mark.addRect(in_origin.x() + unit, in_origin.y() + unit, 1.6 * unit, 6 * unit);
    QPolygonF upperArm;
    upperArm << QPointF(in_origin.x() + 2.6 * unit, in_origin.y() + 4.2 * unit)
             << QPointF(in_origin.x() + 5.2 * unit, in_origin.y() + unit)
             << QPointF(in_origin.x() + 7.2 * unit, in_origin.y() + unit)
             << QPointF(in_origin.x() + 4.0 * unit, in_origin.y() + 4.8 * unit);
    QPolygonF lowerArm;
    lowerArm << QPointF(in_origin.x() + 3.4 * unit, in_origin.y() + 4.4 * unit)
             << QPointF(in_origin.x() + 4.6 * unit, in_origin.y() + 3.6 * unit)
             << QPointF(in_origin.x() + 7.2 * unit, in_origin.y() + 7 * unit)
             << QPointF(in_origin.x() + 5.4 * unit, in_origin.y() + 7 * unit);
    mark.addPolygon(upperArm);
    mark.addPolygon(lowerArm);
    // All three shapes wind the same way, so winding fill keeps their overlaps filled, where
    // odd-even fill would leave holes.
    mark.setFillRule(Qt::WindingFill);
    ref_painter.fillPath(mark, in_color);
}

} // namespace

QPixmap MakeLogo(const QSize& in_box, qreal in_devicePixelRatio)
{
    // Drawn straight at the shown size: cheaper at start-up than drawing it whole and
    // shrinking it, and sharper.
    const qreal scale = std::min({1.0, in_box.width() / qreal(LogoWidth), in_box.height() / qreal(LogoHeight)});
    // Example: a 296 by 229 box gives scale min(1, 0.5, 1.0) = 0.5 and a 296 by 115 logo, which
    // becomes 592 by 230 device pixels at ratio 2.
    QPixmap logo(QSize(qRound(LogoWidth * scale), qRound(LogoHeight * scale)) * in_devicePixelRatio);
    logo.setDevicePixelRatio(in_devicePixelRatio);
    logo.fill(Qt::white);
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    // From here every coordinate is in the unscaled LogoWidth by LogoHeight design.
    painter.scale(scale, scale);

    QLinearGradient band(0, 0, 592, 0);
    band.setColorAt(0, MakerBlue);
    band.setColorAt(1, MakerLightBlue);
    painter.setBrush(band);
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(8, 24, 576, 150), 24, 24);
    DrawMark(painter, QPointF(22, 30), 138, Qt::white);

    QFont name(QStringLiteral("DejaVu Sans"));
    name.setPixelSize(104);
    name.setBold(true);
    painter.setFont(name);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(170, 24, 400, 150), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("MIVAN"));

    painter.fillRect(QRectF(8, 186, 576, 8), MakerOrange);
    QFont tagline(QStringLiteral("DejaVu Sans"));
    tagline.setPixelSize(26);
    painter.setFont(tagline);
    painter.setPen(MakerBlue);
    painter.drawText(QRectF(8, 196, 576, 33), Qt::AlignCenter, QStringLiteral("Regelverstärker K-Serie"));
    return logo;
}

QIcon MakeWindowIcon()
{
    QIcon icon;
    // Each image is as many pixels as its size, with no device pixel ratio set.
    for (const int size : {16, 32}) icon.addPixmap(QPixmap::fromImage(MakeIconImage(size)));
    return icon;
}

QImage MakeIconImage(int in_size)
{
    QImage image(in_size, in_size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(MakerBlue);
    QPainterPath tile;
    tile.addRoundedRect(QRectF(0, 0, in_size, in_size), in_size / 6.0, in_size / 6.0);
    painter.drawPath(tile);
    DrawMark(painter, QPointF(0, 0), in_size, Qt::white);
    // The clip is set only after the mark is drawn, so it limits just the stripe below.
    painter.setClipPath(tile); // the bar follows the tile's rounded corners
    // The stripe is one grid unit high and starts where the mark's bar ends (y 28 to 32 at size
    // 32).
    painter.fillRect(QRectF(0, in_size - in_size / 8.0, in_size, in_size / 8.0), MakerOrange);
    return image;
}
