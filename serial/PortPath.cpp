#include "serial/PortPath.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace lumet {

std::string PortEnvironmentVariable(std::int32_t port) {
    return "LUMET_COM" + std::to_string(port);
}

std::string PortDevicePath(std::int32_t port) {
    const char* mapped = std::getenv(PortEnvironmentVariable(port).c_str());
    if (mapped != nullptr && *mapped != '\0') {
        return mapped;
    }
    return "/dev/ttyUSB" + std::to_string(port);
}

std::string DescribeOpenFailure(std::int32_t port, const std::string& path,
                                const std::string& detail) {
    if (::access(path.c_str(), F_OK) != 0) {
        return path + ": no such device; plug in the adapter or set " +
               PortEnvironmentVariable(port) + " to its path";
    }
    if (::access(path.c_str(), R_OK | W_OK) != 0 && errno == EACCES) {
        return path + ": permission denied; add your user to the dialout group " +
               "(sudo usermod -aG dialout $USER) and log in again";
    }
    return path + ": busy or unusable, is another program using it? (" + detail + ")";
}

}  // namespace lumet
