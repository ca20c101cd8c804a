/*
 * Builds the product/step page template as a child page, with its control list made once on first
 * call. Four channel blocks are stacked 42 units apart. Each block has a row of product radios, a
 * row of step radios, and time and brightness bars with value labels. The logo and fan boxes and
 * the read and save buttons sit below the blocks.
 */
#include <array>

#include "resources/ProductStepIds.h"
#include "resources/Templates.h"

namespace lumet::resources {

namespace {

using namespace product_step;

constexpr std::array<const char*, 4> kCaptions{"通道1", "通道2", "通道3", "通道4"};
// The tops are 42 units apart and each group is 39 high, leaving a 3-unit gap.
constexpr std::array<int, 4> kChannelTop{1, 43, 85, 127};
constexpr std::array<int, 6> kButtonX{4, 36, 68, 100, 132, 164};

// Each channel: its group, a row of six products and a row of six steps (each row a radio
// group of its own), a separator, then the time and brightness bars with their values.
void AddChannel(std::vector<ControlTemplate>& controls, int c) {
    const int y0 = kChannelTop[c];
    const bool first = c == 0;
    controls.push_back({kStaticId, ControlKind::GroupBox, kCaptions[c], {2, y0, 356, 39}, kCenter});
    // kGroup on the first radio of each row starts a new radio group, so a product and a step are
    // chosen independently within each channel.
    for (int p = 0; p < 6; ++p) {
        // The letter runs from 'A' to 'F' as p goes 0 to 5.
        std::string caption = std::string("产品") + static_cast<char>('A' + p);
        // The fifth product of the first channel has always read "产品E " with a blank.
        if (first && p == 4) {
            caption += ' ';
        }
        controls.push_back({kProductButtons[c][p],
                            ControlKind::RadioButton,
                            caption,
                            {kButtonX[p], y0 + 10, first ? 29 : 26, 8},
                            p == 0 ? kGroup : 0u});
    }
    for (int s = 0; s < 6; ++s) {
        controls.push_back({kFirstStep[c] + s,
                            ControlKind::RadioButton,
                            "步骤" + std::to_string(s + 1),
                            {kButtonX[s], y0 + 24, 26, 8},
                            s == 0 ? kGroup : 0u});
    }
    controls.push_back({kStaticId, ControlKind::VerticalLine, "", {194, y0 + 6, 1, 31}});
    // kGroup here ends the step radios' group, so the bars that follow do not join it.
    controls.push_back({kStaticId, ControlKind::Static, "时间", {201, y0 + 10, 16, 8}, kGroup});
    controls.push_back({kTimeBar[c], ControlKind::HorizontalScrollBar, "", {220, y0 + 9, 118, 10}});
    controls.push_back({kTimeLabel[c], ControlKind::Static, "0", {339, y0 + 10, 15, 9}, kCenter});
    controls.push_back({kStaticId, ControlKind::Static, "亮度", {201, y0 + 25, 16, 8}});
    controls.push_back(
        {kBrightnessBar[c], ControlKind::HorizontalScrollBar, "", {220, y0 + 24, 118, 10}});
    controls.push_back(
        {kBrightnessLabel[c], ControlKind::Static, "0", {339, y0 + 25, 15, 9}, kCenter});
}

std::vector<ControlTemplate> Controls() {
    std::vector<ControlTemplate> controls;
    for (int c = 0; c < 4; ++c) {
        AddChannel(controls, c);
    }
    controls.push_back({kLogoBox, ControlKind::CheckBox, "LOGO灯使能", {3, 175, 52, 8}, kTabStop});
    controls.push_back(
        {kFanBox, ControlKind::CheckBox, "散热风扇使能", {64, 175, 51, 8}, kTabStop});
    controls.push_back(
        {kReadParameters, ControlKind::PushButton, "读取控制器参数", {124, 172, 68, 12}, kTabStop});
    controls.push_back(
        {kSaveParameters, ControlKind::PushButton, "保存控制器参数", {196, 172, 68, 12}, kTabStop});
    return controls;
}

}  // namespace

const DialogTemplate& ProductStepTemplate() {
    static const DialogTemplate dialog{
        129, "", 363, 190, "MS Shell Dlg", 12, true, Controls(),
    };
    return dialog;
}

}  // namespace lumet::resources
