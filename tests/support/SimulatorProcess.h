#pragma once

#include <sys/types.h>

#include <chrono>
#include <span>
#include <string>
#include <vector>

namespace lumet::testing {

// A lumet-sim process on its own pseudo-terminal, linked at a fresh path in a
// private temporary folder, tracing every frame. Ended with SIGTERM when the
// object goes; then its exit status must be 0 and its standard error free of
// sanitizer reports, or the test fails.
class SimulatorProcess {
public:
    explicit SimulatorProcess(const std::vector<std::string>& arguments);
    ~SimulatorProcess();
    SimulatorProcess(const SimulatorProcess&) = delete;
    SimulatorProcess& operator=(const SimulatorProcess&) = delete;

    // The path a serial program opens; exists once the constructor returns.
    const std::string& LinkPath() const { return linkPath_; }
    // Types a command on the simulator's standard input.
    void Type(const std::string& line);
    // Waits until the simulator's trace has a line, after those already waited
    // for, that contains `fragment` ("rx AB BA 03 10 FC 00", "tx CD DC"). The
    // simulator prints a frame's lines once its reply is on the line. False on time-out.
    bool WaitForTrace(const std::string& fragment,
                      std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Ends the process; returns its exit status (as from waitpid), or -1 when it was gone.
    int Stop(int signal);
    // What the simulator wrote to its standard error.
    std::string Errors() const;

private:
    std::string folder_;
    std::string linkPath_;
    pid_t pid_ = -1;
    int input_ = -1;
    std::size_t traceRead_ = 0;
};

// " AB BA 03": the bytes as the simulator's trace writes them.
std::string TraceHex(std::span<const std::uint8_t> bytes);

}  // namespace lumet::testing
