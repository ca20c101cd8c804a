#pragma once

#include <QWidget>

#include "ui/DialogTemplate.h"
#include "ui/DialogUnits.h"

namespace lumet::ui {

// The widget that stands for one template control, placed and styled, not yet connected.
QWidget* CreateControl(const ControlTemplate& control, BaseUnits units, QWidget* parent);

}  // namespace lumet::ui
