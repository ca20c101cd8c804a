#pragma once

namespace lumet::six_channel::captions {

inline constexpr const char* kConstantMode = "常亮模式";
inline constexpr const char* kTriggeredMode = "触发模式";
inline constexpr const char* kDeviceEntryPrefix = "设备ID";
inline constexpr const char* kDeviceIdOutOfRange = "设备ID号超范围";
inline constexpr const char* kAssignSucceeded = "设置成功";
inline constexpr const char* kAssignFailed = "设置失败!";
// Asked for instead of sending a byte the controller has no meaning for.
inline constexpr const char* kChooseMode = "请先选择工作模式!";
inline constexpr const char* kChooseNewId = "请先选择新的设备ID!";

}  // namespace lumet::six_channel::captions
