#include <gtest/gtest.h>
#include <sys/file.h>

#include <array>
#include <cstdlib>
#include <filesystem>

#include "serial/QtSerialLibrary.h"
#include "support/PseudoTerminal.h"
#include "support/TemporaryFolder.h"

namespace lumet {
namespace {

TEST(QtSerialLibrary, PortsThatAreNotOpenYieldNothing) {
    QtSerialLibrary serial;
    const std::uint8_t frame[] = {0xAB, 0xBA, 0x03, 0x10, 0xFC, 0x00};
    for (const std::int32_t port : {0xFFFF, -1, 99}) {
        SCOPED_TRACE(port);
        std::array<std::uint8_t, 10> buffer{};
        buffer.fill('0');
        EXPECT_LT(serial.Read(port, buffer.data(), 10), 0);
        EXPECT_EQ(buffer,
                  (std::array<std::uint8_t, 10>{'0', '0', '0', '0', '0', '0', '0', '0', '0', '0'}));
        EXPECT_LT(serial.Write(port, frame, 6), 0);
        EXPECT_LT(serial.Flush(port, 2), 0);
        EXPECT_LT(serial.Configure(port, 13, 3), 0);
        EXPECT_LT(serial.Close(port), 0);
        EXPECT_NE(serial.LastError().find("not open"), std::string::npos);
    }
}

TEST(QtSerialLibrary, OpenOfAMissingDeviceFailsWithItsReason) {
    ::setenv("LUMET_COM12", "/nonexistent/lumet-port", 1);
    QtSerialLibrary serial;
    EXPECT_NE(serial.Open(12), 0);
    EXPECT_NE(serial.LastError().find("/nonexistent/lumet-port: no such device"), std::string::npos)
        << serial.LastError();
    ::unsetenv("LUMET_COM12");
}

// A port list with no entry selected passes -1.
TEST(QtSerialLibrary, OpenWithNoPortChosenSaysSo) {
    QtSerialLibrary serial;
    EXPECT_NE(serial.Open(-1), 0);
    EXPECT_EQ(serial.LastError(), "no port is chosen in the port list");
}

// One program per device, whatever name each gives it (a link, the device's own path), and
// for root too, whom the terminal's exclusive-use flag does not stop.
TEST(QtSerialLibrary, ADeviceOpensOnceUnderAnyNameAndTheRefusalNamesItsHolder) {
    testing::PseudoTerminal terminal;
    const testing::TemporaryFolder folder("lumet-names");
    const std::string link = (folder.Path() / "line").string();
    std::filesystem::create_symlink(terminal.Path(), link);
    const std::string holder =
        "busy, held by " + testing::OwnProcessName() + " (PID " + std::to_string(::getpid()) + ")";
    const struct {
        std::string first;
        std::string second;
    } cases[] = {{link, terminal.Path()}, {terminal.Path(), link}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first + " then " + c.second);
        QtSerialLibrary first;
        QtSerialLibrary second;
        first.MapPort(0, c.first);
        second.MapPort(0, c.second);
        ASSERT_EQ(first.Open(0), 0) << first.LastError();
        EXPECT_NE(second.Open(0), 0);
        EXPECT_EQ(second.LastError(), c.second + ": " + holder);
        first.Close(0);
        EXPECT_EQ(second.Open(0), 0) << second.LastError();
    }

    // A program that takes the device with flock (picocom) keeps it too.
    const int locked = ::open(terminal.Path().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_EQ(::flock(locked, LOCK_EX | LOCK_NB), 0);
    QtSerialLibrary serial;
    serial.MapPort(0, link);
    EXPECT_NE(serial.Open(0), 0);
    EXPECT_EQ(serial.LastError(), link + ": " + holder);
    ::close(locked);
}

}  // namespace
}  // namespace lumet
