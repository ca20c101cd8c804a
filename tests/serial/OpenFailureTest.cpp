/*
 * Tests the texts that explain why a serial device failed to open. DescribeOpenFailure looks at
 * what is at the path. DescribeMissingPort names a port's number and the devices present,
 * DescribePermission advises from group and membership, and DescribeBusy names the holder.
 * FindHolder finds the holder from lock files, a lock table or open descriptors. Real
 * pseudo-terminals, forked children and a child run as user nobody check the measured cases
 * against the system.
 */
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "serial/OpenFailure.h"
#include "support/ChildProcess.h"
#include "support/PseudoTerminal.h"
#include "support/TemporaryFolder.h"

namespace lumet {
namespace {

namespace fs = std::filesystem;
using testing::OwnProcessName;
using testing::PseudoTerminal;

// True when part appears anywhere in text.
bool Says(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class OpenFailure : public ::testing::Test {
protected:
    // Serves as a folder of plain files and as the lock-file folder given to FindHolder.
    testing::TemporaryFolder temporary{"lumet-open"};
    fs::path folder = temporary.Path();
};

TEST_F(OpenFailure, SaysWhatIsAtThePathWhenItIsNoSerialDevice) {
    std::ofstream(folder / "file") << "x";
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        {(folder / "ttyUSB4").string(), "ttyUSB4: no such device ("},
        {folder.string(), ": a folder, not a serial device"},
        {(folder / "file").string(), "file: a file, not a serial device"},
        {"/dev/null", "/dev/null: a device, but not a serial device"},
    };
    for (const auto& c : cases) {
        // Port 4 with a placeholder Qt error text; no case may be described as busy.
        const std::string text = DescribeOpenFailure(4, c.path, "Qt's words");
        EXPECT_TRUE(Says(text, c.reason)) << text;
        EXPECT_FALSE(Says(text, "busy")) << text;
    }
    // With no Qt text, the missing-device message names the variable for port 4.
    EXPECT_TRUE(Says(DescribeOpenFailure(4, cases[0].path, ""), "set LUMET_COM4 to its path"));
}

TEST(MissingPort, SaysWhoseNumberItIsAndWhichDevicesAreThere) {
    const std::map<int, PortRegistry::Device> none;
    EXPECT_EQ(DescribeMissingPort(3, "/dev/serial/by-id/usb-A-if00-port0", none),
              "Com3: its device, /dev/serial/by-id/usb-A-if00-port0, is not plugged in; no serial "
              "device is connected: plug in the adapter (the first one becomes Com1)");
    // Devices are listed by number, with the description in parentheses, or none when it is empty.
    const std::map<int, PortRegistry::Device> two = {
        {1, {"/dev/serial/by-id/usb-F", "/dev/ttyUSB0", "FT232R USB UART (A10K3XQZ)"}},
        {2, {"/dev/ttyS0", "/dev/ttyS0", ""}}};
    EXPECT_EQ(
        DescribeMissingPort(5, std::nullopt, two),
        "Com5: no device has this number; the devices there are Com1 /dev/ttyUSB0 (FT232R USB "
        "UART (A10K3XQZ)), Com2 /dev/ttyS0; set LUMET_COM5 to map a device by hand");
}

// A remembered device comes from the settings file, which may hold anything: the message
// quotes its first 200 characters (not bytes).
TEST(MissingPort, QuotesARememberedDeviceOfAnyLengthShort) {
    const std::string cjk = "\xe7\xab\xaf";  // one character, three bytes
    std::string cjk200;
    // 200 characters of three bytes each, 600 bytes in all.
    for (int i = 0; i < 200; ++i) {
        cjk200 += cjk;
    }
    const struct {
        std::string remembered;
        std::string quoted;
    } cases[] = {
        {std::string(200, 'x'), std::string(200, 'x')},
        {std::string(201, 'x'), std::string(200, 'x') + "..."},
        {std::string(1'000'000, 'x'), std::string(200, 'x') + "..."},
        {cjk200, cjk200},
        {cjk200 + cjk, cjk200 + "..."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DescribeMissingPort(3, c.remembered, {}),
                  "Com3: its device, " + c.quoted +
                      ", is not plugged in; no serial device is connected: plug in the adapter "
                      "(the first one becomes Com1)")
            << c.remembered.size();
    }
}

TEST(Permission, AdviceFollowsTheDevicesGroupAndTheUsersMembership) {
    const struct {
        const char* name;
        DeviceAccess device;
        UserGroups user;
        // The two flags are the group as this session has it and as the group list has it, going
        // by the case names.
        const char* advice;
    } cases[] = {
        {"no group may open",
         {"root", "root", 0600},
         {"ann", false, false},
         "only root can open it and no group gives access"},
        {"not a member",
         {"root", "dialout", 0660},
         {"ann", false, false},
         "ann is not in dialout: sudo usermod -aG dialout ann, then log out and in again"},
        {"another group",
         {"root", "uucp", 0660},
         {"ann", false, false},
         "sudo usermod -aG uucp ann"},
        {"added since login",
         {"root", "dialout", 0660},
         {"ann", false, true},
         "ann was added to dialout after this session started: log out and in again"},
        {"member already", {"root", "dialout", 0660}, {"ann", true, true}, "you are in dialout"},
    };
    for (const auto& c : cases) {
        const std::string text = DescribePermission("/dev/ttyUSB0", c.device, c.user);
        EXPECT_TRUE(Says(text, "/dev/ttyUSB0: permission denied; it belongs to " + c.device.owner +
                                   ":" + c.device.group))
            << c.name << ": " << text;
        EXPECT_TRUE(Says(text, c.advice)) << c.name << ": " << text;
        // Only advice that asks for usermod produces a usermod command.
        EXPECT_EQ(Says(text, "usermod"), std::string(c.advice).find("usermod") != std::string::npos)
            << c.name;
    }
}

// Measured for real: a device of group dialout, mode 0660, and a process of the
// unprivileged user nobody (in no group of its own choosing).
TEST(Permission, IsMeasuredForAnUnprivilegedUser) {
    // Only root can give the device a group and mode that nobody may not open.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "making a device that another user may not open needs root";
    }
    const passwd* nobody = ::getpwnam("nobody");
    const group* dialout = ::getgrnam("dialout");
    ASSERT_NE(nobody, nullptr);
    ASSERT_NE(dialout, nullptr);
    PseudoTerminal device;
    ASSERT_EQ(::chown(device.Path().c_str(), 0, dialout->gr_gid), 0);
    ASSERT_EQ(::chmod(device.Path().c_str(), 0660), 0);

