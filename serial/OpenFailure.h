#pragma once

#include <sys/types.h>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "serial/PortRegistry.h"

namespace lumet {

// Why a serial device could not be opened, measured from the system, in words
// an operator can act on: no such device (and which ones there are), not a
// serial device, no permission (and which group would give it), or busy (and
// who holds it). `qtError` is the serial layer's own account, kept for the
// cases none of these explain. `numbered`: the Com number the registry gave
// the device; none for a device the user named (a path, LUMET_COM<N>).
std::string DescribeOpenFailure(std::optional<std::int32_t> numbered, const std::string& path,
                                const std::string& qtError);

// A port number with no device behind it now: its device is away, or no
// device has the number; with the devices there and their numbers, and what is
// wrong with the settings file (`settingsProblem`, one line), which may be why.
std::string DescribeMissingPort(std::int32_t port, const std::optional<std::string>& remembered,
                                const std::map<int, PortRegistry::Device>& present,
                                const std::string& settingsProblem = {});

// What decides the advice on a permission failure.
struct DeviceAccess {
    std::string owner;
    std::string group;
    mode_t mode = 0;
};
struct UserGroups {
    std::string user;
    bool inGroupNow = false;     // this process has the device's group
    bool inGroupOnFile = false;  // the group database lists the user in it
};
std::string DescribePermission(const std::string& path, const DeviceAccess& device,
                               const UserGroups& user);

// Who holds a device: the process with a lock on the device itself (flock, as
// Lumet takes it, or fcntl), from `locksTable` in the form of /proc/locks; else
// from the lock file that serial programs (Qt's among them) leave in the shared
// lock directory; else from the open descriptors in /proc. `lockDirectories` is
// where to look for LCK..NAME files.
struct Holder {
    pid_t pid = 0;
    std::string name;
};
std::optional<Holder> FindHolder(const std::string& path,
                                 const std::vector<std::string>& lockDirectories,
                                 const std::string& locksTable = "/proc/locks");
std::string DescribeBusy(const std::string& path, const std::optional<Holder>& holder,
                         const std::vector<std::string>& runningGrabbers);

}  // namespace lumet
