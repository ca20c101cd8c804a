#include "sim/PseudoTerminal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace lumet::sim {

namespace {

[[noreturn]] void Fail(const std::string& what, int error = errno) {
    throw std::runtime_error(what + ": " + std::strerror(error));
}

int OpenMaster() {
    const int fd = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        Fail("posix_openpt");
    }
    return fd;
}

std::string DeviceName(int master) {
    std::array<char, 128> name{};
    if (::grantpt(master) != 0 || ::unlockpt(master) != 0 ||
        ::ptsname_r(master, name.data(), name.size()) != 0) {
        Fail("pseudo-terminal set-up");
    }
    return name.data();
}

// Raw from the start, so nothing is echoed back before the program configures the line.
int OpenRawDevice(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        Fail(path);
    }
    termios settings{};
    if (::tcgetattr(fd, &settings) != 0) {
        const int error = errno;
        ::close(fd);
        Fail(path, error);
    }
    ::cfmakeraw(&settings);
    ::tcsetattr(fd, TCSANOW, &settings);
    return fd;
}

// A link that a killed run left behind: it points at a pseudo-terminal that no
// longer exists (a pseudo-terminal's device exists only while it is open), or
// at our own device, whose number the kernel handed out again once the killed
// run's end of it was closed.
bool IsStaleLink(const std::string& linkPath, const std::string& ownDevice) {
    std::error_code error;
    const std::filesystem::path target = std::filesystem::read_symlink(linkPath, error);
    if (error || !target.string().starts_with("/dev/pts/")) {
        return false;
    }
    return target == ownDevice || (!std::filesystem::exists(target, error) && !error);
}

// Never takes a path that another program (or another simulator) holds.
void Link(const std::string& target, const std::string& linkPath) {
    if (::symlink(target.c_str(), linkPath.c_str()) == 0) {
        return;
    }
    if (errno != EEXIST) {
        Fail("cannot link " + linkPath);
    }
    if (!IsStaleLink(linkPath, target)) {
        Fail(linkPath + " exists and is not a link left by an ended simulator", EEXIST);
    }
    // Replaced in one step: a fresh link beside it, renamed over the stale one.
    const std::string fresh = linkPath + ".lumet-sim-" + std::to_string(::getpid());
    if (::symlink(target.c_str(), fresh.c_str()) != 0) {
        Fail("cannot link " + fresh);
    }
    if (::rename(fresh.c_str(), linkPath.c_str()) != 0) {
        const int error = errno;
        ::unlink(fresh.c_str());
        Fail("cannot replace " + linkPath, error);
    }
}

}  // namespace

UniqueFd::~UniqueFd() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

PseudoTerminal::PseudoTerminal(const std::string& linkPath)
    : master_(OpenMaster()),
      devicePath_(DeviceName(master_.Get())),
      device_(OpenRawDevice(devicePath_)) {
    if (!linkPath.empty()) {
        Link(devicePath_, linkPath);
        linkPath_ = linkPath;
    }
}

// Only a link that still points at this device is ours to remove.
PseudoTerminal::~PseudoTerminal() {
    std::error_code error;
    if (!linkPath_.empty() && std::filesystem::read_symlink(linkPath_, error) == devicePath_ &&
        !error) {
        ::unlink(linkPath_.c_str());
    }
}

}  // namespace lumet::sim
