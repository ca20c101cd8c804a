#pragma once

#include <QIcon>

#include "ui/DialogTemplate.h"

namespace lumet::ui {

// The program's icons by resource number (a static icon control names its
// icon by number in its text); defined with the resources.
QIcon FindIcon(int id);

}  // namespace lumet::ui
