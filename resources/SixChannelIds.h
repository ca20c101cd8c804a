/*
 * Maps each of the six channels to its control numbers, with one array per kind of control indexed
 * by channel. ChannelOf turns a control number back into its channel by its position in an array.
 */
#pragma once

// Control numbers of the six-channel page (template 130).

#include <algorithm>
#include <array>

namespace lumet::six_channel {

// Controls of each channel, channel 0 ("通道1") to 5 ("通道6").
inline constexpr std::array<int, 6> kModeList{1000, 1001, 1002, 1003, 1004, 1005};
// The first four numbers step by 3 but the last two do not, so a channel cannot be computed from a
// number and ChannelOf searches instead.
inline constexpr std::array<int, 6> kModeSend{1007, 1010, 1013, 1016, 1050, 1051};
inline constexpr std::array<int, 6> kOnDelayEdit{1030, 1035, 1040, 1045, 1052, 1057};
inline constexpr std::array<int, 6> kOnDelaySend{1031, 1036, 1041, 1046, 1053, 1058};
inline constexpr std::array<int, 6> kOffDelayEdit{1032, 1037, 1042, 1047, 1054, 1059};
inline constexpr std::array<int, 6> kOffDelaySend{1033, 1038, 1043, 1048, 1055, 1060};
inline constexpr std::array<int, 6> kBrightnessBar{1034, 1039, 1044, 1049, 1056, 1061};
inline constexpr std::array<int, 6> kValueLabel{1068, 1069, 1070, 1071, 1072, 1073};
inline constexpr std::array<int, 6> kEnableBox{1024, 1025, 1026, 1027, 1028, 1029};

inline constexpr int kDetect = 1008;
inline constexpr int kDeviceList = 1062;
inline constexpr int kCountLabel = 1075;
inline constexpr int kIdSetEnable = 1066;
inline constexpr int kTargetIdList = 1074;
inline constexpr int kAssignId = 1023;
inline constexpr int kLogoBox = 1063;
inline constexpr int kFanBox = 1064;
inline constexpr int kFunctionGroup = 1067;
inline constexpr int kReadStoredConfiguration = 1020;
inline constexpr int kSaveToEeprom = 1021;
inline constexpr int kRead = 1065;  // has no command

// The channel whose control `id` is in `ids`, or -1.
inline int ChannelOf(const std::array<int, 6>& ids, int id) {
    // Linear search over six entries. For example, ChannelOf(kOnDelaySend, 1041) gives 2, and a
    // number not in the array gives -1, which OnHScroll and HandleChannelControl treat as not
    // theirs.
    const auto it = std::find(ids.begin(), ids.end(), id);
    return it == ids.end() ? -1 : static_cast<int>(it - ids.begin());
}

}  // namespace lumet::six_channel
