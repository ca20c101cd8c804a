#pragma once

#include <QWidget>

#include "resources/DialogTemplate.h"
#include "ui/DialogUnits.h"

namespace lumet::ui {

// The widget that stands for one template control, placed and styled, not yet connected.
QWidget* CreateControl(const resources::ControlTemplate& control, BaseUnits units, QWidget* parent);

}  // namespace lumet::ui
