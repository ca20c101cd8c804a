#pragma once

#include <cstdint>
#include <string>

namespace lumet {

// Port N is the device named by the environment variable LUMET_COM<N> when it
// is set and not empty, else /dev/ttyUSB<N>.
std::string PortEnvironmentVariable(std::int32_t port);
std::string PortDevicePath(std::int32_t port);

// Why a device that failed to open cannot be used, in words an operator can
// act on: it is missing, the user lacks the rights (the dialout group), or it
// is in use. `detail` is the serial layer's own account, used when neither of
// the first two applies.
std::string DescribeOpenFailure(std::int32_t port, const std::string& path,
                                const std::string& detail);

}  // namespace lumet
