#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "serial/QtSerialLibrary.h"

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

}  // namespace
}  // namespace lumet
