/*
 * Tests LineSession::Await and Send on FakeSerialLibrary with a sleeper that only counts. A
 * ReplyWait gives an interval, a number of intervals and the size of each read: kProbeWait's
 * silence costs 300 ms × 3 = 900 ms, and its reads ask for 10 bytes. Reply-driven timing returns
 * as soon as a whole reply of the wanted kind is in, while fixed timing sleeps a full interval
 * before each read and flushes after it. Failure() and BytesHeard() report why a wait ended and
 * how much arrived, and onSleep lets a test act between sleeps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

#include "link/LineSession.h"
#include "link/Reply.h"
#include "support/FakeSerialLibrary.h"

namespace lumet {
namespace {

using namespace std::chrono_literals;
using testing::FakeSerialLibrary;
using Op = FakeSerialLibrary::Op;
using ByteList = std::vector<std::uint8_t>;

constexpr ReplyWait kProbeWait{300ms, 3, 10};
// Two leading bytes, a count of 3, then the three payload bytes that Await hands back.
const ByteList kAcknowledgement{0xCD, 0xDC, 3, 'R', 'o', 'k'};

class LineSessionTest : public ::testing::Test {
protected:
    // Each test builds its own session on port 1 over the fixture's fake, with the chosen timing.
    LineSession Session(Timing timing) {
        return LineSession(
            serial, 1, [this](std::chrono::milliseconds d) { return Sleep(d); }, timing);
    }
    // Adds the time and then calls onSleep with the running count; the full duration is returned
    // as slept.
    std::chrono::microseconds Sleep(std::chrono::milliseconds duration) {
        slept += duration;
        ++sleeps;
        if (onSleep) {
            onSleep(sleeps);
        }
        return duration;
    }
    int Count(Op op) const {
        return static_cast<int>(std::count_if(serial.calls.begin(), serial.calls.end(),
                                              [op](const auto& call) { return call.op == op; }));
    }

    FakeSerialLibrary serial;
    std::chrono::milliseconds slept{0};
    int sleeps = 0;
    std::function<void(int)> onSleep;
};

TEST_F(LineSessionTest, ReplyDrivenWaitEndsWhenTheWholeReplyIsThere) {
    LineSession line = Session(Timing::ReplyDriven);
    // The reply arrives in pieces over four reads, the first empty and the last with a stray byte
    // after the reply.
    serial.received = {{}, {0xCD, 0xDC}, {3, 'R'}, {'o', 'k', 0xCD}};
    const auto payload = line.Await(kProbeWait, IsAcknowledgement);
    ASSERT_TRUE(payload);
    EXPECT_EQ(*payload, (ByteList{'R', 'o', 'k'}));
    // The three reads before the whole reply cost 6 ms between them, far less than one 300 ms
    // interval.
    EXPECT_EQ(slept, 6ms);
    // What is left over (a stray CD) goes with one flush at the end.
    EXPECT_EQ(Count(Op::Flush), 1);
    EXPECT_EQ(serial.calls.back().op, Op::Flush);
}

TEST_F(LineSessionTest, ReplyDrivenWaitSkipsRepliesOfAnotherKind) {
    LineSession line = Session(Timing::ReplyDriven);
    // A two-byte reply of another kind comes first in the same read; it is passed over, and the
    // acknowledgement after it is taken without any sleep.
    serial.received = {{0xCD, 0xDC, 2, 'P', 1, 0xCD, 0xDC, 3, 'R', 'o', 'k'}};
    EXPECT_TRUE(line.Await({300ms, 3, 100}, IsAcknowledgement));
    EXPECT_EQ(slept, 0ms);
}

TEST_F(LineSessionTest, SilenceCostsTheWholeWaitInEitherTiming) {
    for (const Timing timing : {Timing::ReplyDriven, Timing::Fixed}) {
        SCOPED_TRACE(timing == Timing::Fixed ? "fixed" : "reply-driven");
        slept = 0ms;
        LineSession line = Session(timing);
        EXPECT_FALSE(line.Await(kProbeWait, IsAcknowledgement));
        EXPECT_EQ(line.Failure(), LineFailure::NoAnswer);
        EXPECT_EQ(line.BytesHeard(), 0u);
        EXPECT_EQ(slept, 900ms);
    }
}

TEST_F(LineSessionTest, AReplyCutShortIsNoAnswerButIsHeard) {
    LineSession line = Session(Timing::ReplyDriven);
    // The count says 39 bytes follow but only four do, so no whole block arrives. All seven bytes
    // still count as heard, and the wait takes its single 100 ms interval.
    serial.received = {{0xCD, 0xDC, 39, 'Q', 1, 1, 20}};
    EXPECT_FALSE(line.Await({100ms, 1, 64}, IsParameterBlock));
    EXPECT_EQ(line.Failure(), LineFailure::NoAnswer);
    EXPECT_EQ(line.BytesHeard(), 7u);
    EXPECT_EQ(slept, 100ms);
}

TEST_F(LineSessionTest, NoiseThatFillsTheBufferDoesNotHideALaterReply) {
    LineSession line = Session(Timing::ReplyDriven);
    // Twenty-five noise bytes exceed the 10-byte read, and the reply then comes split across two
    // reads; it must still be found.
    serial.received = {ByteList(25, 0x55), ByteList{0xCD}, ByteList{0xDC, 3, 'R', 'o', 'k'}};
    EXPECT_TRUE(line.Await(kProbeWait, IsAcknowledgement));
}

TEST_F(LineSessionTest, FixedWaitSleepsEachIntervalThenReadsAndFlushesAsTheWindowDoes) {
    LineSession line = Session(Timing::Fixed);
    // Empty first read, acknowledgement on the second: two intervals, 600 ms, each a read of 10
    // bytes followed by a flush.
    serial.received = {{}, kAcknowledgement};
    EXPECT_TRUE(line.Await(kProbeWait, IsAcknowledgement));
    EXPECT_EQ(slept, 600ms);
    EXPECT_EQ(serial.calls,
              (std::vector<FakeSerialLibrary::Call>{
                  {Op::Read, 1, 10}, {Op::Flush, 1, 2}, {Op::Read, 1, 10}, {Op::Flush, 1, 2}}));
}

TEST_F(LineSessionTest, ALostLineEndsTheWaitAndRefusesFurtherFrames) {
    for (const Timing timing : {Timing::ReplyDriven, Timing::Fixed}) {
        SCOPED_TRACE(timing == Timing::Fixed ? "fixed" : "reply-driven");
        // Cleared on each pass so the write count below sees only this timing's calls.
        serial.calls.clear();
        sleeps = 0;
        LineSession line = Session(timing);
        // Marks the line lost during the second sleep, so the wait must stop there instead of
        // running its third interval.
        onSleep = [&line](int count) {
            if (count == 2) {
                line.MarkLost();
            }
        };
        EXPECT_FALSE(line.Await(kProbeWait, IsAcknowledgement));
        EXPECT_EQ(line.Failure(), LineFailure::LineLost);
        EXPECT_EQ(sleeps, 2);
        EXPECT_FALSE(line.Send(ProbeFrame(0)));
        EXPECT_EQ(line.Failure(), LineFailure::LineLost);
        EXPECT_EQ(Count(Op::Write), 0);
    }
}

TEST_F(LineSessionTest, AFailedReadOrWriteIsReportedAsSuch) {
    LineSession line = Session(Timing::ReplyDriven);
    // A write that takes 3 of the probe frame's 6 bytes counts as failed.
    serial.writeResult = 3;
    EXPECT_FALSE(line.Send(ProbeFrame(0)));
    EXPECT_EQ(line.Failure(), LineFailure::WriteFailed);

    // A read returning -1 is reported as a lost line, not as silence.
    serial.readResult = -1;
    EXPECT_FALSE(line.Await(kProbeWait, IsAcknowledgement));
    EXPECT_EQ(line.Failure(), LineFailure::LineLost);
}

}  // namespace
}  // namespace lumet
