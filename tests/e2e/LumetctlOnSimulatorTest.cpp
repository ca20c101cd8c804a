// lumetctl, the real program, against lumet-sim on pseudo-terminals.
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "support/FileText.h"
#include "support/SimulatorProcess.h"
#include "support/TemporaryFolder.h"

namespace lumet {
namespace {

using namespace std::chrono_literals;
using testing::SimulatorProcess;

struct Outcome {
    int exit = -1;
    std::string out;
    std::string err;
    // Parses standard output as one JSON object; output that is not a JSON object gives an empty
    // object, so a lookup in it fails the expectation instead of throwing.
    QJsonObject Json() const {
        return QJsonDocument::fromJson(QByteArray::fromStdString(out)).object();
    }
};

// Runs lumetctl on the simulator's port; `meanwhile` runs once it has had time to open it.
Outcome Lumetctl(const SimulatorProcess& simulator, QStringList arguments,
                 const std::function<void()>& meanwhile = {}) {
    // The simulator's link is put first as --port, so a --port among the given arguments comes
    // later on the command line; the 500 ms sleep is the time allowed before meanwhile runs.
    QProcess process;
    arguments.prepend(QString::fromStdString(simulator.LinkPath()));
    arguments.prepend("--port");
    process.start(LUMETCTL_PATH, arguments);
    EXPECT_TRUE(process.waitForStarted());
    if (meanwhile) {
        std::this_thread::sleep_for(500ms);
        meanwhile();
    }
    EXPECT_TRUE(process.waitForFinished(30000));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput().toStdString(),
            process.readAllStandardError().toStdString()};
}

QJsonObject Settings(const std::filesystem::path& path) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(testing::FileText(path))).object();
}

class LumetctlOnSimulator : public ::testing::Test {
protected:
    QString PathOf(const char* name) const {
        return QString::fromStdString((folder.Path() / name).string());
    }
    // Each test gets its own folder, and PathOf names files in it for save, load and trace.
    testing::TemporaryFolder folder{"lumetctl-e2e"};
};

TEST_F(LumetctlOnSimulator, DetectsShowsAndSetsAsAScriptWould) {
    SimulatorProcess line({"--ids", "0,2"});
    Outcome detect = Lumetctl(line, {"--json", "detect"});
    EXPECT_EQ(detect.exit, 0) << detect.err;
    EXPECT_EQ(detect.Json()["device_ids"].toArray(), (QJsonArray{0, 2}));

    const Outcome set = Lumetctl(line, {"set", "2", "3", "--brightness", "99", "--mode", "trigger",
                                        "--enable", "0", "--on-delay", "5", "--off-delay", "6"});
    EXPECT_EQ(set.exit, 0) << set.err;
    // The trace line is what the simulator logs on receiving a frame, so this checks that the set
    // went out on the line.
    EXPECT_TRUE(line.WaitForTrace("rx AB BA 05 11 02 31 02 63"));
    EXPECT_EQ(Lumetctl(line, {"logo", "2", "off"}).exit, 0);
    EXPECT_EQ(Lumetctl(line, {"fan", "2", "off"}).exit, 0);

    const Outcome show = Lumetctl(line, {"--json", "show", "2"});
    EXPECT_EQ(show.exit, 0) << show.err;
    EXPECT_EQ(show.Json()["logo"].toInt(), 0);
    EXPECT_EQ(show.Json()["fan"].toInt(), 0);
    const QJsonArray channels = show.Json()["channels"].toArray();
    // The device and channel given to set are 2 and 3, and the channel set is entry 2 of the
    // array, so channel numbers on the command line count from 1.
    ASSERT_EQ(channels.size(), 6);
    EXPECT_EQ(channels[2].toObject(), (QJsonObject{{"mode", "trigger"},
                                                   {"brightness", 99},
                                                   {"enable", 0},
                                                   {"on_delay", 5},
                                                   {"off_delay", 6}}));
    for (const QJsonValue channel : channels) {
        EXPECT_TRUE(channel["mode"] == "constant" || channel["mode"] == "trigger");
    }

    // Without --json the result is one plain line, compared here whole.
    const Outcome strict = Lumetctl(line, {"--strict-timing", "detect"});
    EXPECT_EQ(strict.exit, 0) << strict.err;
    EXPECT_EQ(strict.out, "device IDs answering: 0 2\n");
}

