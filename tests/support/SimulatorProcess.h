#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace lumet::testing {

// A lumet-sim process on its own pseudo-terminal, linked at a fresh path in a
// private temporary folder. Ended with SIGTERM when the object goes.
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
    // Ends the process; returns its exit status (as from waitpid), or -1 when it was gone.
    int Stop(int signal);

private:
    std::string folder_;
    std::string linkPath_;
    pid_t pid_ = -1;
    int input_ = -1;
};

}  // namespace lumet::testing
