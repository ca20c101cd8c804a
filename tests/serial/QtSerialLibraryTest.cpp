/*
 * Exercises QtSerialLibrary on ports that were never opened, missing devices, a settings file with
 * unusable entries, and a pseudo-terminal that another opener already holds. Each test maps a port
 * number to a path, by MapPort, a LUMET_COM<N> variable or a settings file given to the
 * constructor, and then checks what Open returns and the exact text LastError gives. In the busy
 * cases the holder stays open while a second instance, or a child process running as another user,
 * asks for the same device. The refusal must then name this test process and its PID.
 */
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "serial/QtSerialLibrary.h"
#include "support/ChildProcess.h"
#include "support/PseudoTerminal.h"
#include "support/TemporaryFolder.h"

namespace lumet {
namespace {

TEST(QtSerialLibrary, PortsThatAreNotOpenYieldNothing) {
    QtSerialLibrary serial;
    const std::uint8_t frame[] = {0xAB, 0xBA, 0x03, 0x10, 0xFC, 0x00};
    // Three numbers no call here has opened, one large, one negative and one in between, so every
    // call below must fail for each of them.
    for (const std::int32_t port : {0xFFFF, -1, 99}) {
        SCOPED_TRACE(port);
        std::array<std::uint8_t, 10> buffer{};
        // The buffer is filled with '0' so the comparison after Read shows that a failed Read
        // leaves it untouched.
        buffer.fill('0');
        EXPECT_LT(serial.Read(port, buffer.data(), 10), 0);
        EXPECT_EQ(buffer,
                  (std::array<std::uint8_t, 10>{'0', '0', '0', '0', '0', '0', '0', '0', '0', '0'}));
        EXPECT_LT(serial.Write(port, frame, 6), 0);
        EXPECT_LT(serial.Flush(port, 2), 0);
        EXPECT_LT(serial.Configure(port, 13, 3), 0);
        EXPECT_LT(serial.Close(port), 0);
        // This check comes after Close, so only the message of the last failed call must say the
        // port is not open.
        EXPECT_NE(serial.LastError().find("not open"), std::string::npos);
    }
}

// A device the user named, by --port or LUMET_COM<N>: no advice to map it.
TEST(QtSerialLibrary, OpenOfAMissingDeviceFailsWithItsReason) {
    // Both ways of naming a device by hand are tried with the same path and port 12, and both must
    // produce the same message.
    for (const bool environment : {true, false}) {
        SCOPED_TRACE(environment ? "LUMET_COM12" : "mapped");
        QtSerialLibrary serial;
        if (environment) {
            ::setenv("LUMET_COM12", "/nonexistent/lumet-port", 1);
        } else {
            serial.MapPort(12, "/nonexistent/lumet-port");
        }
        EXPECT_NE(serial.Open(12), 0);
        EXPECT_NE(serial.LastError().find("/nonexistent/lumet-port: no such device"),
                  std::string::npos)
            << serial.LastError();
        // The user named this device already, so the message must not suggest LUMET_COM.
        EXPECT_EQ(serial.LastError().find("LUMET_COM"), std::string::npos) << serial.LastError();
        ::unsetenv("LUMET_COM12");
    }
}

// A user who may not look into the holder's descriptors learns of it from the lock.
TEST(QtSerialLibrary, AnUnprivilegedUserLearnsWhoHoldsTheDevice) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "a second user needs root";
    }
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    testing::PseudoTerminal terminal;
    // World read and write access lets the child, running as nobody, pass the permission check and
    // reach the check for a holder.
    ASSERT_EQ(::chmod(terminal.Path().c_str(), 0666), 0);
    const testing::TemporaryFolder folder("lumet-names");
    const std::string link = (folder.Path() / "line").string();
    // The holder opens the terminal through a symbolic link while the child asks for the
    // terminal's own path, so the refusal cannot come from comparing the names.
    std::filesystem::create_symlink(terminal.Path(), link);
    QtSerialLibrary holder;
    holder.MapPort(0, link);
    ASSERT_EQ(holder.Open(0), 0) << holder.LastError();

