#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "serial/PortPath.h"

namespace lumet {
namespace {

TEST(PortPath, EnvironmentNamesTheDeviceElseTtyUsb) {
    ::unsetenv("LUMET_COM3");
    EXPECT_EQ(PortDevicePath(3), "/dev/ttyUSB3");
    ::setenv("LUMET_COM3", "/dev/ttyACM0", 1);
    EXPECT_EQ(PortDevicePath(3), "/dev/ttyACM0");
    ::setenv("LUMET_COM3", "", 1);
    EXPECT_EQ(PortDevicePath(3), "/dev/ttyUSB3") << "an empty variable maps nothing";
    ::unsetenv("LUMET_COM3");
    EXPECT_EQ(PortDevicePath(-1), "/dev/ttyUSB-1");
}

TEST(PortPath, MissingDeviceNamesTheVariableToSet) {
    const std::string reason = DescribeOpenFailure(4, "/nonexistent/ttyUSB4", "ignored");
    EXPECT_NE(reason.find("/nonexistent/ttyUSB4: no such device"), std::string::npos) << reason;
    EXPECT_NE(reason.find("LUMET_COM4"), std::string::npos) << reason;
}

class UnusableDevice : public ::testing::Test {
protected:
    void SetUp() override {
        path_ =
            std::filesystem::temp_directory_path() / ("lumet-port-" + std::to_string(::getpid()));
        std::ofstream(path_).put('x');
    }
    void TearDown() override { std::filesystem::remove(path_); }
    std::string path_;
};

TEST_F(UnusableDevice, WithoutRightsPointsToTheDialoutGroup) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root may open any device";
    }
    ::chmod(path_.c_str(), 0);
    EXPECT_NE(DescribeOpenFailure(0, path_, "").find("dialout"), std::string::npos);
}

TEST_F(UnusableDevice, OtherwiseSaysItIsBusy) {
    const std::string reason = DescribeOpenFailure(0, path_, "Device or resource busy");
    EXPECT_NE(reason.find("busy"), std::string::npos) << reason;
    EXPECT_NE(reason.find("Device or resource busy"), std::string::npos) << reason;
}

}  // namespace
}  // namespace lumet
