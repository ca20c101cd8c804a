// The real serial backend and port object against lumet-sim on a pseudo-terminal,
// with the controllers' real waits.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "link/Frames.h"
#include "link/MyComm.h"
#include "link/Reply.h"
#include "pages/PortMessages.h"
#include "serial/QtSerialLibrary.h"
#include "support/RecordingNotifier.h"
#include "support/SimulatorProcess.h"

namespace lumet {
namespace {

using testing::RecordingNotifier;
using testing::SimulatorProcess;

// Port 7 is reached through the LUMET_COM7 variable, which SetUp points at the simulator's link
// before opening.
constexpr std::int32_t kPort = 7;

class LinkOnSimulator : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("LUMET_COM7", simulator.LinkPath().c_str(), 1);
        ASSERT_EQ(comm.OpenPort(kPort), 1) << serial.LastError();
    }
    void TearDown() override { ::unsetenv("LUMET_COM7"); }

    // Writes a frame and waits until the simulator has handled it: any reply is then on the line.
    void Exchange(const RequestFrame& frame) {
        ASSERT_TRUE(comm.WriteFrame(frame));
        // This waits for the rx trace line, which the simulator prints only after writing the
        // reply, so any reply is already readable when it returns.
        ASSERT_TRUE(simulator.WaitForTrace("rx" + testing::TraceHex(frame.Bytes())));
    }
    // Probe once and read once, as a detection attempt does.
    bool Answers(std::uint8_t deviceId) {
        Exchange(ProbeFrame(deviceId));
        std::array<std::uint8_t, 10> buffer{};
        // Filled with a known byte, so the check afterwards sees only what ReadReply wrote over
        // it.
        buffer.fill('0');
        comm.ReadReply(buffer);
        return IsAcknowledgement(buffer);
    }

    // Two controllers, with IDs 0 and 2; IDs 1 and 3 are absent.
    SimulatorProcess simulator{{"--ids", "0,2"}};
    QtSerialLibrary serial;
    RecordingNotifier notifier;
    PortMessages portMessages{notifier};
    CMyComm comm{serial, portMessages};
};

TEST_F(LinkOnSimulator, OnlyPresentControllersAcknowledge) {
    EXPECT_TRUE(Answers(0));
    EXPECT_FALSE(Answers(1)) << "the previous acknowledgement must not be seen again";
    EXPECT_TRUE(Answers(2));
    EXPECT_FALSE(Answers(3));
}

TEST_F(LinkOnSimulator, ParameterReadReflectsABrightnessSentFirst) {
    // Sets channel 4 of controller 2 to 77; the parameter read that follows must show that value
    // in byte 27 of the reply.
    ASSERT_EQ(comm.SendBrightness(2, 4, 77), 1);
    Exchange(ParameterReadFrame(2));
    std::array<std::uint8_t, 64> buffer{};
    buffer.fill('0');
    EXPECT_TRUE(comm.ReadReply(buffer));
    ASSERT_TRUE(IsParameterBlock(buffer));
    EXPECT_EQ(buffer[3 + 6 * 4], 77) << "channel 4's brightness byte";
}

TEST_F(LinkOnSimulator, FlushDiscardsWhatWasNotRead) {
    Exchange(ProbeFrame(0));
    // The acknowledgement is left unread and then flushed, so the read after it finds nothing.
    EXPECT_EQ(serial.Flush(kPort, SerialLibrary::kFlushInput), 0);
    std::array<std::uint8_t, 10> buffer{};
    EXPECT_EQ(serial.Read(kPort, buffer.data(), 10), 0);
}

TEST_F(LinkOnSimulator, ReadTakesAtMostTheSizeGivenAndLeavesTheRest) {
    Exchange(ParameterReadFrame(0));
    std::array<std::uint8_t, 5> head{};
    EXPECT_EQ(serial.Read(kPort, head.data(), 5), 5);
    // The first five bytes of the reply: the CD DC start pair, payload length 39, then the first
    // two payload bytes.
    EXPECT_EQ(head, (std::array<std::uint8_t, 5>{0xCD, 0xDC, 39, 'Q', 1}));
    std::array<std::uint8_t, 64> rest{};
    // Three header bytes plus 39 payload bytes make 42, which leaves 37 after the first 5.
    EXPECT_EQ(serial.Read(kPort, rest.data(), 64), 42 - 5);
}

TEST_F(LinkOnSimulator, PortReopensAfterClose) {
    comm.ClosePort();
    EXPECT_EQ(comm.m_bOpen, 0);
    ASSERT_EQ(comm.OpenPort(kPort), 1) << serial.LastError();
    EXPECT_TRUE(Answers(0));
}

// One program per port: a second open is refused, and told who holds the port.
TEST_F(LinkOnSimulator, ASecondOpenOfTheSameDeviceSaysWhoHoldsIt) {
    ::setenv("LUMET_COM8", simulator.LinkPath().c_str(), 1);
    QtSerialLibrary other;
    CMyComm second(other, portMessages);
    EXPECT_EQ(second.OpenPort(8), 0);
    EXPECT_EQ(notifier.messages.back().text, "串口8打开失败!");
    // The first comm still holds the device, so the detail must name this test process by its
    // /proc name and its PID.
    std::ifstream comm("/proc/self/comm");
    std::string name;
    std::getline(comm, name);
    EXPECT_NE(notifier.messages.back().detail.find(": busy, held by " + name + " (PID " +
                                                   std::to_string(::getpid()) + ")"),
              std::string::npos)
        << notifier.messages.back().detail;
    ::unsetenv("LUMET_COM8");
}

TEST_F(LinkOnSimulator, AVanishedDeviceFailsSendsWithoutCrashing) {
    // SIGKILL gives the simulator no chance to clean up, so sends and reads on the open port must
    // fail while closing still works.
    simulator.Stop(SIGKILL);
    EXPECT_EQ(comm.SendWorkMode(0, 0, 1), 0);
    std::array<std::uint8_t, 10> buffer{};
    buffer.fill('0');
    EXPECT_FALSE(comm.ReadReply(buffer));
    EXPECT_FALSE(IsAcknowledgement(buffer));
    comm.ClosePort();
    EXPECT_EQ(comm.m_bOpen, 0);
}

TEST(Simulator, EndsOnSigtermAndRemovesItsLink) {
    SimulatorProcess simulator({});
    const std::string link = simulator.LinkPath();
    // SIGTERM arrives through the signal descriptor, so the run ends normally with status 0.
    const int status = simulator.Stop(SIGTERM);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // symlink_status also sees a dangling link, so this proves that the link itself was removed.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link)));
}

}  // namespace
}  // namespace lumet
