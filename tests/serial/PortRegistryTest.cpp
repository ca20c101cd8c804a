#include <gtest/gtest.h>
#include <stdlib.h>

#include <QCoreApplication>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "serial/PortRegistry.h"

namespace lumet {
namespace {

namespace fs = std::filesystem;

// A by-id folder of its own, devices that are plain files, and a settings file.
class PortRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "lumet-ports-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        fs::create_directories(folder / "by-id");
        sources = {(folder / "by-id").string(), false, (folder / "lumet.conf").string()};
    }
    void TearDown() override { fs::remove_all(folder); }

    // The kernel names the adapter `device`; udev links it by its identity.
    std::string Plug(const std::string& identity, const std::string& device) {
        std::ofstream(folder / device).put('x');
        fs::remove(folder / "by-id" / identity);
        fs::create_symlink(folder / device, folder / "by-id" / identity);
        return (folder / "by-id" / identity).string();
    }
    void Pull(const std::string& identity) { fs::remove(folder / "by-id" / identity); }
    std::string Path(const PortRegistry& registry, int port) {
        const auto device = registry.Present(port);
        return device ? fs::path(device->path).filename().string() : "absent";
    }

    fs::path folder;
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

}  // namespace
}  // namespace lumet
