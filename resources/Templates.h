#pragma once

#include "ui/DialogTemplate.h"

namespace lumet::resources {

const ui::DialogTemplate& AboutTemplate();        // 100
const ui::DialogTemplate& MainTemplate();         // 102
const ui::DialogTemplate& ProductStepTemplate();  // 129
const ui::DialogTemplate& SixChannelTemplate();   // 130

}  // namespace lumet::resources
