/*
 * Drives ControllerClient through a LineSession over FakeSerialLibrary, where each written frame
 * is answered by a simulated sim::ControllerLine. It checks detection, parameter reads and writes,
 * ID assignment and the wait for stored modes. The fixture's sleeper adds each requested wait to
 * slept and advances an optional SlowLine, so time moves only when the client sleeps and durations
 * can be compared exactly. Most tests run under both Timing values. serial.pending and
 * serial.received put bytes on the line ahead of a request, and writeResult makes writes fail from
 * a chosen point.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "link/ControllerClient.h"
#include "sim/ControllerLine.h"
#include "support/FakeSerialLibrary.h"
#include "support/SlowLine.h"

namespace lumet {

// Lets gtest print a Detection in failure messages; it sits in namespace lumet, beside the type,
// so that gtest's lookup finds it.
void PrintTo(const ControllerClient::Detection& detection, std::ostream* out) {
    *out << "device IDs " << ::testing::PrintToString(detection.deviceIds) << ", "
         << detection.strayBytes << " stray bytes";
}

namespace {

using namespace std::chrono_literals;
using testing::FakeSerialLibrary;
using IdList = std::vector<std::uint8_t>;
using Detection = ControllerClient::Detection;

// The client against the simulator's controllers, with time that passes only
// as the client sleeps.
class ControllerClientTest : public ::testing::Test {
protected:
    // Replaces the simulator, responder, session and client for one line; the session is emplaced
    // before the client because the client is built on *session.
    void UseLine(sim::ControllerLine line, Timing timing = Timing::ReplyDriven) {
        controllers = std::move(line);
        // Whatever the simulator answers to a written frame is what the fake hands back.
        serial.responder = [this](std::span<const std::uint8_t> bytes) {
            return controllers.Receive(bytes);
        };
        // Cleared before the new session exists, so a SlowLine from an earlier loop pass cannot
        // hold bytes back from this one; a test that wants one emplaces it after UseLine.
        slowLine.reset();
        session.emplace(
            serial, 1,
            [this](std::chrono::milliseconds d) {
                slept += d;
                if (slowLine) {
                    // Bytes a SlowLine holds back are released only as this simulated time passes.
                    slowLine->Pass(d);
                }
                // Reports the whole requested time as slept, so the session never sees a short or
                // long sleep.
                return std::chrono::microseconds(d);
            },
            timing);
        client.emplace(*session);
    }

    FakeSerialLibrary serial;
    sim::ControllerLine controllers = sim::ControllerLine::SixChannel({});
    std::chrono::milliseconds slept{0};
    std::optional<testing::SlowLine> slowLine;
    std::optional<LineSession> session;
    std::optional<ControllerClient> client;
};

TEST_F(ControllerClientTest, DetectionFindsTheAnsweringIdsAndSilenceCostsTheWindowsWait) {
    for (const Timing timing : {Timing::ReplyDriven, Timing::Fixed}) {
        SCOPED_TRACE(timing == Timing::Fixed ? "fixed" : "reply-driven");
        // Reset on each pass so each timing's total is measured on its own.
        slept = 0ms;
        UseLine(sim::ControllerLine::SixChannel({0, 2}), timing);
        IdList probed;
        // Detect gives the answering IDs and no stray bytes; the callback records each ID as it is
        // probed.
        EXPECT_EQ(client->Detect([&](std::uint8_t id) { probed.push_back(id); }),
                  (Detection{{0, 2}, 0}));
        // Every ID from 0 to 3 is probed in order, silent ones included. The 1800 ms is two silent
        // IDs at 900 ms each, and fixed waits add 1200 ms, which is four answers at 300 ms.
        EXPECT_EQ(probed, (IdList{0, 1, 2, 3}));
        // Two silent IDs cost 900 ms each; each of the two answers of an ID
        // costs the first interval with fixed waits and nothing more than the
        // bytes' arrival otherwise.
        EXPECT_EQ(slept, timing == Timing::Fixed ? 3000ms : 1800ms);
    }
}

// A stored-configuration reply sent unasked while the port was idle is no
// answer to the probe written after it.
TEST_F(ControllerClientTest, BytesThatCameBeforeAProbeDoNotHideItsAnswer) {
    for (const Timing timing : {Timing::ReplyDriven, Timing::Fixed}) {
        SCOPED_TRACE(timing == Timing::Fixed ? "fixed" : "reply-driven");
        UseLine(sim::ControllerLine::SixChannel({0, 2}), timing);
        // A stored-configuration reply from controller 0 is already waiting before the first
        // probe, yet Detect must still report exactly 0 and 2 with no stray bytes.
        serial.pending = controllers.StoredConfigurationReply(0);
        EXPECT_EQ(client->Detect(), (Detection{{0, 2}, 0}));
    }
}

// A reply left on the line (by a read that gave up, by another program) is no
// answer to the request written after it: a read never brings back another
// controller's settings, and an assignment nobody took is not taken for done.
TEST_F(ControllerClientTest, BytesThatCameBeforeARequestAreNoReplyToIt) {
    const auto reply = [this](const RequestFrame& frame) {
        return controllers.Receive(frame.Bytes());
    };
    for (const Timing timing : {Timing::ReplyDriven, Timing::Fixed}) {
        SCOPED_TRACE(timing == Timing::Fixed ? "fixed" : "reply-driven");
        UseLine(sim::ControllerLine::SixChannel({0, 2}), timing);
        // Switching controller 0's logo lamp off makes its block differ from controller 2's, whose
        // logo stays 1, so a wrong block shows up as logo 0.
        reply(LogoLampFrame(0, 0));
        const std::vector<std::uint8_t> controller0 = reply(ParameterReadFrame(0));
        // Controller 0's whole reply is put back on the line ahead of the read of controller 2.
        serial.pending = controller0;
        const auto six = client->ReadSixChannel(2);
        ASSERT_TRUE(six);
        EXPECT_EQ(six->logo, 1) << "controller 0's block";
        // Placed again before the second read, so ReadParameters meets the same leftover reply.
        serial.pending = controller0;
        const auto block = client->ReadParameters(2);
        ASSERT_TRUE(block);
        EXPECT_EQ(std::get<SixChannelBlock>(*block).logo, 1) << "controller 0's block";

        // On a line with no controllers, the only acknowledgement present is the leftover one, so
        // AssignId must report failure.
        UseLine(sim::ControllerLine::SixChannel({}), timing);
        serial.pending = sim::EncodeReply(protocol::kAcknowledgement);
        EXPECT_FALSE(client->AssignId(3));
    }
}

// Through a line that hands each acknowledgement over after its probe's wait,
// every one would pass for the next ID's answer.
TEST_F(ControllerClientTest, RepliesTooLateForTheirProbesFindNoController) {
    for (const Timing timing : {Timing::ReplyDriven, Timing::Fixed}) {
        SCOPED_TRACE(timing == Timing::Fixed ? "fixed" : "reply-driven");
        UseLine(sim::ControllerLine::SixChannel({0, 2}), timing);
        // Each reply arrives 950 ms after its frame, later than a probe's 900 ms of silence, so it
        // would land during the next ID's wait.
        slowLine.emplace(serial, controllers, 950ms);
        // Neither ID is found, and the two late acknowledgements of six bytes each are counted as
        // stray.
        EXPECT_EQ(client->Detect(), (Detection{{}, 2 * 6})) << "two acknowledgements";
    }
}

TEST_F(ControllerClientTest, ControllersAreFoundThroughNoiseWhichIsCounted) {
    for (const Timing timing : {Timing::ReplyDriven, Timing::Fixed}) {
        SCOPED_TRACE(timing == Timing::Fixed ? "fixed" : "reply-driven");
        UseLine(sim::ControllerLine::SixChannel({0, 2}), timing);
        slowLine.emplace(serial, controllers, 0ms, 20);
        const auto detection = client->Detect();
        ASSERT_TRUE(detection);
        EXPECT_EQ(detection->deviceIds, (IdList{0, 2}));
        // Only some count is required, not an exact one.
        EXPECT_GT(detection->strayBytes, 0u);
    }
}

TEST_F(ControllerClientTest, ALineThatDiesMidDetectionIsNotReportedAsSilence) {
    UseLine(sim::ControllerLine::SixChannel({0, 2}));
    const auto found = client->Detect([&](std::uint8_t id) {
        if (id == 1) {
            // From the moment ID 1 is probed, writes report -1. Detect must then end in nullopt
            // with WriteFailed, rather than return the IDs found so far or treat the rest as
            // silence.
            serial.writeResult = -1;
        }
    });
    EXPECT_EQ(found, std::nullopt);
    EXPECT_EQ(session->Failure(), LineFailure::WriteFailed);
}

TEST_F(ControllerClientTest, ReadsEitherKindOfParameterBlock) {
    UseLine(sim::ControllerLine::SixChannel({2}));
    const auto six = client->ReadParameters(2);
    ASSERT_TRUE(six);
    ASSERT_TRUE(std::holds_alternative<SixChannelBlock>(*six));
    EXPECT_EQ(std::get<SixChannelBlock>(*six).channels[1].brightness, 80);
    // Both read paths must give the same block for the same controller.
    EXPECT_EQ(client->ReadSixChannel(2), std::get<SixChannelBlock>(*six));
    // ID 1 is absent from this line, so the read fails with NoAnswer.
    EXPECT_EQ(client->ReadParameters(1), std::nullopt);
    EXPECT_EQ(session->Failure(), LineFailure::NoAnswer);

    UseLine(sim::ControllerLine::ProductStep());
    const auto productStep = client->ReadParameters(0);
    ASSERT_TRUE(productStep);
    EXPECT_TRUE(std::holds_alternative<ProductStepBlock>(*productStep));
    // The six-channel read does not take a product/step block for its own.
    EXPECT_EQ(client->ReadSixChannel(0), std::nullopt);
}

TEST_F(ControllerClientTest, WrittenSettingsReadBackEqual) {
    UseLine(sim::ControllerLine::SixChannel({1, 3}));
    SixChannelBlock settings;
    settings.logo = 0;
    settings.fan = 1;
    // Values differ from channel to channel in all five fields, so a value written to the wrong
    // channel shows up on read-back.
    for (std::size_t k = 0; k < settings.channels.size(); ++k) {
        settings.channels[k] = {static_cast<std::uint8_t>(250 - k),
                                static_cast<std::uint8_t>(k % 2),
                                static_cast<std::uint8_t>(200 + k), static_cast<std::uint8_t>(k),
                                static_cast<std::uint8_t>((k + 1) % 2)};
    }
    ASSERT_TRUE(client->Write(3, settings).complete);
    EXPECT_EQ(client->ReadSixChannel(3), settings);
    // Controller 1 was not written, so its block must still differ.
    EXPECT_NE(client->ReadSixChannel(1), settings);

    UseLine(sim::ControllerLine::ProductStep());
    ProductStepBlock table;
    table.logo = 1;
    // The last entry of the 4 × 6 × 6 table, with 999 needing both digits of a step value, and one
    // interior entry.
    table.steps[3][5][5] = {100, 999};
    table.steps[0][2][4] = {55, 1};
    ASSERT_TRUE(client->Write(table).complete);
    const auto read = client->ReadParameters(0);
    ASSERT_TRUE(read);
    EXPECT_EQ(std::get<ProductStepBlock>(*read).steps, table.steps);
    EXPECT_EQ(std::get<ProductStepBlock>(*read).logo, 1);
    // Kept by the controller, not only set.
    EXPECT_EQ(controllers.ProductStepControllerState()->savedSteps, table.steps);
}

// A value counts once the line took its frame whole.
TEST_F(ControllerClientTest, AWriteCutShortSaysHowManyValuesWentOut) {
    // Makes the line refuse writes from the refused-th frame on. The responder counts frames,
    // answers none, and sets writeResult to -1 when that frame arrives. The reset first keeps a
    // refusal from the previous write from carrying over.
    const auto refuseFrom = [this](int refused) {
        serial.writeResult.reset();
        serial.responder = [this, refused, frames = 0](std::span<const std::uint8_t>) mutable {
            if (++frames == refused) {
                serial.writeResult = -1;
            }
            return std::vector<std::uint8_t>{};
        };
    };
    UseLine(sim::ControllerLine::SixChannel({1}));
    refuseFrom(10);
    const ControllerClient::Written six = client->Write(1, SixChannelBlock{});
    EXPECT_EQ(six.values, 9u);
    // 32 is six channels of five fields plus logo lamp and fan; the tenth frame failing leaves
    // nine values counted.
    EXPECT_EQ(six.of, 32u);
    EXPECT_FALSE(six.complete);
    EXPECT_EQ(session->Failure(), LineFailure::WriteFailed);

    refuseFrom(4 * 6 * 6 * 2 + 2 + 1);  // the request to keep them
    const ControllerClient::Written table = client->Write(ProductStepBlock{});
    // 290 is 4 × 6 × 6 steps of two values plus logo and fan. All of them went out, but the
    // refused request to keep them still leaves the write incomplete.
    EXPECT_EQ(table.values, table.of);
    EXPECT_EQ(table.of, 290u);
    EXPECT_FALSE(table.complete);
}

TEST_F(ControllerClientTest, IdAssignmentIsAcknowledgedOnlyForAFreeId) {
    UseLine(sim::ControllerLine::SixChannel({0, 2}));
    ASSERT_TRUE(client->ReadSixChannel(0));
    // ID 2 already answers, so no acknowledgement comes and the failure is NoAnswer.
    EXPECT_FALSE(client->AssignId(2));
    EXPECT_EQ(session->Failure(), LineFailure::NoAnswer);
    EXPECT_TRUE(client->AssignId(3));
    // ID 0 no longer answers and 3 does, so controller 0 is the one that took ID 3.
    EXPECT_EQ(client->Detect(), (Detection{{2, 3}, 0}));
}

TEST_F(ControllerClientTest, StoredModesArriveUnaskedOrNotAtAll) {
    UseLine(sim::ControllerLine::SixChannel({0}));
    slept = 0ms;
    // With nothing arriving, the 5 s limit costs three reads two seconds apart.
    EXPECT_EQ(client->AwaitStoredModes(5s), std::nullopt);
    EXPECT_EQ(slept, 6s);  // read every other second, as the window does

    // Two empty reads, then the reply, all well inside the 10 s given.
    serial.received = {{}, {}, controllers.StoredConfigurationReply(0)};
    const auto modes = client->AwaitStoredModes(10s);
    ASSERT_TRUE(modes);
    EXPECT_EQ(modes->modes, (std::array<std::uint8_t, 4>{0, 1, 0, 1}));
}

}  // namespace
}  // namespace lumet
