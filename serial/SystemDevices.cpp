#include "serial/SystemDevices.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace lumet {

namespace {

namespace fs = std::filesystem;

std::string FirstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// A USB adapter's product name and serial number are on the USB device, one or two
// folders above the tty's interface.
std::string UsbDescription(const fs::path& device) {
    for (fs::path folder = device; !folder.empty() && folder != folder.root_path();
         folder = folder.parent_path()) {
        std::error_code error;
        if (fs::exists(folder / "product", error)) {
            const std::string serial = FirstLine(folder / "serial");
            return FirstLine(folder / "product") + (serial.empty() ? "" : " (" + serial + ")");
        }
        if (folder.filename().string().starts_with("usb")) {
            break;
        }
    }
    return {};
}

}  // namespace

// A line of /proc/consoles starts with the device's name: "ttyS0   -W- (EC p a)    4:64".
// The active list is the names on one line: "tty0 ttyS0".
std::set<std::string> KernelConsoles(const std::string& sysClassTty, const std::string& consoles) {
    std::set<std::string> names;
    std::ifstream list(consoles);
    for (std::string line; std::getline(list, line);) {
        std::istringstream words(line);
        if (std::string name; words >> name) {
            names.insert(name);
        }
    }
    if (!sysClassTty.empty()) {
        std::istringstream active(FirstLine(fs::path(sysClassTty) / "console" / "active"));
        for (std::string name; active >> name;) {
            names.insert(name);
        }
    }
    return names;
}

std::vector<SystemSerialDevice> SystemSerialDevices(const std::string& sysClassTty,
                                                    const std::string& devFolder,
                                                    const std::string& consoles) {
    const std::set<std::string> kernelConsoles = KernelConsoles(sysClassTty, consoles);
    std::vector<SystemSerialDevice> devices;
    std::error_code error;
    for (const fs::directory_entry& tty : fs::directory_iterator(sysClassTty, error)) {
        const std::string name = tty.path().filename().string();
        std::error_code missing;
        const fs::path device = fs::canonical(tty.path() / "device", missing);
        if (missing) {
            continue;  // a virtual terminal, the console, a pseudo-terminal
        }
        if (name.starts_with("ttyS") && FirstLine(tty.path() / "type") == "0") {
            continue;  // no UART behind it
        }
        if (kernelConsoles.count(name) != 0) {
            continue;
        }
        const fs::path path = fs::path(devFolder) / name;
        if (fs::exists(path, missing)) {
            devices.push_back({path.string(), UsbDescription(device)});
        }
    }
    std::sort(devices.begin(), devices.end(),
              [](const auto& a, const auto& b) { return a.path < b.path; });
    return devices;
}

}  // namespace lumet
