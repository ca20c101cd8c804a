#pragma once

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace lumet::testing {

// What a forked child gave back, and whether it ended with status 0.
struct ChildOutcome {
    bool succeeded = false;
    std::string text;
};

struct ChildOptions {
    const passwd* user = nullptr;       // drop to this user, in no group of its choosing
    bool captureStandardError = false;  // its standard error joins the text
    unsigned alarmSeconds = 10;         // a child stuck this long is ended
};

// Runs `body` in a forked child and collects what it returns (false: it failed), so that
// a test can measure as another user, or survive a call that hangs.
inline ChildOutcome RunInChild(const std::function<bool(std::string&)>& body,
                               const ChildOptions& options = {}) {
    int channel[2];
    if (::pipe(channel) != 0) {
        return {false, "no pipe"};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(options.alarmSeconds);
        ::close(channel[0]);
        if (options.captureStandardError) {
            ::dup2(channel[1], STDERR_FILENO);
        }
        if (options.user != nullptr &&
            (::setgroups(0, nullptr) != 0 || ::setgid(options.user->pw_gid) != 0 ||
             ::setuid(options.user->pw_uid) != 0)) {
            ::_exit(2);
        }
        std::string text;
        const bool succeeded = body(text);
        const bool written =
            ::write(channel[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::_exit(succeeded && written ? 0 : 1);
    }
    ::close(channel[1]);
    ChildOutcome outcome;
    char chunk[256];
    for (ssize_t n; (n = ::read(channel[0], chunk, sizeof chunk)) > 0;) {
        outcome.text.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    outcome.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return outcome;
}

}  // namespace lumet::testing
