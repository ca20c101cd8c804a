/*
 * Checks the exact bytes each request-frame builder produces and the two-digit base-255 split used
 * for step values. Each frame case is also checked for its length byte, and each split is joined
 * back to its value.
 */
#include <gtest/gtest.h>

#include <vector>

#include "link/Base255.h"
#include "link/Frames.h"

namespace lumet {
namespace {

using ByteList = std::vector<std::uint8_t>;

// Copies the frame's bytes so they can be compared with a vector.
ByteList ToBytes(const RequestFrame& frame) {
    return {frame.Bytes().begin(), frame.Bytes().end()};
}

struct FrameCase {
    const char* name;
    RequestFrame frame;
    ByteList expected;
};

TEST(RequestFrames, EveryCommandHasItsLayout) {
    const FrameCase cases[] = {
        {"probe 3", ProbeFrame(3), {0xAB, 0xBA, 0x03, 0x10, 0xFC, 0x03}},
        {"ID assignment to 2", IdAssignmentFrame(2), {0xAB, 0xBA, 0x03, 0x10, 0xFF, 0x02}},
        {"parameter read 3", ParameterReadFrame(3), {0xAB, 0xBA, 0x03, 0x11, 0x03, 0xFD}},
        {"save parameters", SaveParametersFrame(0), {0xAB, 0xBA, 0x03, 0x11, 0x00, 0x35}},
        {"brightness",
         BrightnessFrame(1, 2, 200),
         {0xAB, 0xBA, 0x05, 0x11, 0x01, 0x31, 0x02, 0xC8}},
        {"work mode", WorkModeFrame(0, 0, 1), {0xAB, 0xBA, 0x05, 0x11, 0x00, 0x32, 0x00, 0x01}},
        {"on-delay", OnDelayFrame(3, 5, 0x2C), {0xAB, 0xBA, 0x05, 0x11, 0x03, 0x33, 0x05, 0x2C}},
        {"off-delay", OffDelayFrame(2, 4, 7), {0xAB, 0xBA, 0x05, 0x11, 0x02, 0x34, 0x04, 0x07}},
        {"channel enable",
         ChannelEnableFrame(1, 3, 1),
         {0xAB, 0xBA, 0x05, 0x11, 0x01, 0x36, 0x03, 0x01}},
        {"logo lamp to device 5", LogoLampFrame(5, 1), {0xAB, 0xBA, 0x04, 0x11, 0x05, 0x37, 0x01}},
        {"fan", FanFrame(2, 1), {0xAB, 0xBA, 0x04, 0x11, 0x02, 0x38, 0x01}},
        {"step time 999",
         StepTimeFrame(1, 2, 3, 999),
         {0xAB, 0xBA, 0x08, 0x11, 0x00, 0x42, 0x01, 0x02, 0x03, 0x03, 0xEA}},
        {"step brightness 100",
         StepBrightnessFrame(0, 5, 4, 100),
         {0xAB, 0xBA, 0x08, 0x11, 0x00, 0x41, 0x00, 0x05, 0x04, 0x00, 0x64}},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToBytes(c.frame), c.expected);
        EXPECT_EQ(c.frame.Size(), c.expected.size());
        // Stops the case before byte 2 is read if a frame came out shorter than the smallest
        // layout.
        ASSERT_GE(c.frame.Size(), 6u);
        EXPECT_EQ(c.frame.Bytes()[2], c.frame.Size() - 3) << "length byte counts what follows it";
    }
}

TEST(Base255, SplitsAndJoinsStepValues) {
    struct Case {
        std::uint16_t value;
        std::uint8_t high;
        std::uint8_t low;
    };
    // A value splits as high × 255 + low, and low never reaches 255. For example, 300 = 1 × 255 +
    // 45 gives 0x01, 0x2D, and 999 = 3 × 255 + 234 gives 0x03, 0xEA. 65279 = 255 × 255 + 254 is
    // the largest value whose high digit fits a byte.
    const Case cases[] = {
        {0, 0x00, 0x00},   {100, 0x00, 0x64}, {254, 0x00, 0xFE}, {255, 0x01, 0x00},
        {300, 0x01, 0x2D}, {510, 0x02, 0x00}, {999, 0x03, 0xEA}, {65279, 0xFF, 0xFE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const Base255Digits digits = SplitBase255(c.value);
        EXPECT_EQ(digits.high, c.high);
        EXPECT_EQ(digits.low, c.low);
        EXPECT_EQ(JoinBase255(digits.high, digits.low), c.value);
    }
}

TEST(Base255, HighDigitWrapsFrom65280On) {
    // 65280 is 256 × 255, so the high digit 256 keeps only its low byte, 0. 65535 is 257 × 255,
    // giving high 1 and low 0.
    EXPECT_EQ(SplitBase255(65280).high, 0x00);
    EXPECT_EQ(SplitBase255(65280).low, 0x00);
    EXPECT_EQ(SplitBase255(65535).high, 0x01);
    EXPECT_EQ(SplitBase255(65535).low, 0x00);
}

}  // namespace
}  // namespace lumet