TEST_F(LumetctlOnSimulator, AssignsOnlyAFreeIdAndListensForStoredModes) {
    SimulatorProcess line({"--ids", "0,2"});
    const Outcome taken = Lumetctl(line, {"assign-id", "2"});
    // Exit 5 is the refusal: ID 2 already answers, so nothing may be assigned to it.
    EXPECT_EQ(taken.exit, 5);
    EXPECT_NE(taken.err.find("a controller already answers on device ID 2"), std::string::npos);
    EXPECT_EQ(Lumetctl(line, {"show", "0"}).exit, 0);  // the controller addressed last takes it
    const Outcome assigned = Lumetctl(line, {"--json", "assign-id", "3"});
    EXPECT_EQ(assigned.exit, 0) << assigned.err;
    // Controller 0, addressed last by the show before, now answers as 3, so the IDs answering are
    // 2 and 3.
    EXPECT_EQ(assigned.Json()["device_ids"].toArray(), (QJsonArray{2, 3}));

    // listen-stored waits up to 10 seconds; half a second after the start, eeprom 3 is typed into
    // the simulator, and the four modes it sends become the JSON modes list.
    const Outcome stored = Lumetctl(line, {"--json", "listen-stored", "--seconds", "10"},
                                    [&] { line.Type("eeprom 3"); });
    EXPECT_EQ(stored.exit, 0) << stored.err;
    EXPECT_EQ(stored.Json()["modes"].toArray(),
              (QJsonArray{"constant", "trigger", "constant", "trigger"}));
    // Nothing is typed this time, so the one-second listen ends with exit 4, the same status a
    // silent controller gives below.
    const Outcome silent = Lumetctl(line, {"listen-stored", "--seconds", "1"});
    EXPECT_EQ(silent.exit, 4);
}

TEST_F(LumetctlOnSimulator, SettingsSavedFromOneControllerLoadIntoAnother) {
    SimulatorProcess first({"--ids", "2"});
    // Two simulated controllers on separate links, answering on different IDs.
    SimulatorProcess replacement({"--ids", "1"});
    ASSERT_EQ(Lumetctl(first, {"set", "2", "1", "--brightness", "7", "--mode", "trigger"}).exit, 0);
    const Outcome saved = Lumetctl(first, {"save", "2", PathOf("first.json")});
    ASSERT_EQ(saved.exit, 0) << saved.err;
    const Outcome loaded = Lumetctl(replacement, {"load", "1", PathOf("first.json")});
    EXPECT_EQ(loaded.exit, 0) << loaded.err;
    ASSERT_EQ(Lumetctl(replacement, {"save", "1", PathOf("replacement.json")}).exit, 0);

    QJsonObject firstSettings = Settings(folder.Path() / "first.json");
    QJsonObject replacementSettings = Settings(folder.Path() / "replacement.json");
    // take removes device_id, the one field expected to differ, so the rest of both files must be
    // equal.
    EXPECT_EQ(firstSettings.take("device_id"), 2);
    EXPECT_EQ(replacementSettings.take("device_id"), 1);
    EXPECT_EQ(firstSettings, replacementSettings);
    EXPECT_EQ(firstSettings["controller"], "six-channel");

    // A file for the other kind is refused after one read, and nothing else goes out.
    SimulatorProcess table({"--kind", "product-step"});
    // Exit 5 again: the file is for a six-channel controller while this simulator is of the
    // product-step kind, and the message says nothing was sent.
    const Outcome refused = Lumetctl(table, {"load", "0", PathOf("first.json")});
    EXPECT_EQ(refused.exit, 5);
    EXPECT_NE(refused.err.find("is for a six-channel controller; nothing was sent"),
              std::string::npos);
}

