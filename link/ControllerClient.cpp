/*
 * Turns each controller operation into whole exchanges on one LineSession. A question clears stale
 * input, writes one request frame and waits for a reply its acceptor takes. A write sends one
 * unanswered frame per value, in the order of the field tables from ParameterFields, and can end
 * with a request to keep them. Nothing here records why an exchange failed; the session keeps
 * that, and FaultOf reads the line's failure first and the count of bytes heard after it.
 */
#include "link/ControllerClient.h"

#include "link/ParameterFields.h"
#include "link/Reply.h"

namespace lumet {

namespace {

// Acceptor for Await: a payload is taken only when the block's own parser accepts it, so a reply
// of another kind or one cut short is not taken.
template <typename Block>
bool Parses(std::span<const std::uint8_t> payload) {
    return Block::Parse(payload).has_value();
}

template <typename Block>
void AppendSwitches(std::vector<RequestFrame>& values, std::uint8_t deviceId,
                    const Block& settings) {
    // One frame per switch field of the block, its value read through the field's member pointer.
    for (const SwitchField<Block>& field : kSwitchFields<Block>) {
        values.push_back(FieldFrame(field, deviceId, settings.*field.member));
    }
}

}  // namespace

ExchangeFault FaultOf(const LineSession& line) {
    switch (line.Failure()) {
        case LineFailure::LineLost:
            return ExchangeFault::LineLost;
        case LineFailure::WriteFailed:
            return ExchangeFault::FrameRefused;
        case LineFailure::None:
        case LineFailure::NoAnswer:
            break;
    }
    // Reached only when the line itself is fine or merely unanswered; then any byte heard means
    // something came that was not the reply asked for.
    return line.BytesHeard() > 0 ? ExchangeFault::NoWholeReply : ExchangeFault::Silence;
}

std::optional<std::uint8_t> OnlyDeviceId(const ParameterBlock& kind) {
    // A six-channel block names no single ID, so any ID stays allowed for it.
    if (std::holds_alternative<ProductStepBlock>(kind)) {
        return protocol::kProductStepDeviceId;
    }
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> ControllerClient::Ask(
    const RequestFrame& frame, const ReplyWait& wait, const LineSession::Acceptor& accepts) {
    // What came before the request (a reply that came late for an earlier one,
    // another program's, one sent unasked) cannot answer it: a reply names no
    // device ID, so it would pass for this controller's.
    line_.DiscardInput();
    if (!line_.Send(frame)) {
        return std::nullopt;
    }
    return line_.Await(wait, accepts);
}

bool ControllerClient::Probe(std::uint8_t deviceId) {
    return Ask(ProbeFrame(deviceId), waits::kProbe, IsAcknowledgement).has_value();
}

std::optional<ControllerClient::Detection> ControllerClient::Detect(
    const std::function<void(std::uint8_t)>& probing) {
    // An acknowledgement names no device ID, so one that came late for an
    // earlier probe would pass for this one's answer; an ID counts only when a
    // second probe, written after the first answer, is answered too.
    constexpr int kProbesPerId = 2;
    Detection detection;
    for (std::uint8_t deviceId = 0; deviceId < protocol::kDeviceIdCount; ++deviceId) {
        if (probing) {
            probing(deviceId);
        }
        bool answered = true;
        std::size_t heard = 0;
        // The loop stops at the first unanswered probe, so a silent ID costs one probe wait and an
        // answering ID costs two exchanges.
        for (int probe = 0; probe < kProbesPerId && answered; ++probe) {
            answered = Probe(deviceId);
            // A lost line or a refused write ends the whole detection with nothing rather than
            // marking the remaining IDs silent.
            if (!answered && line_.Failure() != LineFailure::NoAnswer) {
                return std::nullopt;
            }
            // Summed over both probes, so when the second probe goes unanswered the bytes of the
            // first answer count as stray too.
            heard += line_.BytesHeard();
        }
        if (answered) {
            detection.deviceIds.push_back(deviceId);
        } else {
            detection.strayBytes += heard;
        }
    }
    return detection;
}

std::optional<SixChannelBlock> ControllerClient::ReadSixChannel(std::uint8_t deviceId) {
    const auto payload =
        Ask(ParameterReadFrame(deviceId), waits::kSixChannelRead, Parses<SixChannelBlock>);
    return payload ? SixChannelBlock::Parse(*payload) : std::nullopt;
}

std::optional<ParameterBlock> ControllerClient::ReadParameters(std::uint8_t deviceId) {
    // Accepts with the six-channel parser, since both kinds begin like a six-channel block, but
    // waits as long as the longer product/step read.
    const auto payload =
        Ask(ParameterReadFrame(deviceId), waits::kProductStepRead, Parses<SixChannelBlock>);
    if (!payload) {
        return std::nullopt;
    }
    // Both blocks begin alike; only the product/step block is that long.
    if (payload->size() >= ProductStepBlock::kSize) {
        return ProductStepBlock::Parse(*payload).value();
    }
    return SixChannelBlock::Parse(*payload).value();
}

bool ControllerClient::AssignId(std::uint8_t newDeviceId) {
    return Ask(IdAssignmentFrame(newDeviceId), waits::kIdAssignment, IsAcknowledgement).has_value();
}

std::optional<StoredModes> ControllerClient::AwaitStoredModes(std::chrono::seconds wait) {
    const auto interval = waits::kStoredModesInterval;
    // Attempts are the wait divided by the interval, rounded up and at least one; a 4 s wait over
    // a 300 ms interval gives (4000 + 299) / 300 = 14 attempts.
    const int attempts = static_cast<int>(std::max<std::chrono::milliseconds::rep>(
        1, (std::chrono::milliseconds(wait) + interval - std::chrono::milliseconds(1)) / interval));
    const auto payload =
        line_.Await({interval, attempts, waits::kStoredModesCapacity}, Parses<StoredModes>);
    return payload ? StoredModes::Parse(*payload) : std::nullopt;
}

ControllerClient::Written ControllerClient::Write(std::uint8_t deviceId,
                                                  const SixChannelBlock& settings) {
    std::vector<RequestFrame> values;
    // Frames go channel by channel, each channel's fields in table order, then the switches.
    for (std::uint8_t k = 0; k < settings.channels.size(); ++k) {
        for (const ChannelField& field : kChannelFields) {
            values.push_back(FieldFrame(field, deviceId, k, settings.channels[k].*field.member));
        }
    }
    AppendSwitches(values, deviceId, settings);
    // No keep request follows a six-channel write, so it is complete once every value frame went
    // out.
    return SendValues(values, std::nullopt);
}

ControllerClient::Written ControllerClient::Write(const ProductStepBlock& settings) {
    std::vector<RequestFrame> values;
    for (std::uint8_t c = 0; c < ProductStepBlock::kChannels; ++c) {
        for (std::uint8_t p = 0; p < ProductStepBlock::kProducts; ++p) {
            for (std::uint8_t s = 0; s < ProductStepBlock::kSteps; ++s) {
                for (const StepField& field : kStepFields) {
                    values.push_back(
                        FieldFrame(field, c, p, s, settings.steps[c][p][s].*field.member));
                }
            }
        }
    }
    // All step values are sent before the switches, and all of them to the product/step
    // controller's own ID.
    AppendSwitches(values, protocol::kProductStepDeviceId, settings);
    return SendValues(values, SaveParametersFrame(protocol::kProductStepDeviceId));
}

ControllerClient::Written ControllerClient::SendValues(const std::vector<RequestFrame>& values,
                                                       const std::optional<RequestFrame>& keep) {
    // `of` is fixed up front, so a partial write reports, for example, 12 of 40 values.
    Written written{0, values.size(), false};
    for (const RequestFrame& frame : values) {
        if (!line_.Send(frame)) {
            // Stops at the first frame the line refuses; later values are not tried and complete
            // stays false.
            return written;
        }
        ++written.values;
    }
    // With a keep frame that the line refuses, values can equal of while complete is still false.
    written.complete = !keep || line_.Send(*keep);
    return written;
}

}  // namespace lumet