    // The description is made inside a child running as nobody, so the open fails for that user's
    // reason.
    const auto [succeeded, text] = testing::RunInChild(
        [&](std::string& text) {
            text = DescribeOpenFailure(0, device.Path(), "");
            return true;
        },
        {.user = nobody});
    ASSERT_TRUE(succeeded) << text;
    EXPECT_TRUE(Says(text, device.Path() + ": permission denied; it belongs to root:dialout "
                                           "with mode 0660"))
        << text;
    EXPECT_TRUE(Says(text, "nobody is not in dialout: sudo usermod -aG dialout nobody")) << text;
}

TEST_F(OpenFailure, TheHolderIsFoundByItsLockFileOrItsDescriptor) {
    PseudoTerminal device;
    // The pseudo-terminal is not yet open and the folder has no lock file, so there is no holder.
    EXPECT_FALSE(FindHolder(device.Path(), {folder.string()})) << "nobody has it open";

    const int fd = ::open(device.Path().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    auto holder = FindHolder(device.Path(), {folder.string()});
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->pid, ::getpid());
    EXPECT_EQ(holder->name, OwnProcessName());
    ::close(fd);

    // A lock file names its holder by PID on its first line (LCK..pts_3 for /dev/pts/3); one
    // whose process is gone is stale.
    std::string name = device.Path().substr(5);
    // The lock file takes the path after "/dev/" with slashes as underscores: /dev/pts/3 gives
    // LCK..pts_3.
    std::replace(name.begin(), name.end(), '/', '_');
    // The PID may be padded with spaces; the lines after it are not needed.
    std::ofstream(folder / ("LCK.." + name)) << "  " << ::getpid() << "\nlumet\nhost\n";
    holder = FindHolder(device.Path(), {folder.string()});
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->pid, ::getpid());
    // The descriptor is closed by now, so a stale lock file leaves no holder at all.
    std::ofstream(folder / ("LCK.." + name)) << "999999999\n";
    EXPECT_FALSE(FindHolder(device.Path(), {folder.string()}));
}

