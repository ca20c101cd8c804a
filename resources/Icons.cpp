/*
 * Draws the program's icons in code. The app icon is three rounded coloured squares with white
 * letters, painted at five sizes. The port icons are filled 32-pixel discs, green for open and
 * black for closed.
 */
#include "resources/Icons.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace lumet::resources {

namespace {

QIcon Disc(const QColor& colour) {
    QPixmap image(32, 32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(0, 0, 32, 32));
    return QIcon(image);
}

QPixmap Cubes(int size) {
    QPixmap image(size, size);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const struct {
        QColor colour;
        QPointF corner;
        const char* letter;
    } cubes[] = {
        {QColor(220, 40, 40), {0.05, 0.45}, "L"},
        {QColor(40, 160, 60), {0.5, 0.45}, "M"},
        {QColor(40, 90, 210), {0.275, 0.02}, "T"},
    };
    // Corners and side are fractions of size. At 32 the side is 14.4 pixels and the font 10
    // pixels, and 0.5 + 0.45 keeps the right square inside the image.
    const qreal side = 0.45 * size;
    QFont font;
    font.setBold(true);
    font.setPixelSize(static_cast<int>(side * 0.7));
    painter.setFont(font);
    for (const auto& cube : cubes) {
        const QRectF face(cube.corner.x() * size, cube.corner.y() * size, side, side);
        // The outline scales with the image: 1 pixel at 32, 8 pixels at 256.
        painter.setPen(QPen(cube.colour.darker(150), size / 32.0));
        painter.setBrush(cube.colour);
        painter.drawRoundedRect(face, side * 0.12, side * 0.12);
        painter.setPen(Qt::white);
        painter.drawText(face, Qt::AlignCenter, QString::fromUtf8(cube.letter));
    }
    return image;
}

}  // namespace

QIcon AppIcon() {
    QIcon icon;
    // Each size adds its own drawing, so small icons are drawn rather than scaled down from 256.
    for (const int size : {16, 24, 32, 48, 256}) {
        icon.addPixmap(Cubes(size));
    }
    return icon;
}

QIcon PortOpenIcon() {
    return Disc(QColor(0, 255, 0));
}

QIcon PortClosedIcon() {
    return Disc(Qt::black);
}

}  // namespace lumet::resources
