#pragma once

#include <string>

namespace lumet::sim {

// Owns one file descriptor.
class UniqueFd {
public:
    explicit UniqueFd(int fd = -1) : fd_(fd) {}
    ~UniqueFd();
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

// A raw pseudo-terminal whose device a serial program can open like a real
// port, optionally reached through a symbolic link. The link is made only
// where nothing is (or where a killed run left a link to a pseudo-terminal
// that is gone), and removed when this object goes only if it still points at
// this device. Throws std::runtime_error when it cannot be set up.
class PseudoTerminal {
public:
    explicit PseudoTerminal(const std::string& linkPath);
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // Our end: what the program writes to the device is read here. Non-blocking.
    int Fd() const { return master_.Get(); }
    const std::string& DevicePath() const { return devicePath_; }

private:
    UniqueFd master_;
    std::string devicePath_;
    // Kept open so that our end never sees a hang-up while no program has the device open.
    UniqueFd device_;
    std::string linkPath_;
};

}  // namespace lumet::sim
