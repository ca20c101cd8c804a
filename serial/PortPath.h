#pragma once

#include <cstdint>
#include <string>

namespace lumet {

// Port N is the device named by the environment variable LUMET_COM<N> when it
// is set and not empty, else /dev/ttyUSB<N>.
std::string PortEnvironmentVariable(std::int32_t port);
std::string PortDevicePath(std::int32_t port);

}  // namespace lumet
