#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <functional>

#include "serial/PortRegistry.h"
#include "serial/SystemDevices.h"
#include "support/ChildProcess.h"
#include "support/PseudoTerminal.h"
#include "support/TemporaryFolder.h"

namespace lumet {
namespace {

namespace fs = std::filesystem;

// A by-id folder of its own, devices that are plain files, and a settings file.
class PortRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(folder / "by-id");
        sources = {(folder / "by-id").string(), "", "", (folder / "lumet.conf").string(), ""};
    }

    // The kernel names the adapter `device`; udev links it by its identity.
    std::string Plug(const std::string& identity, const std::string& device) {
        std::ofstream(folder / device).put('x');
        fs::remove(folder / "by-id" / identity);
        fs::create_symlink(folder / device, folder / "by-id" / identity);
        return (folder / "by-id" / identity).string();
    }
    void Pull(const std::string& identity) { fs::remove(folder / "by-id" / identity); }
    // A registry started on the settings file `file`, in a child that an alarm ends, so that
    // a registry stuck on its settings file fails the test instead of hanging it: whether it
    // gives `device` Com1, and its standard error, which is what it says.
    testing::ChildOutcome StartOn(const std::string& file, const std::string& device) {
        sources.settingsFile = file;
        return testing::RunInChild(
            [&](std::string&) {
                PortRegistry registry(sources);
                return registry.Remembered(1) == device && registry.Present(1);
            },
            {.captureStandardError = true});
    }
    std::string Path(PortRegistry& registry, int port) {
        const auto device = registry.Present(port);
        return device ? fs::path(device->path).filename().string() : "absent";
    }

    testing::TemporaryFolder temporary{"lumet-ports"};
    fs::path folder = temporary.Path();
    PortSources sources;
};

TEST_F(PortRegistryTest, TheFirstDeviceIsComOneAndKeepsItsNumber) {
    const std::string ftdi = Plug("usb-FTDI_FT232R_USB_UART_A10K3XQZ-if00-port0", "ttyUSB0");
    {
        PortRegistry registry(sources);
        EXPECT_EQ(registry.Remembered(1), ftdi);
        EXPECT_EQ(Path(registry, 1), "ttyUSB0");
        EXPECT_EQ(registry.Present(1)->description, "usb-FTDI_FT232R_USB_UART_A10K3XQZ-if00-port0");
        EXPECT_FALSE(registry.Remembered(0)) << "Com0 is left for a port mapped by hand";
    }
    // Tomorrow: a second adapter came first and took ttyUSB0; each keeps its number.
    Pull("usb-FTDI_FT232R_USB_UART_A10K3XQZ-if00-port0");
    const std::string ch340 = Plug("usb-1a86_USB_Serial-if00-port0", "ttyUSB0");
    Plug("usb-FTDI_FT232R_USB_UART_A10K3XQZ-if00-port0", "ttyUSB1");
    PortRegistry registry(sources);
    EXPECT_EQ(Path(registry, 1), "ttyUSB1");
    EXPECT_EQ(registry.Remembered(2), ch340);
    EXPECT_EQ(Path(registry, 2), "ttyUSB0");
}

TEST_F(PortRegistryTest, AnAbsentDeviceKeepsItsNumberFromNewcomers) {
    const std::string first = Plug("usb-A-if00-port0", "ttyUSB0");
    PortRegistry registry(sources);
    ASSERT_EQ(registry.Remembered(1), first);
    Pull("usb-A-if00-port0");
    Plug("usb-B-if00-port0", "ttyUSB1");
    registry.Refresh();
    EXPECT_EQ(Path(registry, 1), "absent");
    EXPECT_EQ(registry.Remembered(1), first);
    EXPECT_EQ(Path(registry, 2), "ttyUSB1");
    EXPECT_EQ(registry.PresentDevices().size(), 1u);

    // The mapping is the user's to read and change: [ports] ComN=identity.
    std::ifstream file(folder / "lumet.conf");
    const std::string text{std::istreambuf_iterator<char>(file), {}};
    EXPECT_NE(text.find("[ports]"), std::string::npos) << text;
    EXPECT_NE(text.find("Com1=" + first), std::string::npos) << text;
}

