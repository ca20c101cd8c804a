#pragma once

#include <array>

// Control numbers of the product/step page (template 129), per channel 0 to 3.
namespace lumet::product_step {

inline constexpr std::array<std::array<int, 6>, 4> kProductButtons{{
    {1076, 1077, 1078, 1079, 1080, 1082},
    {1081, 1089, 1090, 1091, 1092, 1093},
    {1100, 1101, 1102, 1103, 1104, 1105},
    {1112, 1113, 1114, 1115, 1116, 1117},
}};
// Each channel's six step buttons are numbered on from its first.
inline constexpr std::array<int, 4> kFirstStep{1083, 1094, 1106, 1118};
inline constexpr std::array<int, 4> kTimeBar{1034, 1036, 1038, 1040};
inline constexpr std::array<int, 4> kTimeLabel{1068, 1070, 1072, 1074};
inline constexpr std::array<int, 4> kBrightnessBar{1035, 1037, 1039, 1041};
inline constexpr std::array<int, 4> kBrightnessLabel{1069, 1071, 1073, 1075};

inline constexpr int kLogoBox = 1063;
inline constexpr int kFanBox = 1064;
inline constexpr int kReadParameters = 1007;
inline constexpr int kSaveParameters = 1008;

// The channel whose product or step button `id` is, or -1.
inline int RadioChannel(int id) {
    for (int c = 0; c < 4; ++c) {
        for (const int product : kProductButtons[c]) {
            if (id == product) {
                return c;
            }
        }
        if (id >= kFirstStep[c] && id < kFirstStep[c] + 6) {
            return c;
        }
    }
    return -1;
}

}  // namespace lumet::product_step
