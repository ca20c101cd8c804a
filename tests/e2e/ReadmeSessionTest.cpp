// The README's lumetctl sessions, run as a reader pastes them: each block that starts with
// "$ lumetctl" runs against the simulator the text before it names, in one fresh folder, and
// every command must exit 0 and print exactly what the README shows under it, where a line
// "..." stands for any lines.
#include <gtest/gtest.h>

#include <QProcess>
#include <chrono>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <thread>

#include "support/SimulatorProcess.h"
#include "support/TemporaryFolder.h"

namespace lumet {
namespace {

using namespace std::chrono_literals;

struct Command {
    std::string line;      // as the README shows it, comment and all
    std::string expected;  // the lines under it, each ending in '\n'
};

struct Session {
    std::string simulatorLink;               // the path the README's simulator links
    std::vector<std::string> simulatorArgs;  // the rest of its command line
    std::vector<Command> commands;
};

std::vector<std::string> Words(const std::string& text) {
    std::istringstream stream(text);
    std::vector<std::string> words;
    for (std::string word; stream >> word;) {
        words.push_back(word);
    }
    return words;
}

// The simulator a session runs against: the last "`lumet-sim --link PATH ...`" before it.
std::optional<Session> SessionFor(const std::string& textBefore) {
    static const std::regex simulator("`lumet-sim --link (\\S+)([^`]*)`");
    std::optional<Session> session;
    for (auto match = std::sregex_iterator(textBefore.begin(), textBefore.end(), simulator);
         match != std::sregex_iterator(); ++match) {
        session = Session{(*match)[1], Words((*match)[2]), {}};
    }
    return session;
}

std::vector<Session> ReadmeSessions() {
    std::ifstream readme(LUMET_README_PATH);
    std::vector<Session> sessions;
    std::string textBefore;
    std::optional<Session> block;
    bool fenced = false;
    for (std::string line; std::getline(readme, line);) {
        if (line.starts_with("```")) {
            if (fenced && block) {
                sessions.push_back(*block);
            }
            fenced = !fenced;
            block.reset();
            continue;
        }
        if (!fenced) {
            textBefore += line + '\n';
        } else if (line.starts_with("$ lumetctl")) {
            if (!block) {
                block = SessionFor(textBefore);
                EXPECT_TRUE(block) << "no simulator named before: " << line;
            }
            if (block) {
                block->commands.push_back({line, ""});
            }
        } else if (block && !block->commands.empty()) {
            block->commands.back().expected += line + '\n';
        }
    }
    return sessions;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

bool Matches(const std::vector<std::string>& expected, std::size_t e,
             const std::vector<std::string>& actual, std::size_t a) {
    if (e == expected.size()) {
        return a == actual.size();
    }
    if (expected[e] == "...") {
        for (std::size_t skip = a; skip <= actual.size(); ++skip) {
            if (Matches(expected, e + 1, actual, skip)) {
                return true;
            }
        }
        return false;
    }
    return a < actual.size() && expected[e] == actual[a] && Matches(expected, e + 1, actual, a + 1);
}

bool Matches(const std::string& expected, const std::string& actual) {
    return Matches(Lines(expected), 0, Lines(actual), 0) &&
           expected.ends_with('\n') == actual.ends_with('\n');
}

// The command's words, the simulator's link put in for the README's path; a trailing
// "# type `X` into the simulator" says what to type while the command waits.
struct Invocation {
    QStringList arguments;
    std::string typed;
};

Invocation Invoke(const std::string& line, const Session& session, const std::string& link) {
    static const std::regex typeInto("#.*type `([^`]+)` into the simulator");
    Invocation invocation;
    std::smatch typed;
    if (std::regex_search(line, typed, typeInto)) {
        invocation.typed = typed[1];
    }
    const std::vector<std::string> words = Words(line.substr(0, line.find('#')));
    for (std::size_t i = 2; i < words.size(); ++i) {  // after "$ lumetctl"
        const std::string& word = words[i] == session.simulatorLink ? link : words[i];
        invocation.arguments << QString::fromStdString(word);
    }
    return invocation;
}

TEST(ReadmeSession, EveryCommandPrintsWhatTheReadmeShows) {
    const std::vector<Session> sessions = ReadmeSessions();
    ASSERT_FALSE(sessions.empty()) << "no lumetctl session in " << LUMET_README_PATH;
    for (const Session& session : sessions) {
        testing::SimulatorProcess simulator(session.simulatorArgs);
        testing::TemporaryFolder folder("readme-session");
        for (const Command& command : session.commands) {
            const Invocation invocation = Invoke(command.line, session, simulator.LinkPath());
            QProcess process;
            process.setWorkingDirectory(QString::fromStdString(folder.Path().string()));
            process.start(LUMETCTL_PATH, invocation.arguments);
            ASSERT_TRUE(process.waitForStarted()) << command.line;
            if (!invocation.typed.empty()) {
                std::this_thread::sleep_for(500ms);
                simulator.Type(invocation.typed);
            }
            ASSERT_TRUE(process.waitForFinished(30000)) << command.line;
            EXPECT_EQ(process.exitCode(), 0) << command.line << '\n'
                                             << process.readAllStandardError().toStdString();
            const std::string printed = process.readAllStandardOutput().toStdString();
            EXPECT_TRUE(Matches(command.expected, printed)) << command.line << "\nprinted:\n"
                                                            << printed << "README:\n"
                                                            << command.expected;
        }
    }
}

}  // namespace
}  // namespace lumet