TEST_F(LumetctlOnSimulator, TheProductStepTableTravelsToo) {
    SimulatorProcess first({"--kind", "product-step"});
    SimulatorProcess replacement({"--kind", "product-step"});
    // Channel 4, product F, step 6 on the command line become channel index 3 and step index 5 in
    // the JSON read back below.
    const Outcome step = Lumetctl(
        first, {"product-step", "set", "4", "F", "6", "--brightness", "100", "--time", "999"});
    EXPECT_EQ(step.exit, 0) << step.err;
    EXPECT_TRUE(first.WaitForTrace("rx AB BA 08 11 00 42 03 05 05 03 EA"));
    EXPECT_EQ(Lumetctl(first, {"product-step", "save-parameters"}).exit, 0);
    EXPECT_TRUE(first.WaitForTrace("rx AB BA 03 11 00 35"));

    ASSERT_EQ(Lumetctl(first, {"save", "0", PathOf("table.json")}).exit, 0);
    const Outcome loaded = Lumetctl(replacement, {"load", "0", PathOf("table.json")});
    EXPECT_EQ(loaded.exit, 0) << loaded.err;
    const Outcome shown = Lumetctl(replacement, {"--json", "product-step", "show"});
    EXPECT_EQ(shown.exit, 0) << shown.err;
    // The shown table equals the file saved from the first controller, so show and save print the
    // same JSON.
    EXPECT_EQ(shown.Json(), Settings(folder.Path() / "table.json"));
    const QJsonObject productF = shown.Json()["channels"][3]["products"]["F"].toObject();
    EXPECT_EQ(productF["time"][5].toInt(), 999);
    EXPECT_EQ(productF["brightness"][5].toInt(), 100);
}

TEST_F(LumetctlOnSimulator, FailuresEndWithTheirOwnStatusAndOneLine) {
    SimulatorProcess line({"--ids", "0"});
    // The second --port, pointing at a missing path, comes after the simulator's and is the one
    // that counts: exit 3 with a single line on standard error.
    const Outcome noPort = Lumetctl(line, {"--port", PathOf("absent"), "detect"});
    EXPECT_EQ(noPort.exit, 3);
    EXPECT_EQ(std::count(noPort.err.begin(), noPort.err.end(), '\n'), 1) << noPort.err;

    // No controller answers on ID 3, which ends in exit 4.
    const Outcome silent = Lumetctl(line, {"show", "3"});
    EXPECT_EQ(silent.exit, 4);

    // The simulator is killed partway into the listen; the low seven bits of the status it returns
    // hold the signal that ended it, here SIGKILL, and lumetctl must end with exit 6.
    const Outcome lost = Lumetctl(line, {"listen-stored", "--seconds", "20"},
                                  [&] { EXPECT_EQ(line.Stop(SIGKILL) & 0x7F, SIGKILL); });
    EXPECT_EQ(lost.exit, 6);
    EXPECT_NE(lost.err.find("went away while listening for stored work modes"), std::string::npos)
        << lost.err;
}

TEST_F(LumetctlOnSimulator, AComNumberIsMappedAsTheWindowMapsIt) {
    SimulatorProcess line({"--ids", "1"});
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LUMET_COM5 points at the simulator's link, and --port 5 must reach it through that variable.
    environment.insert("LUMET_COM5", QString::fromStdString(line.LinkPath()));
    process.setProcessEnvironment(environment);
    process.start(LUMETCTL_PATH, {"--port", "5", "show", "1"});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    // rfind with position 0 finds the text only at the very start, so this checks that the output
    // begins with it.
    EXPECT_EQ(process.readAllStandardOutput().toStdString().rfind("device ID 1, six-channel", 0),
              0u);
}