// The lock table lists each lock with its holder's PID and its file as hex major ":" hex
// minor ":" decimal inode; a lock on the device names its holder before any open descriptor.
TEST_F(OpenFailure, AProcessWithALockOnTheDeviceIsItsHolder) {
    PseudoTerminal device;
    struct stat status {};
    ASSERT_EQ(::stat(device.Path().c_str(), &status), 0);
    char file[64];
    // Written in the table's own form, so the entry matches this device's device number and inode.
    std::snprintf(file, sizeof file, "%02x:%02x:%llu", major(status.st_dev), minor(status.st_dev),
                  static_cast<unsigned long long>(status.st_ino));
    const std::string other = std::to_string(status.st_ino + 1);
    // A living process other than this one, so a found lock holder is told apart from the open
    // descriptor.
    const std::string locker = std::to_string(::getppid());
    // This descriptor is the fallback holder whenever no lock line names one.
    const int fd = ::open(device.Path().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const struct {
        const char* name;
        std::string table;
        pid_t holder;
    } cases[] = {
        {"flock", "1: FLOCK  ADVISORY  WRITE " + locker + " " + file + " 0 EOF\n", ::getppid()},
        {"fcntl, after other files' locks",
         "1: POSIX  ADVISORY  WRITE 1 00:19:" + other + " 0 EOF\n2: POSIX  ADVISORY  WRITE " +
             locker + " " + file + " 0 EOF\n",
         ::getppid()},
        {"only a waiter", "1: -> FLOCK  ADVISORY  WRITE " + locker + " " + file + " 0 EOF\n",
         ::getpid()},
        {"another file", "1: FLOCK  ADVISORY  WRITE " + locker + " 00:19:" + other + " 0 EOF\n",
         ::getpid()},
        {"open-file-description lock",
         "1: OFDLCK ADVISORY  WRITE -1 " + std::string(file) + " 0 EOF\n", ::getpid()},
        {"holder gone", "1: FLOCK  ADVISORY  WRITE 999999999 " + std::string(file) + " 0 EOF\n",
         ::getpid()},
        {"no table", "", ::getpid()},
    };
    for (const auto& c : cases) {
        const fs::path table = folder / "locks";
        std::ofstream(table) << c.table;
        const auto holder = FindHolder(device.Path(), {folder.string()}, table.string());
        ASSERT_TRUE(holder) << c.name;
        EXPECT_EQ(holder->pid, c.holder) << c.name;
    }
    ::close(fd);
}

// Another program holds the device with flock while a third merely has it open and a lock
// file, left behind, names that third one.
TEST_F(OpenFailure, TheProcessThatFlocksTheDeviceIsItsHolder) {
    PseudoTerminal device;
    const int opened = ::open(device.Path().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(opened, 0);
    int ready[2];
    int release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    // The child flocks the device, reports 'y' or 'n' through ready, then blocks until the parent
    // closes release.
    const pid_t locker = ::fork();
    if (locker == 0) {
        ::close(ready[0]);
        ::close(release[1]);
        const int fd = ::open(device.Path().c_str(), O_RDWR | O_NOCTTY);
        const char locked = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 'y' : 'n';
        char ignored;
        if (::write(ready[1], &locked, 1) == 1) {
            while (::read(release[0], &ignored, 1) > 0) {
            }
        }
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    char locked = 'n';
    EXPECT_EQ(::read(ready[0], &locked, 1), 1);
    EXPECT_EQ(locked, 'y');

    std::string name = device.Path().substr(5);
    std::replace(name.begin(), name.end(), '/', '_');
    // The flocking child is found both with and without a lock file naming this process, which
    // also holds the device open.
    for (const bool lockFile : {false, true}) {
        if (lockFile) {
            std::ofstream(folder / ("LCK.." + name)) << ::getpid() << "\n";
        }
        const auto holder = FindHolder(device.Path(), {folder.string()});
        ASSERT_TRUE(holder) << "lock file: " << lockFile;
        EXPECT_EQ(holder->pid, locker) << "lock file: " << lockFile;
    }
    ::close(release[1]);
    ::close(ready[0]);
    ::waitpid(locker, nullptr, 0);
    ::close(opened);
}

TEST(Busy, NamesTheHolderAndTheServicesKnownToGrabAdapters) {
    // The holder's name and PID are given; well-known services get extra advice, and a running
    // brltty is named when no holder is found.
    const std::string path = "/dev/ttyUSB0";
    EXPECT_EQ(DescribeBusy(path, Holder{42, "lumet"}, {}),
              "/dev/ttyUSB0: busy, held by lumet (PID 42)");
    const std::string modem = DescribeBusy(path, Holder{7, "ModemManager"}, {});
    EXPECT_TRUE(Says(modem, "held by ModemManager (PID 7); ModemManager opens USB-serial"))
        << modem;
    EXPECT_TRUE(Says(modem, "ID_MM_DEVICE_IGNORE")) << modem;
    const std::string unknown = DescribeBusy(path, std::nullopt, {"brltty"});
    EXPECT_TRUE(Says(unknown, "busy, another program has it open; brltty is running")) << unknown;
    EXPECT_TRUE(Says(unknown, "sudo apt remove brltty")) << unknown;
}

}  // namespace
}  // namespace lumet
