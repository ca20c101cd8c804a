/*
 * Turns a failed serial open into a sentence an operator can act on, by probing the system afresh.
 * DescribeOpenFailure stats the path, opens it itself and sorts the errno. Permission failures go
 * to DescribePermission with the device's owner, group and mode and the user's groups. Busy ones
 * go to DescribeBusy with the holder FindHolder finds, which tries /proc/locks, then LCK.. files,
 * then every process's open descriptors. DescribeMissingPort separately phrases a Com number that
 * has no device.
 */
#include "serial/OpenFailure.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "serial/PortPath.h"
#include "serial/SystemDevices.h"

namespace lumet {

namespace {

namespace fs = std::filesystem;

// Where serial programs put their LCK..NAME files; Qt takes the first it can write.
const std::vector<std::string> kLockDirectories = {
    "/var/lock",        "/run/lock",       "/etc/locks",
    "/var/spool/locks", "/var/spool/uucp", fs::temp_directory_path().string()};

// Services known to open USB-serial adapters as soon as they appear.
const char* const kGrabbers[] = {"ModemManager", "brltty"};

// Returns the name in /proc/PID/comm, or an empty string when the process has gone or the file
// cannot be read; LockHolderOf treats an empty name as a dead holder.
std::string ProcessName(pid_t pid) {
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

std::string ModeText(mode_t mode) {
    char text[8];
    // Keeps the permission, setuid, setgid and sticky bits as four octal digits, so a character
    // device with mode 020660 gives "0660"; the value never exceeds 7777, so 8 bytes always hold
    // it and its NUL.
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

std::string ExistingDevices() {
    std::string list;
    for (const SystemSerialDevice& device : SystemSerialDevices()) {
        // Entries are comma-separated as PATH or PATH (DESCRIPTION); with no devices at all, the
        // result is the no-device phrase alone.
        list += (list.empty() ? "" : ", ") + device.path;
        if (!device.description.empty()) {
            list += " (" + device.description + ")";
        }
    }
    return list.empty() ? "no serial device is connected" : "the serial devices are " + list;
}

std::string NameOfGroup(gid_t gid) {
    const group* entry = ::getgrgid(gid);
    // Falls back to the numeric id when the group database has no entry, so the message still
    // names something; NameOfUser does the same for users.
    return entry != nullptr ? entry->gr_name : std::to_string(gid);
}

std::string NameOfUser(uid_t uid) {
    const passwd* entry = ::getpwuid(uid);
    return entry != nullptr ? entry->pw_name : std::to_string(uid);
}

UserGroups GroupsOfThisUser(gid_t deviceGroup) {
    UserGroups user;
    const passwd* entry = ::getpwuid(::geteuid());
    user.user = entry != nullptr ? entry->pw_name : std::to_string(::geteuid());
    // getgroups(0, nullptr) returns the count, and std::max turns an error's -1 into an empty
    // list; the second call's result then trims the vector to what it filled.
    std::vector<gid_t> now(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
    now.resize(static_cast<std::size_t>(
        std::max(::getgroups(static_cast<int>(now.size()), now.data()), 0)));
    // getgroups need not include the effective group id, so it is added for the membership test.
    now.push_back(::getegid());
    user.inGroupNow = std::find(now.begin(), now.end(), deviceGroup) != now.end();
    if (entry != nullptr) {
        // Starts with room for 64 groups; when the user has more, getgrouplist returns -1 and sets
        // count to the number needed, so the second call fits them all.
        int count = 64;
        std::vector<gid_t> onFile(static_cast<std::size_t>(count));
        if (::getgrouplist(entry->pw_name, entry->pw_gid, onFile.data(), &count) < 0) {
            onFile.resize(static_cast<std::size_t>(count));
            ::getgrouplist(entry->pw_name, entry->pw_gid, onFile.data(), &count);
        }
        // count now holds the groups actually stored, and the list includes pw_gid itself; without
        // a passwd entry, inGroupOnFile stays false.
        onFile.resize(static_cast<std::size_t>(count));
        user.inGroupOnFile = std::find(onFile.begin(), onFile.end(), deviceGroup) != onFile.end();
    }
    return user;
}

// The lock file's first line is the holder's PID (Qt, minicom and uucp alike).
std::optional<pid_t> LockOwner(const fs::path& lockFile) {
    std::ifstream file(lockFile);
    std::string line;
    if (!std::getline(file, line)) {
        return std::nullopt;
    }
    try {
        // std::stol skips leading spaces, so a padded line such as "      4242" gives 4242, while
        // text that is no number throws and gives no holder. A PID without a /proc entry means the
        // lock file outlived its program, so it is ignored.
        const long pid = std::stol(line);
        return pid > 0 && fs::exists("/proc/" + std::to_string(pid)) ? std::optional<pid_t>(pid)
                                                                     : std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// LCK..ttyUSB0 for /dev/ttyUSB0; other paths with their slashes as underscores, as Qt names them.
std::string LockName(const std::string& path) {
    // /dev/serial/by-id/usb-x becomes LCK..serial_by-id_usb-x, while a path outside /dev keeps its
    // leading slash, so /tmp/pty becomes LCK.._tmp_pty.
    std::string name = path.starts_with("/dev/") ? path.substr(5) : path;
    std::replace(name.begin(), name.end(), '/', '_');
    return "LCK.." + name;
}

// A line of /proc/locks: "1: FLOCK  ADVISORY  WRITE 13690 00:19:3 0 EOF", the file as hex
// major ":" hex minor ":" decimal inode. A waiter's line has "->" after the number; an
// open-file-description lock (OFDLCK) has no PID.
std::optional<pid_t> LockHolderOf(const std::string& locksTable, const struct stat& file) {
    std::ifstream table(locksTable);
    for (std::string line; std::getline(table, line);) {
        std::istringstream fields(line);
        std::string number, kind, mandatory, access, where;
        long pid = 0;
        // A waiter fails the kind test, since its second field is "->". Every other kind, any
        // non-positive PID and any line that does not parse are skipped as well.
        if (!(fields >> number >> kind >> mandatory >> access >> pid >> where) ||
            (kind != "FLOCK" && kind != "POSIX") || pid <= 0) {
            continue;
        }
        unsigned deviceMajor = 0, deviceMinor = 0;
        unsigned long long inode = 0;
        // "00:19:3" reads as major 0, minor 0x19 = 25, inode 3, which is compared with the node's
        // filesystem device (st_dev) and its inode; a holder whose name cannot be read is taken as
        // gone.
        if (std::sscanf(where.c_str(), "%x:%x:%llu", &deviceMajor, &deviceMinor, &inode) == 3 &&
            deviceMajor == major(file.st_dev) && deviceMinor == minor(file.st_dev) &&
            inode == file.st_ino && !ProcessName(static_cast<pid_t>(pid)).empty()) {
            return static_cast<pid_t>(pid);
        }
    }
    return std::nullopt;
}

// The processes this user may look at.
std::vector<pid_t> Processes() {
    std::vector<pid_t> processes;
    std::error_code error;
    // If /proc cannot be opened, the error code leaves the loop empty instead of throwing.
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") == std::string::npos) {
            processes.push_back(static_cast<pid_t>(std::stol(name)));
        }
    }
    return processes;
}

std::optional<pid_t> ProcessWithOpen(const fs::path& device) {
    // Compares each descriptor's link target with the device path. Fd folders this user cannot
    // read iterate as empty and are passed over, so the first readable match in /proc order wins.
    for (const pid_t pid : Processes()) {
        std::error_code unreadable;
        for (const fs::directory_entry& fd :
             fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", unreadable)) {
            std::error_code gone;
            if (fs::read_symlink(fd.path(), gone) == device) {
                return pid;
            }
        }
    }
    return std::nullopt;
}

std::vector<std::string> RunningGrabbers() {
    std::vector<std::string> running;
    for (const pid_t pid : Processes()) {
        const std::string name = ProcessName(pid);
        const bool grabber =
            std::find(std::begin(kGrabbers), std::end(kGrabbers), name) != std::end(kGrabbers);
        // Each grabber is named once, however many of its processes are running.
        if (grabber && std::find(running.begin(), running.end(), name) == running.end()) {
            running.push_back(name);
        }
    }
    return running;
}

// A value from the settings file as a message quotes it: its first 200 characters, so that
// a file filled by mistake does not fill the line.
std::string Quoted(const std::string& value) {
    constexpr std::size_t kLongest = 200;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // Counts UTF-8 characters by their lead bytes, the bytes not of the form 10xxxxxx, so the
        // cut never splits a character; for 300 ASCII characters, the 201st lead byte is at i =
        // 200, and the first 200 are kept with "..." added.
        const bool starts = (static_cast<unsigned char>(value[i]) & 0xC0) != 0x80;
        if (starts && ++characters > kLongest) {
            return value.substr(0, i) + "...";
        }
    }
    return value;
}

std::string GrabberHint(const std::string& name) {
    if (name == "ModemManager") {
        return "ModemManager opens USB-serial adapters to look for modems: stop it "
               "(sudo systemctl stop ModemManager) or tell it to leave the adapter alone with a "
               "udev rule setting ID_MM_DEVICE_IGNORE=1";
    }
    // Every name other than ModemManager gets the brltty advice; callers pass only names from
    // kGrabbers.
    return "brltty takes USB-serial adapters for Braille displays: remove it (sudo apt remove "
           "brltty) unless a Braille display is in use";
}

}  // namespace

std::string DescribePermission(const std::string& path, const DeviceAccess& device,
                               const UserGroups& user) {
    std::string text = path + ": permission denied; it belongs to " + device.owner + ":" +
                       device.group + " with mode " + ModeText(device.mode);
    // The group needs both read and write: mode 0640 fails this test and 0660 passes it. When the
    // test fails, no change to the user's groups would help.
    const bool groupMayOpen = (device.mode & S_IRGRP) != 0 && (device.mode & S_IWGRP) != 0;
    if (!groupMayOpen) {
        return text + ", so only " + device.owner +
               " can open it and no group gives access: ask an administrator to change its "
               "rights (a udev rule)";
    }
    // The process already has the group and the open was still refused, so the mode bits are not
    // the cause.
    if (user.inGroupNow) {
        return text + "; you are in " + device.group +
               ", so something else (an access-control list, a security module) refuses it";
    }
    if (user.inGroupOnFile) {
        return text + "; " + user.user + " was added to " + device.group +
               " after this session started: log out and in again";
    }
    return text + "; " + user.user + " is not in " + device.group + ": sudo usermod -aG " +
           device.group + " " + user.user + ", then log out and in again";
}

std::optional<Holder> FindHolder(const std::string& path,
                                 const std::vector<std::string>& lockDirectories,
                                 const std::string& locksTable) {
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0) {
        if (const std::optional<pid_t> pid = LockHolderOf(locksTable, status)) {
            return Holder{*pid, ProcessName(*pid)};
        }
    }
    std::error_code error;
    // Trying the resolved path as well lets a lock file named after the kernel name match when the
    // caller gave a by-id link, and the reverse; directories are tried in order, and the first
    // live owner wins.
    const fs::path device = fs::canonical(path, error);
    for (const std::string& directory : lockDirectories) {
        for (const std::string& name : {LockName(path), LockName(device.string())}) {
            if (const std::optional<pid_t> pid = LockOwner(fs::path(directory) / name)) {
                return Holder{*pid, ProcessName(*pid)};
            }
        }
    }
    // When the path cannot be resolved, the descriptors are matched against the path as given.
    if (const std::optional<pid_t> pid = ProcessWithOpen(error ? fs::path(path) : device)) {
        return Holder{*pid, ProcessName(*pid)};
    }
    return std::nullopt;
}

std::string DescribeBusy(const std::string& path, const std::optional<Holder>& holder,
                         const std::vector<std::string>& runningGrabbers) {
    if (holder) {
        std::string text =
            path + ": busy, held by " + holder->name + " (PID " + std::to_string(holder->pid) + ")";
        const bool grabber = std::find(std::begin(kGrabbers), std::end(kGrabbers), holder->name) !=
                             std::end(kGrabbers);
        return grabber ? text + "; " + GrabberHint(holder->name) : text;
    }
    // Without a known holder, each running grabber is offered as a likely cause, together with its
    // advice.
    std::string text = path + ": busy, another program has it open";
    for (const std::string& name : runningGrabbers) {
        text += "; " + name + " is running: " + GrabberHint(name);
    }
    return text;
}

std::string DescribeMissingPort(std::int32_t port, const std::optional<std::string>& remembered,
                                const std::map<int, PortRegistry::Device>& present,
                                const std::string& settingsProblem) {
    // For example, port 3 remembered as /dev/serial/by-id/usb-x, with /dev/ttyUSB0 present as
    // Com1, reads "Com3: its device, /dev/serial/by-id/usb-x, is not plugged in; the devices there
    // are Com1 /dev/ttyUSB0; set LUMET_COM3 to map a device by hand".
    std::string text = "Com" + std::to_string(port) + ": ";
    text += remembered ? "its device, " + Quoted(*remembered) + ", is not plugged in"
                       : "no device has this number";
    // Only in this case, with neither devices nor a settings problem, is the environment variable
    // hint left out.
    if (present.empty() && settingsProblem.empty()) {
        return text +
               "; no serial device is connected: plug in the adapter (the first one "
               "becomes Com1)";
    }
    if (!present.empty()) {
        text += "; the devices there are";
        for (const auto& [number, device] : present) {
            text += " Com" + std::to_string(number) + " " + device.path +
                    (device.description.empty() ? "" : " (" + device.description + ")") + ",";
        }
        // Drops the comma after the last device; the map is not empty here, so that comma is
        // always present.
        text.pop_back();
    }
    if (!settingsProblem.empty()) {
        text += "; " + settingsProblem;
    }
    return text + "; set " + PortEnvironmentVariable(port) + " to map a device by hand";
}

std::string DescribeOpenFailure(std::optional<std::int32_t> numbered, const std::string& path,
                                const std::string& qtError) {
    struct stat status {};
    // stat follows links, so a by-id link is judged by the device it leads to, and a dangling link
    // counts as missing.
    if (::stat(path.c_str(), &status) != 0) {
        return path + ": no such device (" + ExistingDevices() + "); plug in the adapter" +
               (numbered ? " or set " + PortEnvironmentVariable(*numbered) + " to its path"
                         : " or check the path");
    }
    if (S_ISDIR(status.st_mode)) {
        return path + ": a folder, not a serial device";
    }
    if (!S_ISCHR(status.st_mode)) {
        return path + ": a file, not a serial device";
    }
    // The open is only a probe. O_NONBLOCK keeps it from waiting on the line's carrier, O_NOCTTY
    // keeps the device from becoming this process's controlling terminal, and the descriptor is
    // closed at once.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == EACCES || error == EPERM) {
            return DescribePermission(
                path, {NameOfUser(status.st_uid), NameOfGroup(status.st_gid), status.st_mode},
                GroupsOfThisUser(status.st_gid));
        }
        if (error == EBUSY) {
            return DescribeBusy(path, FindHolder(path, kLockDirectories), RunningGrabbers());
        }
        return path + ": " + std::strerror(error);
    }
    const bool terminal = ::isatty(fd) != 0;
    ::close(fd);
    if (!terminal) {
        return path + ": a device, but not a serial device";
    }
    // The device itself opens: a lock of another serial program is in the way.
    if (const std::optional<Holder> holder = FindHolder(path, kLockDirectories)) {
        // Running grabbers are not listed here, because the device itself opened.
        return DescribeBusy(path, holder, {});
    }
    // When none of the checks explains the failure, the serial layer's own message is quoted.
    return path + ": cannot be opened (" + qtError + ")";
}

}  // namespace lumet