TEST_F(PortRegistryTest, APlugInIsToldWithoutPolling) {
    PortRegistry registry(sources);
    int told = 0;
    registry.Watch([&told] { ++told; });
    Plug("usb-A-if00-port0", "ttyUSB0");
    EXPECT_TRUE(QTest::qWaitFor([&told] { return told > 0; }, 5000));
    EXPECT_EQ(Path(registry, 1), "ttyUSB0") << "numbered before it is told";
    told = 0;
    Pull("usb-A-if00-port0");
    EXPECT_TRUE(QTest::qWaitFor([&told] { return told > 0; }, 5000));
    EXPECT_EQ(Path(registry, 1), "absent");
}

// The kernel's list, as sysfs has it: a USB adapter, an ACM device, an on-board UART, a
// placeholder UART with no hardware, and a virtual terminal.
TEST_F(PortRegistryTest, SystemDevicesAreThoseWithHardwareBehindThem) {
    const fs::path sys = folder / "sys";
    const fs::path usb = sys / "devices/pci0000:00/usb1/1-1";
    const auto tty = [&](const std::string& name, const fs::path& device) {
        fs::create_directories(sys / "class/tty" / name);
        fs::create_directories(device);
        fs::create_directory_symlink(device, sys / "class/tty" / name / "device");
        std::ofstream(folder / "dev" / name).put('x');
    };
    fs::create_directories(folder / "dev");
    tty("ttyUSB0", usb / "1-1:1.0/ttyUSB0");
    std::ofstream(usb / "product") << "FT232R USB UART\n";
    std::ofstream(usb / "serial") << "A10K3XQZ\n";
    tty("ttyACM0", sys / "devices/pci0000:00/usb1/1-2/1-2:1.0");
    tty("ttyS0", sys / "devices/platform/serial8250/ttyS0");
    std::ofstream(sys / "class/tty/ttyS0/type") << "4\n";
    tty("ttyS1", sys / "devices/platform/serial8250/ttyS1");
    std::ofstream(sys / "class/tty/ttyS1/type") << "0\n";
    fs::create_directories(sys / "class/tty/tty0");

    const auto devices =
        SystemSerialDevices((sys / "class/tty").string(), (folder / "dev").string(), "");
    std::vector<std::string> found;
    for (const auto& device : devices) {
        found.push_back(fs::path(device.path).filename().string() + "=" + device.description);
    }
    EXPECT_EQ(found, (std::vector<std::string>{
                         "ttyACM0=", "ttyS0=", "ttyUSB0=FT232R USB UART (A10K3XQZ)"}));

    sources.sysClassTty = (sys / "class/tty").string();
    sources.devFolder = (folder / "dev").string();
    Plug("usb-FTDI_FT232R_USB_UART_A10K3XQZ-if00-port0", "dev/ttyUSB0");
    PortRegistry registry(sources);
    EXPECT_EQ(registry.Present(1)->description, "FT232R USB UART (A10K3XQZ)")
        << "a by-id device is described by the system";
    EXPECT_EQ(registry.Remembered(2), (folder / "dev/ttyACM0").string());
    EXPECT_EQ(registry.Remembered(3), (folder / "dev/ttyS0").string());
    EXPECT_FALSE(registry.Remembered(4)) << "the placeholder UART is no device";
}

