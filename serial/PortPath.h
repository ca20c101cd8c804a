#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace lumet {

// Port N is the device named by the environment variable LUMET_COM<N> when it
// is set and not empty (for tests and scripts); otherwise the registry's.
std::string PortEnvironmentVariable(std::int32_t port);
std::optional<std::string> PortOverride(std::int32_t port);

}  // namespace lumet
