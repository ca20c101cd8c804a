#pragma once

namespace lumet::resources {

// String 101: the about command's menu entry.
inline constexpr const char* kAboutMenuText = "关于 Lumet(&A)...";

}  // namespace lumet::resources