    const auto [succeeded, text] = testing::RunInChild(
        [&](std::string& text) {
            QtSerialLibrary serial;
            serial.MapPort(0, terminal.Path());
            // The child hands back "opened" or the error text through `text`; returning true only
            // says the child ran to the end, whatever Open gave.
            text = serial.Open(0) == 0 ? "opened" : serial.LastError();
            return true;
        },
        {.user = nobody});
    ASSERT_TRUE(succeeded) << text;
    // The holder lives in this process, so the refusal must give this process's name and getpid().
    EXPECT_EQ(text, terminal.Path() + ": busy, held by " + testing::OwnProcessName() + " (PID " +
                        std::to_string(::getpid()) + ")");
}

// Entries of the settings file that cannot serve do not make a device there look away.
TEST(QtSerialLibrary, AMissingPortSaysWhatIsWrongWithTheSettingsFile) {
    const testing::TemporaryFolder folder("lumet-settings");
    std::filesystem::create_directories(folder.Path() / "by-id");
    const std::string device = (folder.Path() / "by-id/usb-A-if00-port0").string();
    // ttyUSB0 is a one-byte regular file and by-id/usb-A-if00-port0 links to it; the first
    // constructor argument points the library at this by-id folder.
    std::ofstream(folder.Path() / "ttyUSB0").put('x');
    std::filesystem::create_symlink(folder.Path() / "ttyUSB0", device);
    const std::string file = (folder.Path() / "lumet.conf").string();
    std::string crowded = "[ports]\n";
    // Entries Com0 to Com9999 each name a device that is not there. Only Com0 to Com19 are
    // accepted, so 10000 - 20 = 9980 entries are ignored, and Com1 to Com19 being taken leaves no
    // number for the device that is present.
    for (int port = 0; port < 10000; ++port) {
        crowded +=
            "Com" + std::to_string(port) + "=/dev/serial/by-id/gone-" + std::to_string(port) + "\n";
    }
    const struct {
        const char* name;
        std::string text;
        std::int32_t port;
        std::string says;
    } cases[] = {
        {"a NUL", "[ports]\nCom1=" + device + std::string(1, '\0') + "\n", 2,
         "Com2: no device has this number; the devices there are Com1 " +
             (folder.Path() / "ttyUSB0").string() + " (usb-A-if00-port0); " + file +
             ": Com1 holds a NUL character and is ignored; set LUMET_COM2 to map a device by "
             "hand"},
        {"10,000 entries", crowded, 1,
         "Com1: its device, /dev/serial/by-id/gone-1, is not plugged in; " + file +
             ": 9980 entries are no Com number from 0 to 19 and are ignored; every Com number "
             "from 1 to 19 is taken in " +
             file + ", so " + (folder.Path() / "ttyUSB0").string() +
             " has none: delete the lines of devices no longer used; set LUMET_COM1 to map a "
             "device by hand"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Binary mode keeps the NUL byte as written, and trunc drops the previous case's text.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
        // The settings file goes in as the fourth constructor argument; the second, third and
        // fifth are empty here.
        QtSerialLibrary serial({(folder.Path() / "by-id").string(), "", "", file, ""});
        EXPECT_NE(serial.Open(c.port), 0);
        EXPECT_EQ(serial.LastError(), c.says);
    }
}

// A port list with no entry selected passes -1.
TEST(QtSerialLibrary, OpenWithNoPortChosenSaysSo) {
    QtSerialLibrary serial;
    EXPECT_NE(serial.Open(-1), 0);
    // -1 names no port, so the message speaks of the list and gives no number.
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
        // The refusal names the path the second instance was given, not the one the holder used.
        EXPECT_EQ(second.LastError(), c.second + ": " + holder);
        // After the first instance closes, the second must open, so Close gives the device up.
        first.Close(0);
        EXPECT_EQ(second.Open(0), 0) << second.LastError();
    }

    // A program that takes the device with flock (picocom) keeps it too.
    const int locked = ::open(terminal.Path().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    // The lock is taken on a plain descriptor outside the library. Open through the link must
    // still find the device held and name this process.
    ASSERT_EQ(::flock(locked, LOCK_EX | LOCK_NB), 0);
    QtSerialLibrary serial;
    serial.MapPort(0, link);
    EXPECT_NE(serial.Open(0), 0);
    EXPECT_EQ(serial.LastError(), link + ": " + holder);
    ::close(locked);
}

}  // namespace
}  // namespace lumet
