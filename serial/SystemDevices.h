#pragma once

#include <set>
#include <string>
#include <vector>

namespace lumet {

// A serial device of this computer as the kernel lists it in sysfs.
struct SystemSerialDevice {
    std::string path;         // /dev/ttyUSB0
    std::string description;  // "FT232R USB UART (A10K3XQZ)" from the USB device, or empty
};

// The kernel's consoles by device name ("ttyS0"): those of its list of consoles
// (`consoles`, as /proc/consoles) and of the console's active list in `sysClassTty`.
std::set<std::string> KernelConsoles(const std::string& sysClassTty, const std::string& consoles);

// The serial devices that are really there: every tty in `sysClassTty` that
// has a device behind it, except the kernel's placeholder serial ports (a ttyS
// whose port type is 0, unknown) and its consoles, which are the system's line
// and no port to choose. Reads a few sysfs files and opens nothing, so it costs
// next to nothing. Paths are under `devFolder`.
std::vector<SystemSerialDevice> SystemSerialDevices(
    const std::string& sysClassTty = "/sys/class/tty", const std::string& devFolder = "/dev",
    const std::string& consoles = "/proc/consoles");

}  // namespace lumet
