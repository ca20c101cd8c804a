#pragma once

// Control numbers of the main window (template 102).
namespace lumet::main_window {

inline constexpr int kPortList = 1000;
inline constexpr int kOpenButton = 1003;
inline constexpr int kEventLog = 1004;
inline constexpr int kTabControl = 1005;
inline constexpr int kStatusIcon = 1019;
// Not in the template: setting its text changes nothing to be seen.
inline constexpr int kConnectionLabel = 1002;

}  // namespace lumet::main_window
