/*
 * Tests TrafficTrace, which wraps the serial library, passes every call through and turns each
 * write or non-empty read into a text line. A line holds the local time from an injected clock, a
 * direction word and the bytes in hex. Lines go to listeners registered with Listen and removed
 * with Unlisten by the returned id. TraceFile is one such listener: it appends lines to a file
 * while it exists, and reports a failed open or write through its failure callback.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "link/Frames.h"
#include "link/TraceFile.h"
#include "link/TrafficTrace.h"
#include "support/FakeSerialLibrary.h"
#include "support/TemporaryFolder.h"

namespace lumet {
namespace {

using namespace std::chrono_literals;

// 12:34:56.789 local time on an arbitrary day.
std::chrono::system_clock::time_point At(std::chrono::milliseconds sinceMidnight) {
    // With the time fields at zero and tm_isdst = -1, mktime picks the local offset itself. The
    // result is local midnight, and sinceMidnight then gives the clock reading that the lines
    // show.
    std::tm local{};
    local.tm_year = 126;
    local.tm_mon = 11;
    local.tm_mday = 15;
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&local)) + sinceMidnight;
}

class TrafficTraceTest : public ::testing::Test {
protected:
    testing::FakeSerialLibrary serial;
    std::chrono::system_clock::time_point now = At(12h + 34min + 56s + 789ms);
    // The clock returns the fixture's now, so a test moves time by adding to now.
    TrafficTrace trace{serial, [this] { return now; }};
    std::vector<std::string> lines;
};

TEST_F(TrafficTraceTest, WritesAndReadsBecomeLinesWithDirectionAndTime) {
    trace.Listen([this](const std::string& line) { lines.push_back(line); });
    const RequestFrame probe = ProbeFrame(2);
    trace.Write(1, probe.Bytes().data(), static_cast<std::int32_t>(probe.Size()));
    // The fake hands out one queued entry per read call. An empty entry is a read that returns
    // nothing.
    serial.received = {{0xCD, 0xDC, 0x03, 'R', 'o', 'k'}};
    std::uint8_t buffer[10];
    now += 300ms;
    EXPECT_EQ(trace.Read(1, buffer, 10), 6);
    serial.received = {{}};
    trace.Read(1, buffer, 10);
    // With the fake's write result set to 3, the trace marks the line tx-failed but still shows
    // the bytes.
    serial.writeResult = 3;
    now += 1ms;
    trace.Write(1, probe.Bytes().data(), static_cast<std::int32_t>(probe.Size()));
    EXPECT_EQ(lines, (std::vector<std::string>{"12:34:56.789 tx AB BA 03 10 FC 02",
                                               "12:34:57.089 rx CD DC 03 52 6F 6B",
                                               "12:34:57.090 tx-failed AB BA 03 10 FC 02"}))
        << "a read that brought nothing is no line";
}

TEST_F(TrafficTraceTest, PassesEverythingOnAndListenersComeAndGo) {
    const int first =
        trace.Listen([this](const std::string& line) { lines.push_back("1 " + line); });
    trace.Listen([this](const std::string& line) { lines.push_back("2 " + line); });
    const std::uint8_t frame[] = {0xAB};
    trace.Write(4, frame, 1);
    // Once the first listener leaves, the second write reaches only listener 2, which makes three
    // lines in all.
    trace.Unlisten(first);
    trace.Write(4, frame, 1);
    EXPECT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines.back(), "2 12:34:56.789 tx AB");
    // Open, Flush and Close pass through with their results and add no lines. calls records every
    // operation in order.
    EXPECT_EQ(trace.Open(4), 0);
    EXPECT_EQ(trace.Flush(4, 2), 0);
    EXPECT_EQ(trace.Close(4), 0);
    using Op = testing::FakeSerialLibrary::Op;
    std::vector<Op> ops;
    for (const auto& call : serial.calls) {
        ops.push_back(call.op);
    }
    EXPECT_EQ(ops, (std::vector<Op>{Op::Write, Op::Write, Op::Open, Op::Flush, Op::Close}));
}

TEST_F(TrafficTraceTest, ATraceFileAppendsWhileItLivesAndSaysWhenItCannotWrite) {
    testing::TemporaryFolder folder("trace-file");
    const std::filesystem::path path = folder.Path() / "line.log";
    // The file already holds a line, which shows that TraceFile appends rather than truncates.
    std::ofstream(path) << "an earlier session\n";
    const std::uint8_t bytes[] = {0xAB, 0xBA};
    {
        TraceFile file(trace, path.string());
        ASSERT_TRUE(file.IsOpen());
        trace.Write(1, bytes, 2);
    }
    trace.Write(1, bytes, 2);  // after the file has gone: not written
    std::stringstream written;
    written << std::ifstream(path).rdbuf();
    EXPECT_EQ(written.str(), "an earlier session\n12:34:56.789 tx AB BA\n");

    TraceFile unwritable(trace, (folder.Path() / "no-such-folder" / "line.log").string());
    EXPECT_FALSE(unwritable.IsOpen());
    std::vector<std::string> told;
    // The callback is set after the open has already failed. The reason reaches it at the next
    // traced write.
    unwritable.OnFailure([&](const std::string& reason) { told.push_back(reason); });
    trace.Write(1, bytes, 2);
    EXPECT_EQ(told, std::vector<std::string>{"No such file or directory"});
}

// A disk that takes no more lines is told once, and the trace goes on for its other listeners.
TEST_F(TrafficTraceTest, ATraceFileThatCannotBeWrittenSaysSoOnce) {
    trace.Listen([this](const std::string& line) { lines.push_back(line); });
    // /dev/full opens, but each write to it fails with no space left.
    TraceFile full(trace, "/dev/full");
    ASSERT_TRUE(full.IsOpen());
    std::vector<std::string> told;
    full.OnFailure([&](const std::string& reason) { told.push_back(reason); });
    const std::uint8_t bytes[] = {0xAB, 0xBA};
    trace.Write(1, bytes, 2);
    trace.Write(1, bytes, 2);
    EXPECT_EQ(told, std::vector<std::string>{"No space left on device"});
    EXPECT_EQ(full.Failure(), "No space left on device");
    EXPECT_FALSE(full.IsOpen());
    // The fixture's own listener still got both lines after the file stopped.
    EXPECT_EQ(lines.size(), 2u);
}

}  // namespace
}  // namespace lumet
