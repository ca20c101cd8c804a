/*
 * Checks that PortOverride maps port 3 from LUMET_COM3, and that an unset or empty variable maps
 * nothing.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "serial/PortPath.h"

namespace lumet {
namespace {

TEST(PortPath, TheEnvironmentMapsAPortByHand) {
    ::unsetenv("LUMET_COM3");
    EXPECT_EQ(PortOverride(3), std::nullopt);
    ::setenv("LUMET_COM3", "/dev/ttyACM0", 1);
    EXPECT_EQ(PortOverride(3), "/dev/ttyACM0");
    ::setenv("LUMET_COM3", "", 1);
    EXPECT_EQ(PortOverride(3), std::nullopt) << "an empty variable maps nothing";
    ::unsetenv("LUMET_COM3");
}

}  // namespace
}  // namespace lumet
