#include <array>

#include "resources/Templates.h"

namespace lumet::resources {

using namespace ui;

namespace {

struct ChannelControls {
    const char* caption;
    int x;
    int y;
    int modeList;
    int modeSend;
    int onDelayEdit;
    int onDelaySend;
    int offDelayEdit;
    int offDelaySend;
    int brightnessBar;
    int valueLabel;
};

constexpr std::array<ChannelControls, 6> kChannels{{
    {"通道1", 104, 1, 1000, 1007, 1030, 1031, 1032, 1033, 1034, 1068},
    {"通道2", 104, 76, 1001, 1010, 1035, 1036, 1037, 1038, 1039, 1069},
    {"通道3", 104, 151, 1002, 1013, 1040, 1041, 1042, 1043, 1044, 1070},
    {"通道4", 256, 1, 1003, 1016, 1045, 1046, 1047, 1048, 1049, 1071},
    {"通道5", 256, 76, 1004, 1050, 1052, 1053, 1054, 1055, 1056, 1072},
    {"通道6", 256, 151, 1005, 1051, 1057, 1058, 1059, 1060, 1061, 1073},
}};

constexpr std::uint32_t kComboStyle = kSort | kVerticalScroll | kTabStop;
constexpr std::uint32_t kDelayEditStyle = kReadOnly | kCenter | kBorder | kTabStop;

// A channel group: three rows of label, field and 发送, then the brightness bar and its value.
void AddChannel(std::vector<ControlTemplate>& controls, const ChannelControls& c) {
    const int x = c.x;
    const int y = c.y;
    controls.push_back({kStaticId, ControlKind::GroupBox, c.caption, {x, y, 144, 73}, kCenter});
    const struct {
        const char* label;
        int field;
        ControlKind kind;
        std::uint32_t style;
        int send;
        std::uint32_t sendStyle;
    } rows[] = {
        {"工作模式", c.modeList, ControlKind::ComboBox, kComboStyle, c.modeSend, kTabStop},
        {"延时打开", c.onDelayEdit, ControlKind::Edit, kDelayEditStyle, c.onDelaySend,
         kTabStop | kDisabled},
        {"延时关闭", c.offDelayEdit, ControlKind::Edit, kDelayEditStyle, c.offDelaySend,
         kTabStop | kDisabled},
    };
    int rowY = y + 11;
    for (const auto& row : rows) {
        controls.push_back({kStaticId, ControlKind::Static, row.label, {x + 6, rowY + 2, 36, 8}});
        controls.push_back({row.field, row.kind, "", {x + 44, rowY, 46, 12}, row.style});
        controls.push_back(
            {row.send, ControlKind::PushButton, "发送", {x + 98, rowY, 36, 12}, row.sendStyle});
        rowY += 15;
    }
    controls.push_back(
        {c.brightnessBar, ControlKind::HorizontalScrollBar, "", {x + 6, y + 57, 112, 12}});
    controls.push_back(
        {c.valueLabel, ControlKind::Static, "0", {x + 121, y + 58, 17, 11}, kCenter});
}

std::vector<ControlTemplate> Controls() {
    std::vector<ControlTemplate> controls{
        {kStaticId, ControlKind::GroupBox, "ID设置", {2, 1, 94, 40}},
        {1066, ControlKind::CheckBox, "设置使能", {8, 11, 50, 10}, kTabStop},
        {kStaticId, ControlKind::Static, "ID", {6, 25, 8, 8}},
        {1074, ControlKind::ComboBox, "", {15, 23, 48, 12}, kComboStyle},
        {1023, ControlKind::PushButton, "设置", {65, 23, 29, 12}, kTabStop},
        {kStaticId, ControlKind::GroupBox, "设备ID号", {2, 44, 94, 53}},
        {1008, ControlKind::PushButton, "检测设备", {8, 55, 40, 16}, kTabStop},
        {1075, ControlKind::Static, "0", {54, 56, 35, 15}, kCenter},
        {kStaticId, ControlKind::Static, "设备ID选择", {6, 80, 40, 8}},
        {1062, ControlKind::ComboBox, "", {48, 78, 44, 12}, kComboStyle},
        {1067, ControlKind::GroupBox, "功能使能", {2, 100, 94, 124}},
    };
    const char* const boxes[] = {"通道1使能", "通道2使能", "通道3使能",  "通道4使能",
                                 "通道5使能", "通道6使能", "LOGO灯使能", "散热风扇使能"};
    const int boxIds[] = {1024, 1025, 1026, 1027, 1028, 1029, 1063, 1064};
    for (int i = 0; i < 8; ++i) {
        controls.push_back(
            {boxIds[i], ControlKind::CheckBox, boxes[i], {8, 112 + 13 * i, 70, 10}, kTabStop});
    }
    for (const ChannelControls& channel : kChannels) {
        AddChannel(controls, channel);
    }
    controls.push_back({1065, ControlKind::PushButton, "读取", {447, 74, 36, 14}, kTabStop});
    controls.push_back(
        {1020, ControlKind::PushButton, "读取EEPROM配置", {413, 167, 70, 15}, kTabStop});
    controls.push_back(
        {1021, ControlKind::PushButton, "保存数据到EEPROM", {413, 185, 70, 15}, kTabStop});
    return controls;
}

}  // namespace

const DialogTemplate& SixChannelTemplate() {
    static const DialogTemplate dialog{
        130, "", 490, 227, "Microsoft Sans Serif", 10, true, Controls(),
    };
    return dialog;
}

}  // namespace lumet::resources
