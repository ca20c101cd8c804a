/*
 * Builds the dialog template with id 130 as a list of control records. On the left are the
 * ID-setting, device-detection and function-enable controls; in the middle are six identical
 * channel groups in two columns of three; on the right are the read and save buttons. AddChannel
 * appends one group's twelve controls, drawing on the per-channel id tables indexed by k.
 * SixChannelTemplate builds the whole list once into a function-local static, which every later
 * call returns.
 */
#include <array>

#include "resources/SixChannelIds.h"
#include "resources/Templates.h"

namespace lumet::resources {

namespace {

using namespace six_channel;

// Caption and position of each channel's group.
constexpr std::array<const char*, 6> kCaptions{"通道1", "通道2", "通道3",
                                               "通道4", "通道5", "通道6"};
// Groups k = 0..2 fill the left column at x 104 and k = 3..5 the right one at x 256; each group
// sits 75 units below the last, two more than its box's height of 73.
constexpr std::array<int, 6> kGroupX{104, 104, 104, 256, 256, 256};
constexpr std::array<int, 6> kGroupY{1, 76, 151, 1, 76, 151};

constexpr std::uint32_t kComboStyle = kSort | kVerticalScroll | kTabStop;
constexpr std::uint32_t kDelayEditStyle = kReadOnly | kCenter | kBorder | kTabStop;

// A channel group: three rows of label, field and 发送, then the brightness bar and its value.
void AddChannel(std::vector<ControlTemplate>& controls, int k) {
    // For k = 4, x = 256 and y = 76, so the rows sit at y 87, 102 and 117, the bar at 133 and the
    // value label at x 377; everything stays inside the 144-wide box, which ends at x 400.
    const int x = kGroupX[k];
    const int y = kGroupY[k];
    controls.push_back({kStaticId, ControlKind::GroupBox, kCaptions[k], {x, y, 144, 73}, kCenter});
    // Each entry describes one row; only the label, the field's id, kind and style, and the send
    // button's id and style differ, so the loop below places all three rows the same way.
    const struct {
        const char* label;
        int field;
        ControlKind kind;
        std::uint32_t style;
        int send;
        std::uint32_t sendStyle;
    } rows[] = {
        {"工作模式", kModeList[k], ControlKind::ComboBox, kComboStyle, kModeSend[k], kTabStop},
        {"延时打开", kOnDelayEdit[k], ControlKind::Edit, kDelayEditStyle, kOnDelaySend[k],
         kTabStop | kDisabled},
        {"延时关闭", kOffDelayEdit[k], ControlKind::Edit, kDelayEditStyle, kOffDelaySend[k],
         kTabStop | kDisabled},
    };
    // Rows start 11 below the box's top and step down by 15; each label sits 2 lower than its
    // 12-high field.
    int rowY = y + 11;
    for (const auto& row : rows) {
        controls.push_back({kStaticId, ControlKind::Static, row.label, {x + 6, rowY + 2, 36, 8}});
        controls.push_back({row.field, row.kind, "", {x + 44, rowY, 46, 12}, row.style});
        controls.push_back(
            {row.send, ControlKind::PushButton, "发送", {x + 98, rowY, 36, 12}, row.sendStyle});
        rowY += 15;
    }
    controls.push_back(
        {kBrightnessBar[k], ControlKind::HorizontalScrollBar, "", {x + 6, y + 57, 112, 12}});
    controls.push_back(
        {kValueLabel[k], ControlKind::Static, "0", {x + 121, y + 58, 17, 11}, kCenter});
}

std::vector<ControlTemplate> Controls() {
    std::vector<ControlTemplate> controls{
        {kStaticId, ControlKind::GroupBox, "ID设置", {2, 1, 94, 40}},
        {kIdSetEnable, ControlKind::CheckBox, "设置使能", {8, 11, 50, 10}, kTabStop},
        {kStaticId, ControlKind::Static, "ID", {6, 25, 8, 8}},
        {kTargetIdList, ControlKind::ComboBox, "", {15, 23, 48, 12}, kComboStyle},
        {kAssignId, ControlKind::PushButton, "设置", {65, 23, 29, 12}, kTabStop},
        {kStaticId, ControlKind::GroupBox, "设备ID号", {2, 44, 94, 53}},
        {kDetect, ControlKind::PushButton, "检测设备", {8, 55, 40, 16}, kTabStop},
        {kCountLabel, ControlKind::Static, "0", {54, 56, 35, 15}, kCenter},
        {kStaticId, ControlKind::Static, "设备ID选择", {6, 80, 40, 8}},
        {kDeviceList, ControlKind::ComboBox, "", {48, 78, 44, 12}, kComboStyle},
        {kFunctionGroup, ControlKind::GroupBox, "功能使能", {2, 100, 94, 124}},
    };
    // The eight boxes stack 13 apart from y 112, so the last one ends at 213, inside the 功能使能 box
    // that spans y 100 to 224.
    const char* const boxes[] = {"通道1使能", "通道2使能", "通道3使能",  "通道4使能",
                                 "通道5使能", "通道6使能", "LOGO灯使能", "散热风扇使能"};
    const int boxIds[] = {kEnableBox[0], kEnableBox[1], kEnableBox[2], kEnableBox[3],
                          kEnableBox[4], kEnableBox[5], kLogoBox,      kFanBox};
    for (int i = 0; i < 8; ++i) {
        controls.push_back(
            {boxIds[i], ControlKind::CheckBox, boxes[i], {8, 112 + 13 * i, 70, 10}, kTabStop});
    }
    for (int k = 0; k < 6; ++k) {
        AddChannel(controls, k);
    }
    controls.push_back({kRead, ControlKind::PushButton, "读取", {447, 74, 36, 14}, kTabStop});
    controls.push_back({kReadStoredConfiguration,
                        ControlKind::PushButton,
                        "读取EEPROM配置",
                        {413, 167, 70, 15},
                        kTabStop});
    controls.push_back(
        {kSaveToEeprom, ControlKind::PushButton, "保存数据到EEPROM", {413, 185, 70, 15}, kTabStop});
    return controls;
}

}  // namespace

const DialogTemplate& SixChannelTemplate() {
    // The template is built on the first call only; the static keeps the returned reference valid
    // for the rest of the program.
    static const DialogTemplate dialog{
        130, "", 490, 227, "Microsoft Sans Serif", 10, true, Controls(),
    };
    return dialog;
}

}  // namespace lumet::resources
