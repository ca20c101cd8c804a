/*
 * Tests the simulated controller line by sending request frames and inspecting the raw replies.
 * Controllers are addressed by device ID, absent IDs stay silent, and each controller's parameter
 * block reflects the frames it has received. Product-step lines lay out a larger table with values
 * in base 255 and keep a saved copy. A trace callback reports received frames, replies and skipped
 * bytes.
 */
#include <gtest/gtest.h>

#include "link/Frames.h"
#include "sim/ControllerLine.h"

namespace lumet::sim {
namespace {

// The fixed reply expected from a controller that accepts a probe or an ID assignment.
const Bytes kAcknowledgement{0xCD, 0xDC, 0x03, 'R', 'o', 'k'};

Bytes Send(ControllerLine& line, const RequestFrame& frame) {
    return line.Receive(frame.Bytes());
}

// The payload of a reply frame, after its three header bytes.
Bytes Payload(const Bytes& reply) {
    EXPECT_GE(reply.size(), 3u);
    return reply.size() < 3 ? Bytes{} : Bytes(reply.begin() + 3, reply.end());
}

TEST(SixChannelLine, OnlyPresentControllersAcknowledgeTheProbe) {
    ControllerLine line = ControllerLine::SixChannel({0, 2});
    EXPECT_EQ(Send(line, ProbeFrame(0)), kAcknowledgement);
    EXPECT_TRUE(Send(line, ProbeFrame(1)).empty());
    EXPECT_EQ(Send(line, ProbeFrame(2)), kAcknowledgement);
}

TEST(SixChannelLine, ParameterBlockReflectsTheCommandsReceived) {
    ControllerLine line = ControllerLine::SixChannel({0, 2});
    Send(line, BrightnessFrame(2, 1, 77));
    Send(line, WorkModeFrame(2, 1, 1));
    Send(line, OnDelayFrame(2, 1, 200));
    Send(line, OffDelayFrame(2, 1, 9));
    Send(line, ChannelEnableFrame(2, 1, 0));
    Send(line, LogoLampFrame(2, 0));
    Send(line, FanFrame(2, 0));
    Send(line, BrightnessFrame(1, 1, 5));  // nobody at ID 1

    const Bytes reply = Send(line, ParameterReadFrame(2));
    // The length byte counts payload bytes after the three-byte header: 3 leading block bytes plus
    // six channels of six bytes, 3 + 36 = 39.
    ASSERT_EQ(reply.size(), 3u + 39u);
    EXPECT_EQ(reply[2], 39);
    const Bytes block = Payload(reply);
    EXPECT_EQ(block[0], 'Q');
    EXPECT_EQ(block[1], 0) << "logo";
    EXPECT_EQ(block[2], 0) << "fan";
    // Channel 0 takes block bytes 3 to 8, so channel 1 starts at 3 + 6 = 9 and ends before 15.
    const Bytes channel1(block.begin() + 9, block.begin() + 15);
    EXPECT_EQ(channel1, (Bytes{77, 0, 9, 200, 0, 1}));

    const Bytes other = Payload(Send(line, ParameterReadFrame(0)));
    // The brightness frame for ID 1 went nowhere, and controller 0's channel 1 keeps its own
    // value.
    EXPECT_NE(other[9], 77) << "controller 0 is untouched";
}

// Frames that a six-channel controller has no use for are ignored; save-parameters
// carries no argument at all, so nothing may be read after it.
TEST(SixChannelLine, IgnoresTheProductStepFrames) {
    ControllerLine line = ControllerLine::SixChannel({0});
    const Bytes before = Send(line, ParameterReadFrame(0));
    for (const RequestFrame& frame :
         {SaveParametersFrame(0), StepBrightnessFrame(1, 2, 3, 300), StepTimeFrame(0, 0, 0, 999)}) {
        EXPECT_TRUE(Send(line, frame).empty());
    }
    // None of the product-step frames changed the six-channel controller's parameter block.
    EXPECT_EQ(Send(line, ParameterReadFrame(0)), before);
}

TEST(SixChannelLine, IdAssignmentMovesTheControllerLastAddressed) {
    ControllerLine line = ControllerLine::SixChannel({0, 2});
    // This read makes controller 2 the last one addressed. The ID assignment then moves it from 2
    // to 3.
    Send(line, ParameterReadFrame(2));
    EXPECT_EQ(Send(line, IdAssignmentFrame(3)), kAcknowledgement);
    EXPECT_TRUE(Send(line, ProbeFrame(2)).empty());
    EXPECT_EQ(Send(line, ProbeFrame(3)), kAcknowledgement);
    // Assigning an ID already in use is refused with no reply, and the controller keeps ID 3.
    EXPECT_TRUE(Send(line, IdAssignmentFrame(0)).empty()) << "ID 0 is taken";
    EXPECT_EQ(Send(line, ProbeFrame(3)), kAcknowledgement);
}

TEST(SixChannelLine, StoredConfigurationCarriesTheFirstFourModes) {
    ControllerLine line = ControllerLine::SixChannel({1});
    Send(line, WorkModeFrame(1, 0, 1));
    Send(line, WorkModeFrame(1, 3, 1));
    // The 9-byte payload is 'Q' followed by four byte pairs. The second byte of each pair holds
    // the mode of channels 0 to 3, so the modes set on channels 0 and 3 show as 1 and the others
    // as 0.
    const Bytes payload = Payload(line.StoredConfigurationReply(std::nullopt));
    ASSERT_EQ(payload.size(), 9u);
    EXPECT_EQ(payload[0], 'Q');
    EXPECT_EQ((Bytes{payload[2], payload[4], payload[6], payload[8]}), (Bytes{1, 1, 0, 1}));
    // ID 0 is not on this line, so asking for its stored configuration yields an empty reply.
    EXPECT_TRUE(line.StoredConfigurationReply(std::uint8_t{0}).empty());
}

TEST(ProductStepLine, BlockReflectsStepFramesInBase255) {
    ControllerLine line = ControllerLine::ProductStep();
    Send(line, StepTimeFrame(0, 0, 0, 999));
    Send(line, StepBrightnessFrame(0, 0, 0, 50));
    Send(line, StepTimeFrame(3, 5, 5, 300));
    Send(line, StepTimeFrame(4, 0, 0, 1));  // no channel 4: ignored
    const Bytes reply = Send(line, ParameterReadFrame(0));
    const Bytes block = Payload(reply);
    // The block is 8 leading bytes plus 4-byte entries, 584 bytes in all. That exceeds 255, so the
    // one-byte length field is pinned at 0xFF.
    ASSERT_EQ(block.size(), 584u);
    EXPECT_EQ(reply[2], 0xFF) << "the length byte saturates";
    EXPECT_EQ(block[0], 'Q');
    // The first entry, for (0,0,0), holds brightness 50 as 0x00 0x32 and time 999 as 3·255 + 234,
    // which is 0x03 0xEA.
    EXPECT_EQ((Bytes(block.begin() + 8, block.begin() + 12)), (Bytes{0x00, 0x32, 0x03, 0xEA}));
    // The last entry, at offset 580, belongs to (3,5,5): time 300 is 1·255 + 45, which is 0x01
    // 0x2D, and its brightness was never set.
    EXPECT_EQ((Bytes(block.begin() + 580, block.end())), (Bytes{0x00, 0x00, 0x01, 0x2D}));
    EXPECT_TRUE(Send(line, ParameterReadFrame(1)).empty()) << "only device ID 0 answers";
}

TEST(ProductStepLine, SaveKeepsTheTable) {
    ControllerLine line = ControllerLine::ProductStep();
    Send(line, StepTimeFrame(1, 2, 3, 500));
    Send(line, SaveParametersFrame(0));
    Send(line, StepTimeFrame(1, 2, 3, 7));
    const auto& controller = *line.ProductStepControllerState();
    // The save copied the table at that moment, so the later time change appears only in steps.
    EXPECT_EQ(controller.savedSteps[1][2][3].time, 500);
    EXPECT_EQ(controller.steps[1][2][3].time, 7);
}

TEST(ControllerLine, AnnouncementNamesTheKind) {
    EXPECT_EQ(ControllerLine::Announcement(2), (Bytes{0xCD, 0xDC, 0x02, 'P', 2}));
}

TEST(ControllerLine, TracesFramesBothWays) {
    ControllerLine line = ControllerLine::SixChannel({0});
    std::vector<std::pair<ControllerLine::Direction, Bytes>> seen;
    line.SetTrace([&](ControllerLine::Direction d, std::span<const std::uint8_t> bytes) {
        seen.emplace_back(d, Bytes(bytes.begin(), bytes.end()));
    });
    // One stray byte comes before a whole frame. The expected trace lists the received frame, then
    // the reply, and reports the stray byte last.
    const Bytes stream{0x55, 0xAB, 0xBA, 0x03, 0x10, 0xFC, 0x00};
    line.Receive(stream);
    using D = ControllerLine::Direction;
    EXPECT_EQ(seen, (std::vector<std::pair<D, Bytes>>{
                        {D::Received, Bytes(stream.begin() + 1, stream.end())},
                        {D::Sent, kAcknowledgement},
                        {D::Noise, {0x55}}}));
}

}  // namespace
}  // namespace lumet::sim
