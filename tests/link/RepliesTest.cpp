/*
 * Tests that each reply type encodes to the exact bytes the controller sends and parses them back
 * unchanged. The round-trip tests push every byte value, or the whole two-digit base-255 range,
 * through Encode and Parse. The layout tests pin single bytes to their positions. Every reply type
 * also goes through RefusesPartsAndOtherKinds. A last test checks that each host command's
 * argument count matches the length of the frame built for it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "link/Frames.h"
#include "link/Protocol.h"
#include "link/Replies.h"

namespace lumet {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Every shorter payload, and one of another kind, is refused.
template <class Reply>
void RefusesPartsAndOtherKinds(const Reply& reply) {
    // kSize is the exact encoded length, so every prefix from 0 to kSize - 1 bytes is an
    // incomplete payload and must parse to nothing.
    Bytes bytes = reply.Encode();
    ASSERT_EQ(bytes.size(), Reply::kSize);
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        EXPECT_FALSE(Reply::Parse(std::span(bytes).first(size))) << size << " bytes";
    }
    // Parse takes only the first kSize bytes, so an extra trailing byte must leave the result
    // equal to the original.
    bytes.push_back(0x55);
    EXPECT_EQ(Reply::Parse(bytes), reply) << "bytes after the payload are not its own";
    // Overwriting the kind byte with 'R', the first byte of an acknowledgement, turns this into a
    // payload of another kind.
    bytes[0] = 'R';
    EXPECT_FALSE(Reply::Parse(bytes));
}

TEST(Replies, SixChannelBlockRoundTripsEveryByteValue) {
    for (int value = 0; value < 256; ++value) {
        SixChannelBlock block;
        block.logo = static_cast<std::uint8_t>(value);
        // Fan runs opposite to logo, so the two header bytes differ in every pass except none.
        block.fan = static_cast<std::uint8_t>(255 - value);
        for (std::size_t k = 0; k < block.channels.size(); ++k) {
            const auto v = [&](int offset) {
                // The 7 * k offset gives each channel its own values, and the uint8 cast wraps
                // them, so high passes also cross through 0.
                return static_cast<std::uint8_t>(value + offset + 7 * k);
            };
            block.channels[k] = {v(0), v(1), v(2), v(3), v(4)};
        }
        ASSERT_EQ(SixChannelBlock::Parse(block.Encode()), block) << value;
    }
    RefusesPartsAndOtherKinds(SixChannelBlock{});
}

// The layout, byte by byte, as the controller sends it.
TEST(Replies, SixChannelBlockLayout) {
    SixChannelBlock block;
    block.logo = 1;
    block.fan = 2;
    block.channels[1] = {77, 1, 9, 200, 1};
    const Bytes bytes = block.Encode();
    // 'Q' tags the block, then logo and fan follow. Each channel takes six bytes from byte 3,
    // which puts channel 1 at bytes 9 to 14.
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 3), (Bytes{'Q', 1, 2}));
    // The five given values travel with a 0 inserted before the last one, so {77, 1, 9, 200, 1}
    // becomes 77 1 9 200 0 1.
    EXPECT_EQ(Bytes(bytes.begin() + 9, bytes.begin() + 15), (Bytes{77, 1, 9, 200, 0, 1}));
}

TEST(Replies, StoredModesRoundTripEveryByteValue) {
    for (int value = 0; value < 256; ++value) {
        const auto v = [&](int offset) { return static_cast<std::uint8_t>(value + offset); };
        const StoredModes stored{{v(0), v(1), v(2), v(3)}};
        ASSERT_EQ(StoredModes::Parse(stored.Encode()), stored) << value;
    }
    // In this encoding each of the four modes takes two bytes after 'Q', a 0 and then the mode.
    EXPECT_EQ((StoredModes{{1, 0, 2, 1}}.Encode()), (Bytes{'Q', 0, 1, 0, 0, 0, 2, 0, 1}));
    RefusesPartsAndOtherKinds(StoredModes{});
}

// Each step value over the whole range two base-255 digits carry, 0 to 65024, 144 at a time.
TEST(Replies, ProductStepBlockRoundTripsTheWholeRange) {
    ProductStepBlock block;
    block.logo = 1;
    block.products = {0, 5, 3, 255};
    constexpr std::uint32_t kMax = ProductStepBlock::kMaxValue;
    // 4 channels × 6 products × 6 steps is 144 steps, and each step takes one value per pass. kMax
    // is 254 × 255 + 254 = 65024, and min caps the values of the last pass at it.
    for (std::uint32_t base = 0; base <= kMax; base += 144) {
        std::uint32_t value = base;
        for (auto& channel : block.steps) {
            for (auto& product : channel) {
                for (ProductStepBlock::Step& step : product) {
                    const auto v = static_cast<std::uint16_t>(std::min(value++, kMax));
                    // The second field gets the complement, so the two fields sweep the range in
                    // opposite directions.
                    step = {v, static_cast<std::uint16_t>(kMax - v)};
                }
            }
        }
        ASSERT_EQ(ProductStepBlock::Parse(block.Encode()), block) << base;
    }
    const Bytes bytes = block.Encode();
    // 584 is 8 header bytes plus 144 steps of 4 bytes each.
    EXPECT_EQ(bytes.size(), 584u);
    // The header is 'Q', the logo, two zero bytes, and then the four products in bytes 4 to 7.
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 8), (Bytes{'Q', 1, 0, 0, 0, 5, 3, 255}));
    RefusesPartsAndOtherKinds(ProductStepBlock{});
}

TEST(Replies, ProductStepStepsTravelInBase255HighFirst) {
    ProductStepBlock block;
    block.steps[0][0][0] = {300, 999};
    block.steps[3][5][5] = {255, 254};
    const Bytes bytes = block.Encode();
    // 300 = 1 × 255 + 45 and 999 = 3 × 255 + 234, each written high digit first, with the first
    // field before the second.
    EXPECT_EQ(Bytes(bytes.begin() + 8, bytes.begin() + 12), (Bytes{1, 45, 3, 234}));
    // The last step closes the block: 255 = 1 × 255 + 0, and 254 is 0 × 255 + 254.
    EXPECT_EQ(Bytes(bytes.end() - 4, bytes.end()), (Bytes{1, 0, 0, 254}));
}

TEST(Replies, AnnouncementRoundTripsEveryKind) {
    for (int kind = 0; kind < 256; ++kind) {
        const Announcement announcement{static_cast<std::uint8_t>(kind)};
        ASSERT_EQ(Announcement::Parse(announcement.Encode()), announcement);
    }
    // An announcement is 'P' followed by its kind byte.
    EXPECT_EQ(Announcement{2}.Encode(), (Bytes{'P', 2}));
    RefusesPartsAndOtherKinds(Announcement{1});
}

// The argument count of each command agrees with the frames the host builds.
TEST(Protocol, ArgumentCountsMatchTheFrames) {
    // For each of these frames byte 5 holds the command code and its arguments follow it, so the
    // frame length is 6 plus the argument count.
    const struct {
        RequestFrame frame;
    } cases[] = {{ParameterReadFrame(1)},       {SaveParametersFrame(0)},
                 {LogoLampFrame(1, 1)},         {FanFrame(1, 0)},
                 {BrightnessFrame(1, 2, 3)},    {WorkModeFrame(1, 2, 1)},
                 {OnDelayFrame(1, 2, 3)},       {OffDelayFrame(1, 2, 3)},
                 {ChannelEnableFrame(1, 2, 1)}, {StepBrightnessFrame(1, 2, 3, 300)},
                 {StepTimeFrame(1, 2, 3, 999)}};
    for (const auto& c : cases) {
        const auto bytes = c.frame.Bytes();
        const auto arguments = protocol::DeviceArgumentCount(bytes[5]);
        ASSERT_TRUE(arguments) << int{bytes[5]};
        EXPECT_EQ(bytes.size(), 6 + *arguments) << int{bytes[5]};
    }
    // 0x00 has no entry in the command table.
    EXPECT_FALSE(protocol::DeviceArgumentCount(0x00));
    EXPECT_FALSE(protocol::DeviceArgumentCount(0xFC)) << "the probe is a class-0x10 command";
}

}  // namespace
}  // namespace lumet
