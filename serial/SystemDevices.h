#pragma once

#include <string>
#include <vector>

namespace lumet {

// A serial device of this computer as the kernel lists it in sysfs.
struct SystemSerialDevice {
    std::string path;         // /dev/ttyUSB0
    std::string description;  // "FT232R USB UART (A10K3XQZ)" from the USB device, or empty
};

// The serial devices that are really there: every tty in `sysClassTty` that
// has a device behind it, except the kernel's placeholder serial ports (a ttyS
// whose port type is 0, unknown). Reads a few sysfs files and opens nothing,
// so it costs next to nothing. Paths are under `devFolder`.
std::vector<SystemSerialDevice> SystemSerialDevices(
    const std::string& sysClassTty = "/sys/class/tty", const std::string& devFolder = "/dev");

}  // namespace lumet
