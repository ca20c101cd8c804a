#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

#include "link/LineSession.h"
#include "link/Replies.h"

namespace lumet {

// What a parameter read brings back; the kind of controller follows from it.
using ParameterBlock = std::variant<SixChannelBlock, ProductStepBlock>;

// The one device ID a controller of this kind answers on, when it answers on one only:
// the product/step controller's. A tool refuses to send it settings for another ID.
std::optional<std::uint8_t> OnlyDeviceId(const ParameterBlock& kind);

// Why an exchange failed, as a person is to be told it: what happened to the line comes
// first (it explains the silence after it), then whether anything came at all. Each tool
// words it in its own language.
enum class ExchangeFault {
    LineLost,      // the device went away
    FrameRefused,  // the line stopped taking frames
    NoWholeReply,  // bytes came, but not the reply asked for (another kind, noise, cut short)
    Silence,       // nothing came
};
ExchangeFault FaultOf(const LineSession& line);

// The controller operations a tool needs, each a whole exchange on the line.
// When one fails (an empty result, false), the session's Failure() says why.
class ControllerClient {
public:
    explicit ControllerClient(LineSession& line) : line_(line) {}

    // True when the controller at `deviceId` acknowledges the probe.
    bool Probe(std::uint8_t deviceId);
    struct Detection {
        std::vector<std::uint8_t> deviceIds;  // in order
        // Bytes that came during the detection and answered no probe: a reply
        // too late for its own probe, noise, a device of another kind.
        std::size_t strayBytes = 0;
        bool operator==(const Detection&) const = default;
    };
    // The device IDs 0 to 3 that answer two probes each; nothing when the line
    // failed (a line that dies mid-detection is not a row of silent controllers).
    // `probing` is told each ID before it is probed.
    std::optional<Detection> Detect(const std::function<void(std::uint8_t)>& probing = {});

    std::optional<SixChannelBlock> ReadSixChannel(std::uint8_t deviceId);
    // Either kind; waits as long as the product/step read, the longer one.
    std::optional<ParameterBlock> ReadParameters(std::uint8_t deviceId);

    // The ID-assignment frame and its acknowledgement.
    bool AssignId(std::uint8_t newDeviceId);
    // The stored work modes, when a controller sends them within about `wait`.
    std::optional<StoredModes> AwaitStoredModes(std::chrono::seconds wait);

    // Sends one frame that is not answered.
    bool Send(const RequestFrame& frame) { return line_.Send(frame); }
    // How far a Write got. Each value travels in a frame of its own and counts
    // once the line took that frame whole.
    struct Written {
        std::size_t values = 0;  // sent
        std::size_t of = 0;      // all the block's values that travel in frames
        bool complete = false;   // every frame went out, the request to keep them too
    };
    // Every frame that gives the controller these settings, up to the first
    // the line does not take; the product/step controller is then asked to
    // keep them. The selected products travel in no frame, so they are not sent.
    Written Write(std::uint8_t deviceId, const SixChannelBlock& settings);
    Written Write(const ProductStepBlock& settings);

private:
    // Writes a request and waits for the reply `accepts` takes.
    std::optional<std::vector<std::uint8_t>> Ask(const RequestFrame& frame, const ReplyWait& wait,
                                                 const LineSession::Acceptor& accepts);
    Written SendValues(const std::vector<RequestFrame>& values,
                       const std::optional<RequestFrame>& keep);

    LineSession& line_;
};

}  // namespace lumet
