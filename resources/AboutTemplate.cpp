/*
 * Holds the about box as a template built on first call: an icon control naming icon 128, a
 * version line, and the OK button that closes the box.
 */
#include "resources/Templates.h"

namespace lumet::resources {

const DialogTemplate& AboutTemplate() {
    static const DialogTemplate dialog{
        100,
        "关于 Lumet",
        170,
        62,
        "MS Shell Dlg",
        9,
        false,
        {
            {kStaticId, ControlKind::StaticIcon, "128", {14, 14, 21, 20}},
            {kStaticId, ControlKind::Static, "Lumet，1.0 版", {42, 14, 114, 8}, kNoPrefix},
            {IDOK, ControlKind::DefaultPushButton, "确定", {113, 41, 50, 14}, kGroup | kTabStop},
        },
    };
    return dialog;
}

}  // namespace lumet::resources
