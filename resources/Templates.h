/*
 * Declares the four dialog template accessors; the number beside each is the id FindDialogTemplate
 * matches.
 */
#pragma once

#include "resources/DialogTemplate.h"

namespace lumet::resources {

const DialogTemplate& AboutTemplate();        // 100
const DialogTemplate& MainTemplate();         // 102
const DialogTemplate& ProductStepTemplate();  // 129
const DialogTemplate& SixChannelTemplate();   // 130

}  // namespace lumet::resources
