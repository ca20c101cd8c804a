/*
 * Plays the controllers of one serial line. Receive hands host bytes to a FrameReader, which cuts
 * them into whole request frames. Handle routes each frame by its class byte to the addressing
 * handler, or to the six-channel or product/step handler. Handlers change the addressed
 * controller's settings in place and return either nothing or one reply built by EncodeReply, and
 * Receive joins the replies in frame order. The factory decides whether the line holds six-channel
 * controllers or a single product/step controller, and lastAddressed_ carries the target of device
 * frames over to a later ID assignment.
 */
#include "sim/ControllerLine.h"

#include <algorithm>

#include "link/Base255.h"
#include "link/ParameterFields.h"
#include "link/Protocol.h"

namespace lumet::sim {

namespace {

using protocol::Command;
using protocol::FrameClass;

// Byte positions within a request frame.
constexpr std::size_t kClass = 3;
// Addressing frames put the command before the device ID and device frames put it after, so the
// two sets of offsets differ.
constexpr std::size_t kAddressingCommand = 4;
constexpr std::size_t kAddressingDevice = 5;
constexpr std::size_t kDevice = 4;
constexpr std::size_t kCommand = 5;
constexpr std::size_t kArgument = 6;

Bytes Acknowledgement() {
    return EncodeReply(protocol::kAcknowledgement);
}

}  // namespace

Bytes EncodeReply(std::span<const std::uint8_t> payload) {
    Bytes reply;
    reply.reserve(protocol::kReplyHeaderSize + payload.size());
    reply.push_back(protocol::kReplyStart0);
    reply.push_back(protocol::kReplyStart1);
    // The length byte saturates at 0xFF, yet the whole payload is still appended: a 300-byte
    // payload gives FF followed by all 300 bytes, while a 39-byte parameter block gives 3 + 39 =
    // 42 bytes.
    reply.push_back(static_cast<std::uint8_t>(std::min<std::size_t>(payload.size(), 0xFF)));
    reply.insert(reply.end(), payload.begin(), payload.end());
    return reply;
}

ControllerLine ControllerLine::SixChannel(const std::vector<std::uint8_t>& deviceIds) {
    ControllerLine line;
    for (const std::uint8_t id : deviceIds) {
        line.sixChannel_.push_back(SixChannelController::WithDefaults(id));
    }
    return line;
}

ControllerLine ControllerLine::ProductStep() {
    ControllerLine line;
    line.productStep_.emplace();
    return line;
}

Bytes ControllerLine::Receive(std::span<const std::uint8_t> bytes) {
    Bytes replies;
    // Each complete frame is handled as soon as it is cut, so two frames in one call give both
    // replies back to back; bytes of an unfinished frame stay in the reader for the next call.
    for (const Bytes& frame : reader_.Feed(bytes)) {
        if (trace_) {
            trace_(Direction::Received, frame);
        }
        const Bytes reply = Handle(frame);
        // A frame that needs no answer yields an empty reply and no Sent trace line.
        if (!reply.empty() && trace_) {
            trace_(Direction::Sent, reply);
        }
        replies.insert(replies.end(), reply.begin(), reply.end());
    }
    // Noise is traced once per call and after the frames, so its trace line can follow frames that
    // came after it in the stream.
    if (const Bytes noise = reader_.TakeSkipped(); !noise.empty() && trace_) {
        trace_(Direction::Noise, noise);
    }
    return replies;
}

Bytes ControllerLine::Handle(const Bytes& frame) {
    // The reader passes only frames of at least six bytes, so indices 3 to 5 exist here.
    if (frame[kClass] == static_cast<std::uint8_t>(FrameClass::Addressing)) {
        return HandleAddressing(frame[kAddressingCommand], frame[kAddressingDevice]);
    }
    const std::uint8_t deviceId = frame[kDevice];
    if (productStep_) {
        // On a product/step line any device ID other than the fixed one gets no reply.
        return deviceId == protocol::kProductStepDeviceId ? HandleProductStep(*productStep_, frame)
                                                          : Bytes{};
    }
    SixChannelController* controller = FindSixChannel(deviceId);
    if (controller == nullptr) {
        return {};
    }
    // The pointer difference gives the controller's index in sixChannel_; it stays valid because
    // nothing here adds or removes controllers after the factory has run.
    lastAddressed_ = static_cast<std::size_t>(controller - sixChannel_.data());
    return HandleSixChannel(*controller, frame);
}

Bytes ControllerLine::HandleAddressing(std::uint8_t command, std::uint8_t deviceId) {
    // For AssignId the byte in the device position is the new ID, not an address.
    if (command == static_cast<std::uint8_t>(Command::AssignId)) {
        return AssignId(deviceId);
    }
    // Any other addressing command is a probe: it is acknowledged only when a controller with that
    // ID is present, and gets silence otherwise.
    const bool present = productStep_ ? deviceId == protocol::kProductStepDeviceId
                                      : FindSixChannel(deviceId) != nullptr;
    return present ? Acknowledgement() : Bytes{};
}

// The frame names only the new ID; the controller last addressed takes it.
// An ID already held by another controller on the line is refused (no answer),
// as two controllers at one address could never be told apart again.
Bytes ControllerLine::AssignId(std::uint8_t newId) {
    // A product/step line has no six-channel controllers, so an assignment there goes unanswered.
    if (sixChannel_.empty()) {
        return {};
    }
    // lastAddressed_ starts at 0, so before any device frame the first controller in the list
    // takes the ID.
    SixChannelController& target = sixChannel_[lastAddressed_];
    const SixChannelController* holder = FindSixChannel(newId);
    // Giving a controller the ID it already holds is acknowledged, because the holder is the
    // target itself.
    if (holder != nullptr && holder != &target) {
        return {};
    }
    target.deviceId = newId;
    return Acknowledgement();
}

Bytes ControllerLine::HandleSixChannel(SixChannelController& controller, const Bytes& frame) {
    const std::uint8_t command = frame[kCommand];
    // A parameter read is the only six-channel command that gets a reply.
    if (command == static_cast<std::uint8_t>(Command::ReadParameters)) {
        return EncodeReply(controller.ParameterBlock());
    }
    // Switch fields are whole-controller settings taken from one argument byte; a null result
    // means the command is not in that table.
    if (const auto* field = FieldSetBy(kSwitchFields<SixChannelController>, command)) {
        controller.*field->member = frame[kArgument];
        return {};
    }
    // The rest carry a channel and a value; any other frame (save-parameters has no
    // argument at all) is not for this controller.
    const auto* field = FieldSetBy(kChannelFields, command);
    // Exactly two argument bytes are needed, channel then value, with the channel below 6. For
    // example, channel 4 with value 77 sets that field of channels[4] to 77, while channel 6 is
    // ignored.
    if (field == nullptr || frame.size() != kArgument + 2 ||
        frame[kArgument] >= SixChannelController::kChannels) {
        return {};
    }
    controller.channels[frame[kArgument]].*field->member = frame[kArgument + 1];
    return {};
}

Bytes ControllerLine::HandleProductStep(ProductStepController& controller, const Bytes& frame) {
    const std::uint8_t command = frame[kCommand];
    switch (static_cast<Command>(command)) {
        case Command::ReadParameters:
            return EncodeReply(controller.ParameterBlock());
        case Command::SaveParameters:
            // Saving copies the live step table; later step writes change only steps until the
            // next save.
            controller.savedSteps = controller.steps;
            return {};
        default:
            break;
    }
    if (const auto* field = FieldSetBy(kSwitchFields<ProductStepController>, command)) {
        controller.*field->member = frame[kArgument];
        return {};
    }
    const auto* field = FieldSetBy(kStepFields, command);
    if (field == nullptr) {
        return {};
    }
    const std::uint8_t channel = frame[kArgument];
    const std::uint8_t product = frame[kArgument + 1];
    // A step write carries the channel, product and step, then two bytes that JoinBase255 combines
    // into the stored value.
    const std::uint8_t step = frame[kArgument + 2];
    // Any index out of range drops the whole write silently.
    if (channel >= ProductStepController::kChannels ||
        product >= ProductStepController::kProducts || step >= ProductStepController::kSteps) {
        return {};
    }
    controller.steps[channel][product][step].*field->member =
        JoinBase255(frame[kArgument + 3], frame[kArgument + 4]);
    return {};
}

SixChannelController* ControllerLine::FindSixChannel(std::uint8_t deviceId) {
    const auto it = std::find_if(sixChannel_.begin(), sixChannel_.end(),
                                 [&](const auto& c) { return c.deviceId == deviceId; });
    // The first match wins; AssignId keeps IDs distinct, but SixChannel does not reject a repeated
    // ID in deviceIds.
    return it == sixChannel_.end() ? nullptr : &*it;
}

Bytes ControllerLine::StoredConfigurationReply(std::optional<std::uint8_t> deviceId) const {
    // Without an ID the first controller on the line answers; with one, the first controller
    // holding that ID answers.
    const auto it = std::find_if(sixChannel_.begin(), sixChannel_.end(), [&](const auto& c) {
        return !deviceId || c.deviceId == *deviceId;
    });
    // A product/step line has no six-channel controllers, so it always gets an empty result here.
    return it == sixChannel_.end() ? Bytes{} : EncodeReply(it->StoredConfiguration());
}

Bytes ControllerLine::Announcement(std::uint8_t kind) {
    return EncodeReply(lumet::Announcement{kind}.Encode());
}

}  // namespace lumet::sim
