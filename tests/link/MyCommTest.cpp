/*
 * Tests CMyComm, a port object over FakeSerialLibrary that opens and configures a port, sends
 * single command frames and reads replies, reporting refusals through PortRefusals. While closed,
 * m_nPort holds 0xFFFF and m_bOpen holds 0. OpenPort sets both on success, and ClosePort and the
 * destructor undo them only for an open port. Each Send method writes one frame and returns 1 on
 * success or 0 otherwise; on a closed port it reports PortClosed without touching the line. The
 * SendCase table is shared by the open-port and closed-port tests.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "link/MyComm.h"
#include "link/Reply.h"
#include "support/FakeSerialLibrary.h"

namespace lumet {
namespace {

using testing::FakeSerialLibrary;
using Op = FakeSerialLibrary::Op;
using ByteList = std::vector<std::uint8_t>;

// The refusals in the order they were reported.
class RecordingRefusals final : public PortRefusals {
public:
    // Records each refusal as text so a test can compare the whole sequence at once.
    void OpenFailed(std::int32_t port, const std::string& reason) override {
        reports.push_back("open " + std::to_string(port) + ": " + reason);
    }
    void PortClosed() override { reports.push_back("closed"); }

    std::vector<std::string> reports;
};

class MyCommTest : public ::testing::Test {
protected:
    FakeSerialLibrary serial;
    RecordingRefusals refusals;
    // Held in an optional so a test can destroy the object with reset() and watch what the
    // destructor calls.
    std::optional<CMyComm> comm{std::in_place, serial, refusals};
};

TEST_F(MyCommTest, StartsClosedWithoutTouchingTheLine) {
    // 0xFFFF is the port number a closed object holds.
    EXPECT_EQ(comm->m_nPort, 0xFFFF);
    EXPECT_EQ(comm->m_bOpen, 0);
    EXPECT_TRUE(serial.calls.empty());
}

TEST_F(MyCommTest, OpenConfiguresTheLineAndRecordsThePort) {
    // A successful open makes exactly an Open and a Configure on the same port.
    EXPECT_EQ(comm->OpenPort(0), 1);
    EXPECT_EQ(serial.calls,
              (std::vector<FakeSerialLibrary::Call>{{Op::Open, 0}, {Op::Configure, 0, 13, 3}}));
    EXPECT_EQ(comm->m_nPort, 0);
    EXPECT_EQ(comm->m_bOpen, 1);
    EXPECT_TRUE(comm->IsOpen());
    EXPECT_TRUE(refusals.reports.empty());
}

TEST_F(MyCommTest, FailedOpenIsReportedAndLeavesThePortClosed) {
    struct Case {
        std::int32_t port;
        const char* report;
    };
    // A negative port number is passed to the library unchanged and reported the same way.
    for (const Case c : {Case{3, "open 3: no such device"}, Case{-1, "open -1: no such device"}}) {
        SCOPED_TRACE(c.port);
        serial.calls.clear();
        refusals.reports.clear();
        // An open result of 2 is a failure; lastError supplies the reason text carried by the
        // report.
        serial.openResult = 2;
        serial.lastError = "no such device";
        EXPECT_EQ(comm->OpenPort(c.port), 0);
        EXPECT_EQ(serial.calls, (std::vector<FakeSerialLibrary::Call>{{Op::Open, c.port}}));
        EXPECT_EQ(refusals.reports, std::vector<std::string>{c.report});
        EXPECT_FALSE(comm->IsOpen());
        EXPECT_EQ(comm->m_nPort, 0xFFFF);
        EXPECT_EQ(comm->m_bOpen, 0);
    }
    // Open result 0 is success, so the same object still opens after the failures.
    serial.openResult = 0;
    EXPECT_EQ(comm->OpenPort(3), 1) << "a later open can succeed";
    EXPECT_EQ(comm->m_nPort, 3);
}

TEST_F(MyCommTest, CloseClosesOnlyAnOpenPort) {
    // Closing a never-opened object makes no library call.
    comm->ClosePort();
    EXPECT_TRUE(serial.calls.empty());

    comm->OpenPort(4);
    serial.calls.clear();
    comm->ClosePort();
    EXPECT_EQ(serial.calls, (std::vector<FakeSerialLibrary::Call>{{Op::Close, 4}}));
    EXPECT_EQ(comm->m_nPort, 0xFFFF);
    EXPECT_EQ(comm->m_bOpen, 0);
    EXPECT_FALSE(comm->IsOpen());
}

TEST_F(MyCommTest, DestroyingAnOpenPortObjectClosesItOnce) {
    comm->OpenPort(5);
    serial.calls.clear();
    // Destroying an open object closes its port exactly once.
    comm.reset();
    EXPECT_EQ(serial.calls, (std::vector<FakeSerialLibrary::Call>{{Op::Close, 5}}));
}

TEST_F(MyCommTest, DestroyingAClosedPortObjectCallsNothing) {
    comm->OpenPort(5);
    comm->ClosePort();
    serial.calls.clear();
    comm.reset();
    EXPECT_TRUE(serial.calls.empty());
}

struct SendCase {
    const char* name;
    std::function<int(CMyComm&)> send;
    ByteList frame;
};

// Each case pairs a Send call with the only frame it may write. Arguments wider than a byte keep
// their low byte: 0xFFFF gives 0xFF, 300 gives 0x2C, and -56 as the 16-bit 65480 gives 0xC8, which
// is 200. Step brightness is cut to a byte before the base-255 split, so 255 becomes 0x01, 0x00,
// while 356 becomes 100 and then 0x00, 0x64.
const SendCase kSendCases[] = {
    {"work mode",
     [](CMyComm& c) { return c.SendWorkMode(0, 0, 1); },
     {0xAB, 0xBA, 0x05, 0x11, 0x00, 0x32, 0x00, 0x01}},
    {"work mode without selection",
     [](CMyComm& c) { return c.SendWorkMode(1, 2, 0xFFFF); },
     {0xAB, 0xBA, 0x05, 0x11, 0x01, 0x32, 0x02, 0xFF}},
    {"fan", [](CMyComm& c) { return c.SendFan(2, 1); }, {0xAB, 0xBA, 0x04, 0x11, 0x02, 0x38, 0x01}},
    {"brightness to device 5",
     [](CMyComm& c) { return c.SendBrightness(5, 3, 255); },
     {0xAB, 0xBA, 0x05, 0x11, 0x05, 0x31, 0x03, 0xFF}},
    {"on-delay 300 keeps its low byte",
     [](CMyComm& c) { return c.SendOnDelay(0, 1, 300); },
     {0xAB, 0xBA, 0x05, 0x11, 0x00, 0x33, 0x01, 0x2C}},
    {"off-delay of -56 goes out as 200",
     [](CMyComm& c) { return c.SendOffDelay(3, 5, static_cast<std::uint16_t>(-56)); },
     {0xAB, 0xBA, 0x05, 0x11, 0x03, 0x34, 0x05, 0xC8}},
    {"channel enable",
     [](CMyComm& c) { return c.SendChannelEnable(2, 4, 1); },
     {0xAB, 0xBA, 0x05, 0x11, 0x02, 0x36, 0x04, 0x01}},
    {"step time",
     [](CMyComm& c) { return c.SendStepTime(1, 2, 3, 999); },
     {0xAB, 0xBA, 0x08, 0x11, 0x00, 0x42, 0x01, 0x02, 0x03, 0x03, 0xEA}},
    {"step brightness 100",
     [](CMyComm& c) { return c.SendStepBrightness(0, 0, 0, 100); },
     {0xAB, 0xBA, 0x08, 0x11, 0x00, 0x41, 0x00, 0x00, 0x00, 0x00, 0x64}},
    {"step brightness 255",
     [](CMyComm& c) { return c.SendStepBrightness(3, 5, 5, 255); },
     {0xAB, 0xBA, 0x08, 0x11, 0x00, 0x41, 0x03, 0x05, 0x05, 0x01, 0x00}},
    {"step brightness is cut to a byte before the split",
     [](CMyComm& c) { return c.SendStepBrightness(0, 1, 2, 256 + 100); },
     {0xAB, 0xBA, 0x08, 0x11, 0x00, 0x41, 0x00, 0x01, 0x02, 0x00, 0x64}},
};

TEST_F(MyCommTest, SendOperationsWriteExactlyTheirFrame) {
    comm->OpenPort(6);
    for (const SendCase& c : kSendCases) {
        SCOPED_TRACE(c.name);
        serial.calls.clear();
        // A send returns 1 once the write took the whole frame.
        EXPECT_EQ(c.send(*comm), 1);
        ASSERT_EQ(serial.calls.size(), 1u) << "one write, no read";
        const FakeSerialLibrary::Call& write = serial.calls[0];
        EXPECT_EQ(write.op, Op::Write);
        EXPECT_EQ(write.port, 6);
        EXPECT_EQ(write.second, static_cast<std::int32_t>(c.frame.size()));
        EXPECT_EQ(write.bytes, c.frame);
    }
    EXPECT_TRUE(refusals.reports.empty());
}

TEST_F(MyCommTest, SendOperationsRefuseAClosedPort) {
    for (const SendCase& c : kSendCases) {
        SCOPED_TRACE(c.name);
        refusals.reports.clear();
        // With no open port, each send returns 0 and reports exactly one PortClosed.
        EXPECT_EQ(c.send(*comm), 0);
        EXPECT_EQ(refusals.reports, std::vector<std::string>{"closed"});
    }
    EXPECT_TRUE(serial.calls.empty());
}

TEST_F(MyCommTest, SendReportsAFrameThatDidNotGoOut) {
    comm->OpenPort(1);
    // -1, 0 and 3 all fall short of the eight-byte frame, so each is a failed send; a failed write
    // is not reported as a refusal.
    for (const std::int32_t result : {-1, 0, 3}) {
        SCOPED_TRACE(result);
        serial.writeResult = result;
        EXPECT_EQ(comm->SendWorkMode(0, 0, 1), 0);
    }
    EXPECT_TRUE(refusals.reports.empty());
}

TEST_F(MyCommTest, ReadReplyReadsTheWholeBufferFlushesAndLocates) {
    comm->OpenPort(2);
    serial.calls.clear();
    // A stray byte comes ahead of the acknowledgement, and the check below must still find the
    // reply inside the buffer.
    serial.received.push_back({0x11, 0xCD, 0xDC, 0x03, 'R', 'o', 'k'});
    std::array<std::uint8_t, 10> buffer{};
    buffer.fill('0');
    EXPECT_TRUE(comm->ReadReply(buffer));
    EXPECT_TRUE(IsAcknowledgement(buffer));
    // One read of the buffer's full 10 bytes, then a flush.
    EXPECT_EQ(serial.calls,
              (std::vector<FakeSerialLibrary::Call>{{Op::Read, 2, 10}, {Op::Flush, 2, 2}}));
}

TEST_F(MyCommTest, ReadReplyOnAClosedPortUsesTheNoPortNumber) {
    std::array<std::uint8_t, 10> buffer{};
    buffer.fill('0');
    // A closed object still reads and flushes, using 0xFFFF as the port, and reports failure.
    EXPECT_FALSE(comm->ReadReply(buffer));
    EXPECT_EQ(serial.calls, (std::vector<FakeSerialLibrary::Call>{{Op::Read, 0xFFFF, 10},
                                                                  {Op::Flush, 0xFFFF, 2}}));
}

}  // namespace
}  // namespace lumet
