/*
 * Runs lumetctl's commands end to end against simulated controllers, all in one process. The
 * fixture parses a command line and lets Commands prepare it. It then runs the command through a
 * LineSession and a ControllerClient over a fake serial library, whose responder hands each
 * written frame to a sim::ControllerLine. Tests choose the controllers with UseLine, may add a
 * SlowLine that delays replies or adds noise, or may name a command byte the controllers never
 * hear. Each test then checks the exit code, the text on the out and err streams and the frames
 * written. UseLine has to come before Run, because it installs the responder and clears the
 * recorded calls.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <fstream>
#include <sstream>

#include "Commands.h"
#include "sim/ControllerLine.h"
#include "support/FakeSerialLibrary.h"
#include "support/FileFaults.h"
#include "support/SlowLine.h"
#include "support/TemporaryFolder.h"

namespace lumet::ctl {
namespace {

using testing::FakeSerialLibrary;
using Frames = std::vector<std::vector<std::uint8_t>>;

// Copies a request frame's bytes into a vector, so it can be compared with the frames the fake
// serial library recorded as written.
std::vector<std::uint8_t> Bytes(const RequestFrame& frame) {
    return {frame.Bytes().begin(), frame.Bytes().end()};
}

// lumetctl's commands against the simulator's controllers, in process.
class LumetctlCommands : public ::testing::Test {
protected:
    // Replaces the simulated controllers and clears the recorded calls, so Writes() only sees
    // frames from later runs. The responder reads controllers and dropCommand when each frame
    // arrives, so a test that changes either one later needs no second call.
    void UseLine(sim::ControllerLine line) {
        controllers = std::move(line);
        serial.calls.clear();
        serial.responder = [this](std::span<const std::uint8_t> frame) {
            // The size check keeps frame[5] in bounds. A frame whose byte at index 5 equals
            // dropCommand gets an empty reply, as if the controllers never heard it.
            const bool dropped = dropCommand && frame.size() > 5 && frame[5] == *dropCommand;
            return dropped ? std::vector<std::uint8_t>{} : controllers.Receive(frame);
        };
    }
    // Each run starts with empty out and err, so every check sees only the latest command's
    // output. A command that Prepare stops returns before any session exists, which is why those
    // cases see no writes at all.
    ExitCode Run(const QString& line) {
        out.str("");
        err.str("");
        // The line is split on single spaces, so the words and paths in a test's command line must
        // not contain spaces.
        const Parsed parsed = ParseArguments(("lumetctl " + line).split(' '));
        EXPECT_TRUE(parsed.request) << parsed.error.toStdString();
        request = *parsed.request;
        Commands commands(request, console);
        if (const ExitCode prepared = commands.Prepare(); prepared != ExitCode::Ok) {
            return prepared;
        }
        // The session's wait never sleeps. It passes each requested wait to the SlowLine, if there
        // is one, so delayed replies arrive as simulated time moves on. It then returns the same
        // duration in microseconds.
        LineSession session(
            serial, 1,
            [this](std::chrono::milliseconds d) {
                if (slowLine) {
                    slowLine->Pass(d);
                }
                return std::chrono::microseconds(d);
            },
            request.strictTiming ? Timing::Fixed : Timing::ReplyDriven);
        ControllerClient client(session);
        return commands.Run(client, session, "Com1");
    }
    QJsonObject JsonOut() const {
        return QJsonDocument::fromJson(QByteArray::fromStdString(out.str())).object();
    }
    std::string FileIn(const char* name, const std::string& text) {
        const std::string path = (folder.Path() / name).string();
        std::ofstream(path) << text;
        return path;
    }

    // Starts as a six-channel line with no answering IDs, until a test calls UseLine.
    sim::ControllerLine controllers = sim::ControllerLine::SixChannel({});
    FakeSerialLibrary serial;
    std::optional<testing::SlowLine> slowLine;  // when replies come late or with noise
    std::optional<std::uint8_t> dropCommand;    // frames the controllers never hear
    Request request;
    std::ostringstream out;
    std::ostringstream err;
    Console console{out, err, {}};
    testing::TemporaryFolder folder{"lumetctl-test"};
};

// Two answering IDs give Ok in both text and JSON. A silent line gives NoAnswer, still prints an
// empty device_ids array, and says on err which IDs were probed.
TEST_F(LumetctlCommands, DetectListsTheAnsweringIdsAndNoneIsAFailure) {
    UseLine(sim::ControllerLine::SixChannel({0, 2}));
    EXPECT_EQ(Run("detect"), ExitCode::Ok);
    EXPECT_EQ(out.str(), "device IDs answering: 0 2\n");
    EXPECT_EQ(Run("--json detect"), ExitCode::Ok);
    EXPECT_EQ(JsonOut()["device_ids"].toArray(), (QJsonArray{0, 2}));

    UseLine(sim::ControllerLine::SixChannel({}));
    EXPECT_EQ(Run("--json detect"), ExitCode::NoAnswer);
    EXPECT_EQ(JsonOut()["device_ids"].toArray(), QJsonArray{});
    EXPECT_EQ(err.str(),
              "lumetctl: no controller answers on Com1 (device IDs 0 to 3); check the cable, the "
              "controllers' power and the port\n");
}

// An acknowledgement names no device ID: through a line that hands each reply
// over after its probe's wait, each would pass for the next ID's answer.
TEST_F(LumetctlCommands, BytesThatAnswerNoProbeFindNoControllerAndAreTold) {
    using namespace std::chrono_literals;
    const std::string late =
        "lumetctl: no controller answers on Com1 (device IDs 0 to 3); 12 bytes came that were "
        "no whole reply to a probe (a reply too late for its probe, noise, a device of another "
        "kind). Run it again with --trace FILE to see the bytes\n";
    struct Case {
        const char* arguments;
        std::chrono::milliseconds delay;
        std::size_t noisePerMillisecond;
        ExitCode exit;
        std::string out;
        std::string err;  // how it begins
    };
    // With a 950ms delay, each reply arrives after its probe's wait in both timing modes, so no ID
    // is listed and the stray bytes are reported. With noise and no delay, both IDs are still
    // found and the stray bytes are still reported.
    const Case cases[] = {
        {"detect", 950ms, 0, ExitCode::NoAnswer, "device IDs answering: none\n", late},
        {"--strict-timing detect", 950ms, 0, ExitCode::NoAnswer, "device IDs answering: none\n",
         late},
        {"detect", 0ms, 20, ExitCode::Ok, "device IDs answering: 0 2\n", "lumetctl: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        UseLine(sim::ControllerLine::SixChannel({0, 2}));
        slowLine.emplace(serial, controllers, c.delay, c.noisePerMillisecond);
        EXPECT_EQ(Run(c.arguments), c.exit);
        EXPECT_EQ(out.str(), c.out);
        // rfind with position 0 only matches at the start, so this checks that err begins with
        // c.err. The next check then requires the stray-byte note in every case.
        EXPECT_EQ(err.str().rfind(c.err, 0), 0u) << err.str();
        EXPECT_NE(err.str().find(" bytes came that were no whole reply to a probe"),
                  std::string::npos)
            << err.str();
    }
}

// Only this test sets console.progress. Probing reports one line for each device ID from 0 to 3,
// in order, through that callback, and none of it reaches out or err.
TEST_F(LumetctlCommands, ProgressIsToldOnlyToSomeoneWatching) {
    UseLine(sim::ControllerLine::SixChannel({1}));
    std::vector<std::string> told;
    console.progress = [&](const std::string& text) { told.push_back(text); };
    EXPECT_EQ(Run("detect"), ExitCode::Ok);
    EXPECT_EQ(told,
              (std::vector<std::string>{"probing device ID 0 ...", "probing device ID 1 ...",
                                        "probing device ID 2 ...", "probing device ID 3 ..."}));
    EXPECT_EQ(out.str(), "device IDs answering: 1\n");
    EXPECT_EQ(err.str(), "");
}

// Index 1 is the second channel, with the values the simulator holds for device 2. Device 3 does
// not answer, so show reports the port, the block it was reading and the device ID.
TEST_F(LumetctlCommands, ShowGivesEachChannelByName) {
    UseLine(sim::ControllerLine::SixChannel({2}));
    EXPECT_EQ(Run("--json show 2"), ExitCode::Ok);
    const QJsonArray channels = JsonOut()["channels"].toArray();
    ASSERT_EQ(channels.size(), 6);
    EXPECT_EQ(channels[1].toObject(), (QJsonObject{{"mode", "trigger"},
                                                   {"brightness", 80},
                                                   {"enable", 1},
                                                   {"on_delay", 11},
                                                   {"off_delay", 21}}));
    EXPECT_EQ(Run("show 3"), ExitCode::NoAnswer);
    EXPECT_NE(err.str().find("no answer on Com1 while reading the six-channel parameter block of "
                             "device ID 3"),
              std::string::npos);
}

// set reads the values back and prints the channel's row. After the brightness frame is dropped,
// the read-back still shows 99 from the first set, so the run returns NotTaken. It names only the
// brightness and not the off delay, which did take.
TEST_F(LumetctlCommands, ChangesAreReadBackAndWhatDidNotTakeIsNamed) {
    UseLine(sim::ControllerLine::SixChannel({2}));
    EXPECT_EQ(Run("set 2 3 --brightness 99 --mode trigger"), ExitCode::Ok);
    EXPECT_NE(out.str().find("3        trigger   99 "), std::string::npos) << out.str();
    EXPECT_EQ(Run("--json logo 2 off"), ExitCode::Ok);
    EXPECT_EQ(JsonOut()["logo"].toInt(), 0);

    // From here on, every Brightness frame gets no reply.
    dropCommand = static_cast<std::uint8_t>(protocol::Command::Brightness);
    EXPECT_EQ(Run("set 2 3 --brightness 7 --off-delay 1"), ExitCode::NotTaken);
    EXPECT_EQ(err.str(),
              "lumetctl: 1 value did not take: channel 3 brightness: 7 wanted, 99 read\n");
}

// assign-id first probes the ID it wants. ID 1 answers, so it refuses after that single probe and
// writes nothing else.
TEST_F(LumetctlCommands, AnIdAlreadyTakenIsNotAssignedAgain) {
    UseLine(sim::ControllerLine::SixChannel({0, 1}));
    EXPECT_EQ(Run("assign-id 1"), ExitCode::Refused);
    EXPECT_EQ(serial.Writes(), (Frames{Bytes(ProbeFrame(1))}));
}

TEST_F(LumetctlCommands, AFileIsCheckedBeforeAnythingIsSent) {
    UseLine(sim::ControllerLine::SixChannel({1, 2}));
    ASSERT_EQ(Run("save 1 " + QString::fromStdString((folder.Path() / "one.json").string())),
              ExitCode::Ok);
    std::stringstream saved;
    saved << std::ifstream(folder.Path() / "one.json").rdbuf();
    std::string newer = saved.str();
    // Raises format_version from 1 to 2. The 19 is the length of the replaced text,
    // "format_version": 1.
    newer.replace(newer.find("\"format_version\": 1"), 19, "\"format_version\": 2");
    // Saving device 0 of a product/step line gives table.json, a file of the other controller
    // kind, used by the last case.
    UseLine(sim::ControllerLine::ProductStep());
    ASSERT_EQ(Run("save 0 " + QString::fromStdString((folder.Path() / "table.json").string())),
              ExitCode::Ok);

    struct Case {
        std::string arguments;
        ExitCode exit;
        const char* error;
    };
    // A FIFO in place of a file; load has to name it as a FIFO and not read from it.
    ASSERT_TRUE(testing::MakeFifo(folder.Path() / "fifo"));
    std::string twice = saved.str();
    // Inserting a second "logo" key in front of the first gives a file with a duplicate key.
    twice.insert(twice.find("\"logo\""), "\"logo\": 0, ");
    const Case cases[] = {
        {"load 1 " + (folder.Path() / "missing.json").string(), ExitCode::BadArgument,
         "cannot read"},
        {"load 1 " + (folder.Path() / "fifo").string(), ExitCode::BadArgument, ": is a FIFO\n"},
        {"load 1 " + FileIn("newer.json", newer), ExitCode::Refused, "settings format 2"},
        {"load 1 " + FileIn("broken.json", "{"), ExitCode::BadArgument, "not a settings file"},
        {"load 1 " + FileIn("twice.json", twice), ExitCode::BadArgument,
         "key \"logo\" appears twice"},
        {"load 2 " + (folder.Path() / "table.json").string(), ExitCode::Refused,
         "a product/step controller answers on device ID 0 only"},
    };
    // Each case runs on the six-channel line and must fail before any frame is written. table.json
    // is refused for device 2 on the file alone, because its kind answers only on device ID 0.
    UseLine(sim::ControllerLine::SixChannel({1, 2}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        EXPECT_EQ(Run(QString::fromStdString(c.arguments)), c.exit);
        EXPECT_NE(err.str().find(c.error), std::string::npos) << err.str();
        EXPECT_TRUE(serial.Writes().empty());
    }
    // The other kind of controller is found out by reading it, and nothing else is sent.
    UseLine(sim::ControllerLine::ProductStep());
    EXPECT_EQ(Run("load 0 " + QString::fromStdString((folder.Path() / "one.json").string())),
              ExitCode::Refused);
    EXPECT_EQ(serial.Writes(), (Frames{Bytes(ParameterReadFrame(0))}));
}

// Writing into a folder that does not exist, or onto a FIFO, gives BadArgument with the system's
// reason and prints nothing on out.
TEST_F(LumetctlCommands, ASaveThatCannotBeWrittenIsABadArgument) {
    UseLine(sim::ControllerLine::SixChannel({1}));
    ASSERT_TRUE(testing::MakeFifo(folder.Path() / "fifo"));
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {(folder.Path() / "no-such-folder" / "one.json").string(), "No such file or directory"},
        {(folder.Path() / "fifo").string(), "is a FIFO"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Run("save 1 " + QString::fromStdString(c.path)), ExitCode::BadArgument);
        EXPECT_EQ(err.str(), "lumetctl: cannot write " + c.path + ": " + c.reason + "\n");
        EXPECT_EQ(out.str(), "");
    }
}

// Without root no filesystem can be mounted on the folder, so the test is skipped. Once the disk
// is filled the save fails with the system's no-space reason, and the earlier file must keep its
// content.
TEST_F(LumetctlCommands, ASaveOntoAFullDiskKeepsTheOldFile) {
    testing::SmallFilesystem disk(folder.Path());
    if (!disk.Mounted()) {
        GTEST_SKIP() << "no filesystem could be mounted here (it needs root)";
    }
    UseLine(sim::ControllerLine::SixChannel({1}));
    const std::string path = FileIn("one.json", "an earlier file\n");
    ASSERT_TRUE(disk.Fill());
    EXPECT_EQ(Run("save 1 " + QString::fromStdString(path)), ExitCode::BadArgument);
    EXPECT_EQ(err.str(), "lumetctl: cannot write " + path + ": No space left on device\n");
    EXPECT_EQ(out.str(), "");
    std::stringstream kept;
    kept << std::ifstream(path).rdbuf();
    EXPECT_EQ(kept.str(), "an earlier file\n");
}

// Frames are counted only from this point, so the count starts with the load's first frame. From
// the 10th frame on, writeResult is -1 and writes fail.
TEST_F(LumetctlCommands, ALineThatStopsTakingFramesMidLoadIsReportedAsSuch) {
    UseLine(sim::ControllerLine::SixChannel({1}));
    const std::string path = (folder.Path() / "one.json").string();
    ASSERT_EQ(Run("save 1 " + QString::fromStdString(path)), ExitCode::Ok);
    serial.responder = [this, frames = 0](std::span<const std::uint8_t> frame) mutable {
        if (++frames == 10) {
            serial.writeResult = -1;
        }
        return controllers.Receive(frame);
    };
    EXPECT_EQ(Run("load 1 " + QString::fromStdString(path)), ExitCode::LineLost);
    // The parameter read, then eight of the values.
    EXPECT_EQ(err.str(), "lumetctl: the line on Com1 stopped taking frames while loading " + path +
                             " into device ID 1; 8 of 32 values were sent; the controller may "
                             "hold a mix of old and new settings; check the adapter and the "
                             "cable\n");
}

}  // namespace
}  // namespace lumet::ctl
