// lumet-sim: simulated light-source controllers on a pseudo-terminal, for
// running and testing the program without hardware.
#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <iostream>
#include <stdexcept>
#include <string>
#include <variant>

#include "link/TrafficTrace.h"
#include "sim/CommandLine.h"
#include "sim/ControllerLine.h"
#include "sim/InputLines.h"
#include "sim/PseudoTerminal.h"

namespace {

using lumet::sim::Bytes;
using lumet::sim::ControllerLine;

std::string TraceLine(ControllerLine::Direction direction, std::span<const std::uint8_t> bytes) {
    const char* label = direction == ControllerLine::Direction::Received ? "rx"
                        : direction == ControllerLine::Direction::Sent   ? "tx"
                                                                         : "noise";
    return lumet::TraceLine(std::chrono::system_clock::now(), label, bytes) + "\n";
}

// The pseudo-terminal is non-blocking; a program that stops reading must not stall us.
void Send(int fd, const Bytes& bytes) {
    std::size_t done = 0;
    // The write loops because the non-blocking device may take only part of a reply at a time.
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written > 0) {
            done += static_cast<std::size_t>(written);
            continue;
        }
        pollfd writable{fd, POLLOUT, 0};
        // On EAGAIN, EINTR or a write of 0 it waits up to 100 ms for room; any other error gives
        // up at once.
        if (written < 0 && errno != EAGAIN && errno != EINTR) {
            break;
        }
        // A timeout or a poll failure ends the attempt, and the unsent rest is reported as dropped
        // rather than blocking the simulator.
        if (::poll(&writable, 1, 100) <= 0) {
            break;
        }
    }
    if (done < bytes.size()) {
        std::cerr << "lumet-sim: the device's input is full; dropped " << bytes.size() - done
                  << " bytes\n";
    }
}

class Simulator {
public:
    // Members start in declaration order: first the pseudo-terminal, which throws on failure, then
    // the controller line.
    Simulator(const lumet::sim::Options& options, int signalFd)
        : pty_(options.linkPath),
          line_(options.productStep ? ControllerLine::ProductStep()
                                    : ControllerLine::SixChannel(options.deviceIds)),
          signalFd_(signalFd) {
        if (options.trace) {
            // Trace lines gather in trace_ and are printed by FlushTrace only after the replies
            // are written.
            line_.SetTrace(
                [this](ControllerLine::Direction direction, std::span<const std::uint8_t> bytes) {
                    trace_ += TraceLine(direction, bytes);
                });
        }
        std::cout << "lumet-sim: device " << pty_.DevicePath();
        if (!options.linkPath.empty()) {
            std::cout << " linked at " << options.linkPath;
        }
        std::cout << std::endl;
    }

    void Run() {
        bool stdinOpen = true;
        while (true) {
            // Once standard input has ended its entry gets fd -1, which poll skips, so the loop
            // goes on serving the device.
            pollfd fds[] = {{pty_.Fd(), POLLIN, 0},
                            {signalFd_, POLLIN, 0},
                            {stdinOpen ? STDIN_FILENO : -1, POLLIN, 0}};
            // The wait has no timeout; EINTR simply restarts it.
            if (::poll(fds, 3, -1) < 0) {
                if (errno == EINTR) {
                    continue;
                }
                throw std::runtime_error("poll failed");
            }
            // An ending signal returns before any pending data is handled, so normal destruction
            // removes the link.
            if (fds[1].revents != 0) {
                return;
            }
            if (fds[0].revents & POLLIN) {
                ReadDevice();
            }
            if (fds[2].revents != 0) {
                stdinOpen = ReadInput();
            }
        }
    }

private:
    void ReadDevice() {
        std::uint8_t chunk[512];
        // At most 512 bytes are read at a time; the FrameReader puts back together a frame split
        // across reads.
        const ssize_t count = ::read(pty_.Fd(), chunk, sizeof chunk);
        if (count > 0) {
            Send(pty_.Fd(), line_.Receive(std::span(chunk, static_cast<std::size_t>(count))));
            FlushTrace();
        }
    }

