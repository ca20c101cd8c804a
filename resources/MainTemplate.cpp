#include "resources/MainIds.h"
#include "resources/Templates.h"

namespace lumet::resources {

using namespace main_window;

// The six-channel page is 490 units wide. The window, the tab control, the
// port frame and the event log are widened from 413, 408, 408 and 255 units
// so that the page's right-hand column (读取, 读取EEPROM配置, 保存数据到EEPROM)
// is inside the window and can be used; every other position is kept.
const DialogTemplate& MainTemplate() {
    static const DialogTemplate dialog{
        102,
        "光源控制器上位机软件(2017-6-13)",
        499,
        296,
        "Microsoft Sans Serif",
        10,
        false,
        {
            {kStaticId, ControlKind::GroupBox, "", {2, 3, 494, 38}},
            {kPortList,
             ControlKind::ComboBox,
             "",
             {37, 16, 40, 14},
             kSort | kVerticalScroll | kTabStop},
            {kStaticId, ControlKind::Static, "串口ID", {13, 18, 23, 13}},
            {kStatusIcon, ControlKind::StaticIcon, "", {84, 15, 20, 20}},
            {kEventLog,
             ControlKind::ListBox,
             "",
             {155, 8, 339, 31},
             kBorder | kVerticalScroll | kNotify | kSort | kTabStop},
            {kTabControl, ControlKind::TabControl, "", {2, 47, 494, 242}},
            {kOpenButton, ControlKind::PushButton, "打开串口", {106, 14, 43, 15}, kTabStop},
        },
        true,
    };
    return dialog;
}

}  // namespace lumet::resources
