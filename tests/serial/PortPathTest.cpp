#include <gtest/gtest.h>

#include <cstdlib>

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

}  // namespace
}  // namespace lumet
