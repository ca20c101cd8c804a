/*
 * One shared message asking the operator to open the communication port first.
 */
#pragma once

namespace lumet::texts {

inline constexpr const char* kOpenPortFirst = "请先打开通信端口!";

}  // namespace lumet::texts
