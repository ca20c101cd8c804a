#include "support/SimulatorProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace lumet::testing {

namespace {

// The simulator links its device within milliseconds; this only bounds a broken start.
constexpr auto kStartTimeout = std::chrono::seconds(10);

}  // namespace

SimulatorProcess::SimulatorProcess(const std::vector<std::string>& arguments) {
    std::string folder = std::filesystem::temp_directory_path() / "lumet-e2e-XXXXXX";
    if (::mkdtemp(folder.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    folder_ = folder;
    linkPath_ = folder_ + "/com";

    std::vector<std::string> argv{LUMET_SIM_PATH, "--link", linkPath_};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> pointers;
    for (std::string& argument : argv) {
        pointers.push_back(argument.data());
    }
    pointers.push_back(nullptr);

    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        throw std::runtime_error("pipe failed");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[0], STDIN_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const int spawned =
        ::posix_spawn(&pid_, pointers[0], &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[0]);
    input_ = pipeFds[1];
    if (spawned != 0) {
        pid_ = -1;
        throw std::runtime_error("cannot start " + argv[0]);
    }
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    while (!std::filesystem::exists(linkPath_)) {
        if (std::chrono::steady_clock::now() > deadline) {
            throw std::runtime_error("the simulator did not link " + linkPath_);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

SimulatorProcess::~SimulatorProcess() {
    Stop(SIGTERM);
    ::close(input_);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

void SimulatorProcess::Type(const std::string& line) {
    const std::string text = line + "\n";
    if (::write(input_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        throw std::runtime_error("cannot type to the simulator");
    }
}

int SimulatorProcess::Stop(int signal) {
    if (pid_ < 0) {
        return -1;
    }
    ::kill(pid_, signal);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
}

}  // namespace lumet::testing
