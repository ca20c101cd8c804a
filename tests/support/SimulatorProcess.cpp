/*
 * Starts lumet-sim as a child process with posix_spawn inside a fresh mkdtemp folder, feeding its
 * standard input through a pipe and sending its standard output and error into files in that
 * folder. The constructor returns only once the simulator has created its link path. WaitForTrace
 * then polls the output file for new whole lines, keeping a byte offset so that each line is
 * examined once across calls. Stop signals and reaps the child. The destructor stops it with
 * SIGTERM if it is still running, fails the test on a non-zero exit or on sanitizer text in
 * standard error, then removes the folder.
 */
#include "support/SimulatorProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <thread>

// Passed to posix_spawn so the simulator inherits this process's environment.
extern char** environ;

namespace lumet::testing {

namespace {

// The simulator links its device within milliseconds; this only bounds a broken start.
constexpr auto kStartTimeout = std::chrono::seconds(10);

}  // namespace

SimulatorProcess::SimulatorProcess(const std::vector<std::string>& arguments) {
    // mkdtemp rewrites the trailing XXXXXX in place, so the template is held in a std::string
    // whose buffer data() makes writable.
    std::string folder = std::filesystem::temp_directory_path() / "lumet-e2e-XXXXXX";
    if (::mkdtemp(folder.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    folder_ = folder;
    linkPath_ = folder_ + "/com";

    // The simulator's own path is argv[0], and the caller's arguments follow the fixed --link and
    // --trace ones.
    std::vector<std::string> argv{LUMET_SIM_PATH, "--link", linkPath_, "--trace"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // posix_spawn wants non-const char*; these point into argv's strings, which stay unchanged
    // until the spawn is done, and the list must end with a null pointer.
    std::vector<char*> pointers;
    for (std::string& argument : argv) {
        pointers.push_back(argument.data());
    }
    pointers.push_back(nullptr);

    // The child reads the pipe as its standard input and the parent keeps the write end for Type;
    // the child closes its copy of the write end, so closing input_ gives it end-of-file.
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        throw std::runtime_error("pipe failed");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[0], STDIN_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    // The child opens these files itself before it runs, truncating them so the trace and the
    // errors hold only this run's output.
    const std::string output = folder_ + "/stdout";
    const std::string errors = folder_ + "/stderr";
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // posix_spawn returns an error number instead of setting errno; zero means the child started.
    const int spawned =
        ::posix_spawn(&pid_, pointers[0], &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[0]);
    // The parent closes its copy of the read end and keeps only the write end.
    input_ = pipeFds[1];
    if (spawned != 0) {
        // pid_ goes back to -1, the value Stop reads as no process.
        pid_ = -1;
        throw std::runtime_error("cannot start " + argv[0]);
    }
    // Polls every 10 ms, so kStartTimeout allows about 1000 checks before giving up.
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    while (!std::filesystem::exists(linkPath_)) {
        if (std::chrono::steady_clock::now() > deadline) {
            throw std::runtime_error("the simulator did not link " + linkPath_);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

SimulatorProcess::~SimulatorProcess() {
    if (pid_ >= 0) {
        const int status = Stop(SIGTERM);
        // A process ended by an unhandled SIGTERM is not WIFEXITED, so this passes only when the
        // simulator handles the signal and exits with 0.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            ADD_FAILURE() << "lumet-sim ended with status " << status << ":\n" << Errors();
        }
    }
    // Checked even when Stop already ended the process earlier in the test.
    const std::string errors = Errors();
    if (errors.find("Sanitizer") != std::string::npos ||
        errors.find("runtime error") != std::string::npos) {
        ADD_FAILURE() << "lumet-sim reported:\n" << errors;
    }
    ::close(input_);
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

// Rereads the whole file on each call; empty when it cannot be opened.
std::string SimulatorProcess::Errors() const {
    std::ifstream file(folder_ + "/stderr");
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

bool SimulatorProcess::WaitForTrace(const std::string& fragment,
                                    std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        // The whole file is read on every poll; traceRead_ is a byte offset into it, which stays
        // valid because the simulator only appends.
        std::ifstream file(folder_ + "/stdout");
        const std::string trace{std::istreambuf_iterator<char>(file),
                                std::istreambuf_iterator<char>()};
        // Whole lines only: the simulator may be halfway through one.
        for (std::size_t end; (end = trace.find('\n', traceRead_)) != std::string::npos;) {
            const bool found =
                std::string_view(trace).substr(traceRead_, end - traceRead_).find(fragment) !=
                std::string_view::npos;
            // The offset moves past every whole line examined, matching or not, so a later call
            // never sees a line an earlier call passed, and a match leaves it just after that
            // line.
            traceRead_ = end + 1;
            if (found) {
                return true;
            }
        }
        // The deadline is checked only after the current content has been scanned, so a line
        // already present is found even with a zero timeout.
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Each byte becomes a space and two upper-case hex digits, so {0xAB, 0x03} gives " AB 03" and an
// empty span gives ""; hex[4] fits the three characters and the terminator.
std::string TraceHex(std::span<const std::uint8_t> bytes) {
    std::string text;
    for (const std::uint8_t byte : bytes) {
        char hex[4];
        std::snprintf(hex, sizeof hex, " %02X", byte);
        text += hex;
    }
    return text;
}

void SimulatorProcess::Type(const std::string& line) {
    const std::string text = line + "\n";
    // A short write counts as a failure, as does a write error.
    if (::write(input_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        throw std::runtime_error("cannot type to the simulator");
    }
}

// waitpid blocks with no time limit, so the child must end on `signal` for this to return.
int SimulatorProcess::Stop(int signal) {
    if (pid_ < 0) {
        return -1;
    }
    ::kill(pid_, signal);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    // Cleared so that a second Stop returns -1 and the destructor neither signals nor waits again.
    pid_ = -1;
    return status;
}

}  // namespace lumet::testing
