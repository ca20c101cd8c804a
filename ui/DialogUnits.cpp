/*
 * Converts dialog-template units to pixels. The template font is sized as it would be at 96 dpi,
 * its average letter width and height become the base units, and rectangles scale x by units.x/4
 * and y by units.y/8.
 */
#include "ui/DialogUnits.h"

#include <QFontMetrics>

namespace lumet::ui {

namespace {

constexpr int kReferenceDpi = 96;
constexpr int kPointsPerInch = 72;

// a * b / c rounded to the nearest integer, halves away from zero.
int MulDiv(int a, int b, int c) {
    // The product is formed in 64 bits, so it cannot overflow int.
    const long long product = static_cast<long long>(a) * b;
    const long long half = c / 2;
    // For example, MulDiv(-5, 3, 2): the product is -15 and the half is 1, so (-16)/2 = -8, which
    // rounds -7.5 away from zero.
    return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

}  // namespace

QFont TemplateFont(const std::string& face, int pointSize) {
    QFont font(QString::fromStdString(face));
    // For example, 9 points: (864 + 36) / 72 = 12 pixels.
    font.setPixelSize(MulDiv(pointSize, kReferenceDpi, kPointsPerInch));
    return font;
}

BaseUnits BaseUnitsOf(const QFont& font) {
    const QFontMetrics metrics(font);
    const int alphabetWidth = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Average width of the 52 letters, rounded.
    return {(alphabetWidth / 26 + 1) / 2, metrics.height()};
}

QRect ToPixels(const resources::DialogRect& rect, BaseUnits units) {
    return {MulDiv(rect.x, units.x, 4), MulDiv(rect.y, units.y, 8), MulDiv(rect.width, units.x, 4),
            MulDiv(rect.height, units.y, 8)};
}

QSize TemplateSize(const resources::DialogTemplate& dialogTemplate) {
    const BaseUnits units =
        BaseUnitsOf(TemplateFont(dialogTemplate.fontFace, dialogTemplate.pointSize));
    // The origin is zero, so only the scaled width and height matter.
    return ToPixels({0, 0, dialogTemplate.width, dialogTemplate.height}, units).size();
}

}  // namespace lumet::ui
