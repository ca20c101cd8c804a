#pragma once

#include <QFont>
#include <QRect>

#include "resources/DialogTemplate.h"

namespace lumet::ui {

// Pixels per 4 horizontal and per 8 vertical dialog units: the template
// font's average character width and its height.
struct BaseUnits {
    int x = 0;
    int y = 0;
};

// The template's font at the size it has on a 96-dpi display.
QFont TemplateFont(const std::string& face, int pointSize);
BaseUnits BaseUnitsOf(const QFont& font);
QRect ToPixels(const resources::DialogRect& rect, BaseUnits units);
// A window's size in pixels, from its template.
QSize TemplateSize(const resources::DialogTemplate& dialogTemplate);

}  // namespace lumet::ui