// Progress is for a person at a terminal; a script reading standard error gets only failures.
TEST_F(LumetctlOnSimulator, ProgressGoesToATerminalOnly) {
    SimulatorProcess line({"--ids", "0,1,2,3"});
    int terminal = -1;
    // forkpty gives the child a pseudo-terminal as its standard streams, so lumetctl sees a person
    // at a terminal.
    const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
    ASSERT_GE(child, 0);
    // In the child: _exit runs only if execl fails, and leaves the child without running the
    // parent's test code or exit handlers.
    if (child == 0) {
        ::execl(LUMETCTL_PATH, "lumetctl", "--port", line.LinkPath().c_str(), "detect", nullptr);
        ::_exit(127);
    }
    std::string seen;
    char chunk[256];
    // Reads until the child's side closes: on Linux a read from the master then fails or returns
    // 0, ending the loop with all output collected.
    for (ssize_t n; (n = ::read(terminal, chunk, sizeof chunk)) > 0;) {
        seen.append(chunk, static_cast<std::size_t>(n));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(terminal);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << seen;
    EXPECT_NE(seen.find("probing device ID 3 ..."), std::string::npos) << seen;
    EXPECT_NE(seen.find("device IDs answering: 0 1 2 3"), std::string::npos) << seen;

    // The same detection through pipes prints no progress, so standard error stays empty.
    EXPECT_EQ(Lumetctl(line, {"detect"}).err, "");
}

TEST_F(LumetctlOnSimulator, TheTraceHoldsEveryFrameBothWays) {
    SimulatorProcess line({"--ids", "0"});
    ASSERT_EQ(Lumetctl(line, {"--trace", PathOf("line.log"), "show", "0"}).exit, 0);
    const std::string trace = testing::FileText(folder.Path() / "line.log");
    // The sent frame is matched up to its newline, so it must be the whole line; the reply must
    // come after it in the file.
    const auto sent = trace.find(" tx AB BA 03 11 00 FD\n");
    const auto received = trace.find(" rx CD DC 27 51 01 01");
    EXPECT_NE(sent, std::string::npos) << trace;
    EXPECT_NE(received, std::string::npos) << trace;
    EXPECT_LT(sent, received);
}

// A trace the disk does not take is said once; the command's own outcome stands.
TEST_F(LumetctlOnSimulator, ATraceThatCannotBeWrittenIsSaidOnce) {
    SimulatorProcess line({"--ids", "0"});
    // Writes to /dev/full fail with no space left, yet show still succeeds and prints its result,
    // and the trace failure is said in exactly one line.
    const Outcome shown = Lumetctl(line, {"--trace", "/dev/full", "show", "0"});
    EXPECT_EQ(shown.exit, 0);
    EXPECT_EQ(shown.out.rfind("device ID 0, six-channel", 0), 0u) << shown.out;
    EXPECT_EQ(shown.err,
              "lumetctl: cannot write the trace to /dev/full: No space left on device; the "
              "trace ends there\n");

    const Outcome unopened =
        Lumetctl(line, {"--trace", PathOf("no-such-folder/line.log"), "show", "0"});
    // A trace file that cannot be opened at all ends in exit 2, and its message lacks the "trace
    // ends there" part.
    EXPECT_EQ(unopened.exit, 2);
    EXPECT_EQ(unopened.err, "lumetctl: cannot write the trace to " +
                                PathOf("no-such-folder/line.log").toStdString() +
                                ": No such file or directory\n");
}

// A FIFO nobody reads would hold the command before its first frame, and the port's own
// device would put the trace on the line as noise: both are refused before anything is sent.
TEST_F(LumetctlOnSimulator, ATraceIsRefusedWhereItWouldHangOrGoOnTheLine) {
    SimulatorProcess line({"--ids", "0"});
    ASSERT_EQ(::mkfifo(PathOf("fifo").toStdString().c_str(), 0600), 0);
    const struct {
        QString trace;
        std::string said;
    } cases[] = {
        {PathOf("fifo"), "lumetctl: cannot write the trace to " + PathOf("fifo").toStdString() +
                             ": No such device or address\n"},
        {QString::fromStdString(line.LinkPath()),
         "lumetctl: the trace cannot go to the port itself (" + line.LinkPath() + ")\n"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = Lumetctl(line, {"--trace", c.trace, "detect"});
        EXPECT_EQ(outcome.exit, 2);
        EXPECT_EQ(outcome.err, c.said);
    }
    // After both refusals, no frame from lumetctl may reach the simulator within half a second.
    EXPECT_FALSE(line.WaitForTrace("rx AB BA", 500ms)) << "a probe went out";
}

// What a command prints is its result: output that cannot be written is no success.
TEST_F(LumetctlOnSimulator, OutputThatCannotBeWrittenIsNoSuccess) {
    SimulatorProcess line({"--ids", "0"});
    QProcess process;
    // Standard output goes to /dev/full, so printing the JSON fails after the show itself has been
    // done; that still ends in exit 2.
    process.setStandardOutputFile("/dev/full");
    process.start(LUMETCTL_PATH,
                  {"--port", QString::fromStdString(line.LinkPath()), "--json", "show", "0"});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 2);
    EXPECT_EQ(process.readAllStandardError().toStdString(),
              "lumetctl: cannot write standard output: No space left on device; the command "
              "itself was carried out\n");
}

}  // namespace
}  // namespace lumet
