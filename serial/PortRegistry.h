#pragma once

#include <QFileSystemWatcher>
#include <QSettings>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace lumet {

// Where the registry finds serial devices and keeps their numbers; tests point
// it at folders of their own.
struct PortSources {
    std::string byIdFolder = "/dev/serial/by-id";
    // The kernel's list of terminals and the folder of their devices; an empty list
    // folder: none but those of the by-id folder.
    std::string sysClassTty = "/sys/class/tty";
    std::string devFolder = "/dev";
    // Empty: the user's settings file (~/.config/Lumet/Lumet.conf).
    std::string settingsFile;
    // The kernel's list of consoles, which are never numbered; empty: the console's
    // active list in `sysClassTty` only.
    std::string consoles = "/proc/consoles";
};

// Stable Com numbers for the serial devices of this computer, as Windows gives
// them: the first time a device is seen it takes the lowest free number from 1
// (0 is left for a port mapped by hand; the kernel's console takes none, and loses
// one it was given before), and keeps it across plug cycles and
// restarts, on whatever name the kernel gives it. A device is known by its
// udev /dev/serial/by-id name where it has one, else by its path. The numbers
// are kept in the user's settings, [ports] ComN=identity.
class PortRegistry {
public:
    using Sources = PortSources;
    struct Device {
        std::string identity;
        std::string path;  // where it is now
        std::string description;
    };
    static constexpr int kHighestNumber = 19;

    explicit PortRegistry(Sources sources = {});

    // Looks at the devices there now; numbers the new ones. The first question
    // below does it too, so that building a registry costs nothing.
    void Refresh();
    // The device with Com `port`, when it is there.
    std::optional<Device> Present(int port);
    // The identity that has Com `port`, whether or not it is there.
    std::optional<std::string> Remembered(int port);
    // Every device there, by its number.
    std::map<int, Device> PresentDevices();
    // What is wrong with the settings file, in one line, or nothing: it is no regular
    // file, entries in it are ignored, or a device that is there has no number because
    // every number is taken.
    std::string Problem();
    // Calls `changed` after a device is plugged in or pulled out (the kernel's
    // notifications on the device folders, no polling), once the numbers are updated.
    void Watch(std::function<void()> changed);

private:
    std::vector<Device> Scan(const std::set<std::string>& consoles) const;
    void Load();
    void Number(const Device& device);
    void Release(const std::set<std::string>& consoles);
    // Writes Com `port` = `identity`, or removes the entry when there is none.
    void Keep(int port, const std::string* identity);
    void ScanOnce();
    void WatchFolders();

    Sources sources_;
    std::string file_;
    // None while the file cannot be used: the numbers then live as long as the registry.
    std::unique_ptr<QSettings> settings_;
    std::string fileProblem_;
    std::vector<Device> unnumbered_;
    std::map<int, std::string> numbers_;
    std::vector<Device> present_;
    bool scanned_ = false;
    std::unique_ptr<QFileSystemWatcher> watcher_;
    std::function<void()> changed_;
};

}  // namespace lumet