// A machine whose kernel console is a serial line (console=ttyS0, or console=ttyUSB0 on a
// USB adapter known by its by-id name), as /proc/consoles and sysfs's active list tell it.
TEST_F(PortRegistryTest, TheKernelsConsoleIsNeverNumbered) {
    const struct {
        const char* name;
        const char* consoles;  // /proc/consoles
        const char* active;    // /sys/class/tty/console/active
        const char* console;
    } cases[] = {
        {"both",
         "tty0                 -WU (E  p  )    4:1\nttyS0                -W- (EC p a)    4:64\n",
         "tty0 ttyS0\n", "ttyS0"},
        {"the list of consoles", "ttyS0                -W- (EC p a)    4:64\n", "", "ttyS0"},
        {"sysfs", "", "tty0 ttyS0\n", "ttyS0"},
        {"a USB adapter's", "ttyUSB0              -W- (E  p a) 188:0\n", "ttyUSB0\n", "ttyUSB0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const testing::TemporaryFolder machine("lumet-console");
        const fs::path sys = machine.Path() / "sys";
        const fs::path dev = machine.Path() / "dev";
        fs::create_directories(dev);
        for (const std::string name : {"ttyS0", "ttyUSB0"}) {
            fs::create_directories(sys / "devices" / name);
            fs::create_directories(sys / "class/tty" / name);
            fs::create_directory_symlink(sys / "devices" / name,
                                         sys / "class/tty" / name / "device");
            std::ofstream(sys / "class/tty" / name / "type") << "4\n";
            std::ofstream(dev / name).put('x');
        }
        const fs::path byId = folder / "by-id" / "usb-FTDI_FT232R_USB_UART_A10K3XQZ-if00-port0";
        fs::remove(byId);
        fs::create_symlink(dev / "ttyUSB0", byId);
        fs::create_directories(sys / "class/tty/console");
        std::ofstream(sys / "class/tty/console/active") << c.active;
        std::ofstream(machine.Path() / "consoles") << c.consoles;
        sources.sysClassTty = (sys / "class/tty").string();
        sources.devFolder = dev.string();
        sources.consoles = (machine.Path() / "consoles").string();
        const bool usbConsole = std::string(c.console) == "ttyUSB0";
        const std::string console = usbConsole ? byId.string() : (dev / "ttyS0").string();
        const std::string other = usbConsole ? (dev / "ttyS0").string() : byId.string();
        // Numbered before the console was left out.
        std::ofstream(folder / "lumet.conf") << "[ports]\nCom1=" << console << "\n";

        const auto devices =
            SystemSerialDevices(sources.sysClassTty, dev.string(), sources.consoles);
        ASSERT_EQ(devices.size(), 1u);
        EXPECT_NE(fs::path(devices[0].path).filename(), c.console)
            << "a console is no port to list";
        {
            PortRegistry registry(sources);
            EXPECT_EQ(registry.Remembered(1), other) << "the console's number is released";
            EXPECT_FALSE(registry.Remembered(2));
            const auto present = registry.PresentDevices();
            ASSERT_EQ(present.size(), 1u);
            EXPECT_EQ(present.begin()->second.identity, other);
        }
        std::ifstream file(folder / "lumet.conf");
        const std::string text{std::istreambuf_iterator<char>(file), {}};
        EXPECT_EQ(text.find(console), std::string::npos) << text;
    }
}

// How the registry says that it leaves its settings file alone.
const std::string kNotKept = ": the ports are numbered anew and the numbers are not kept\n";

// A settings file that is no regular file would block the program before its window
// appears: it starts with the numbers from scratch instead, and says so in one line.
TEST_F(PortRegistryTest, ASettingsFileThatIsNoRegularFileIsLeftAlone) {
    const std::string device = Plug("usb-A-if00-port0", "ttyUSB0");
    testing::PseudoTerminal terminal;
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    const struct {
        std::string file;
        std::string kind;
    } cases[] = {{(folder / "fifo").string(), "a FIFO"}, {terminal.Path(), "a device"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto [succeeded, warnings] = StartOn(c.file, device);
        EXPECT_TRUE(succeeded) << warnings;
        EXPECT_EQ(warnings, c.file + " is " + c.kind + ", not a regular file" + kNotKept);
    }
}

// No port settings file is larger than a few kilobytes: a larger one is left alone, as a
// FIFO is, instead of being read whole at the start; one of the largest size is read.
TEST_F(PortRegistryTest, ASettingsFileLargerThanAnyRealOneIsLeftAlone) {
    const std::string device = Plug("usb-A-if00-port0", "ttyUSB0");
    const std::string entry = "[ports]\nCom1=" + device + "\n";
    const struct {
        std::uintmax_t size;
        std::string warnings;
    } cases[] = {
        {1024 * 1024, ""},
        {1024 * 1024 + 1,
         " is 1048577 bytes, larger than a port settings file can be (1 MiB "
         "at most)" +
             kNotKept},
        {std::uintmax_t{2} << 30,
         " is 2147483648 bytes, larger than a port settings file can "
         "be (1 MiB at most)" +
             kNotKept},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const fs::path file = folder / "large.conf";
        // Blank lines up to the size, or to where a sparse end makes up the rest.
        std::ofstream(file, std::ios::trunc)
            << entry << std::string(std::min<std::uintmax_t>(c.size, 2 << 20) - entry.size(), '\n');
        fs::resize_file(file, c.size);
        const auto [succeeded, warnings] = StartOn(file.string(), device);
        EXPECT_TRUE(succeeded) << warnings;
        EXPECT_EQ(warnings, c.warnings.empty() ? "" : file.string() + c.warnings);
        EXPECT_EQ(fs::file_size(file), c.size) << "the file is left as it was";
    }
}

}  // namespace
}  // namespace lumet
