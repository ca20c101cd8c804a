#include "sim/PseudoTerminal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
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

void Link(const std::string& target, const std::string& linkPath) {
    struct stat existing {};
    if (::lstat(linkPath.c_str(), &existing) == 0) {
        // A link left by an earlier run that was killed is replaced; anything else is not ours.
        if (!S_ISLNK(existing.st_mode)) {
            Fail(linkPath + " is not a symbolic link", EEXIST);
        }
        ::unlink(linkPath.c_str());
    }
    if (::symlink(target.c_str(), linkPath.c_str()) != 0) {
        Fail("cannot link " + linkPath);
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

PseudoTerminal::~PseudoTerminal() {
    if (!linkPath_.empty()) {
        ::unlink(linkPath_.c_str());
    }
}

}  // namespace lumet::sim
