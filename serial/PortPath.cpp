/*
 * Names the environment variable for a Com number, for example LUMET_COM3 for port 3, and reads
 * it; an unset or empty value gives no override.
 */
#include "serial/PortPath.h"

#include <cstdlib>

namespace lumet {

std::string PortEnvironmentVariable(std::int32_t port) {
    return "LUMET_COM" + std::to_string(port);
}

std::optional<std::string> PortOverride(std::int32_t port) {
    const char* mapped = std::getenv(PortEnvironmentVariable(port).c_str());
    if (mapped != nullptr && *mapped != '\0') {
        return mapped;
    }
    return std::nullopt;
}

}  // namespace lumet