    // False once standard input has ended; the simulator goes on without it.
    bool ReadInput() {
        char chunk[256];
        const ssize_t count = ::read(STDIN_FILENO, chunk, sizeof chunk);
        // A count of 0 means end of input and stops stdin reading; an interrupted read keeps it
        // open, and any other error also stops it.
        if (count <= 0) {
            return count < 0 && errno == EINTR;
        }
        const auto result = input_.Feed(std::span(chunk, static_cast<std::size_t>(count)));
        for (const std::string& error : result.errors) {
            std::cerr << "lumet-sim: " << error << "\n";
        }
        for (const std::string& command : result.lines) {
            // Lines holding only spaces, tabs and carriage returns are ignored, so empty lines and
            // CRLF line ends cause no parse errors.
            if (command.find_first_not_of(" \t\r") != std::string::npos) {
                Execute(command);
            }
        }
        return true;
    }

    void Execute(const std::string& text) {
        using Kind = lumet::sim::InputCommand::Kind;
        const auto parsed = lumet::sim::ParseInputCommand(text);
        if (const auto* error = std::get_if<std::string>(&parsed)) {
            std::cerr << "lumet-sim: " << *error << "\n";
            return;
        }
        const auto& command = std::get<lumet::sim::InputCommand>(parsed);
        Bytes reply;
        // Help writes to stdout and sends nothing to the device.
        if (command.kind == Kind::Help) {
            std::cout << lumet::sim::kInputHelp << std::flush;
            return;
        }
        if (command.kind == Kind::StoredConfiguration) {
            // Without an argument, the first six-channel controller on the line is used.
            reply = line_.StoredConfigurationReply(command.argument);
            if (reply.empty()) {
                std::cerr << "lumet-sim: no six-channel controller with that device ID\n";
                return;
            }
        } else {
            // Any other command kind is sent as an announcement of the given kind.
            reply = ControllerLine::Announcement(*command.argument);
        }
        Send(pty_.Fd(), reply);
        // Replies sent unasked are echoed to stdout whether or not tracing is on.
        std::cout << TraceLine(ControllerLine::Direction::Sent, reply) << std::flush;
    }

    // A frame's trace lines are printed once its reply is on the line, so that a
    // reader of the trace knows the reply can be read.
    void FlushTrace() {
        std::cout << trace_ << std::flush;
        trace_.clear();
    }

    lumet::sim::PseudoTerminal pty_;
    ControllerLine line_;
    int signalFd_;
    lumet::sim::InputLines input_;
    std::string trace_;
};

}  // namespace

int main(int argc, char** argv) {
    const auto parsed =
        lumet::sim::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    // Bad arguments exit with status 2 and the usage text; a set-up or poll failure exits with
    // status 1.
    if (const auto* error = std::get_if<std::string>(&parsed)) {
        std::cerr << "lumet-sim: " << *error << "\n" << lumet::sim::kUsage;
        return 2;
    }
    const auto& options = std::get<lumet::sim::Options>(parsed);
    if (options.help) {
        std::cout << lumet::sim::kUsage;
        return 0;
    }
    // Ending signals arrive through a descriptor, so the link is removed on every normal end.
    sigset_t ending;
    // The signals are blocked before the pseudo-terminal is made, so a signal during set-up waits
    // in the descriptor instead of ending the process.
    sigemptyset(&ending);
    sigaddset(&ending, SIGINT);
    sigaddset(&ending, SIGTERM);
    sigaddset(&ending, SIGHUP);
    sigprocmask(SIG_BLOCK, &ending, nullptr);
    // With SIGPIPE ignored, a failing write returns an error that Send handles instead of killing
    // the process.
    std::signal(SIGPIPE, SIG_IGN);
    const lumet::sim::UniqueFd signals(::signalfd(-1, &ending, SFD_CLOEXEC));
    try {
        Simulator simulator(options, signals.Get());
        simulator.Run();
    } catch (const std::exception& failure) {
        std::cerr << "lumet-sim: " << failure.what() << "\n";
        return 1;
    }
    return 0;
}
