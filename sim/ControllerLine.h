#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "sim/Controllers.h"
#include "sim/FrameReader.h"

namespace lumet::sim {

// The controllers on one multi-drop line, as seen from the host's serial
// port: request bytes go in, reply bytes come out. No I/O of its own.
class ControllerLine {
public:
    enum class Direction { Received, Sent, Noise };
    using Trace = std::function<void(Direction, std::span<const std::uint8_t>)>;

    // Six-channel controllers at the given device IDs.
    static ControllerLine SixChannel(const std::vector<std::uint8_t>& deviceIds);
    // One product/step controller at device ID 0.
    static ControllerLine ProductStep();

    void SetTrace(Trace trace) { trace_ = std::move(trace); }

    // Takes bytes from the host; returns what the controllers answer.
    Bytes Receive(std::span<const std::uint8_t> bytes);

    // What a controller sends unasked. Empty when no such controller is on the line.
    Bytes StoredConfigurationReply(std::optional<std::uint8_t> deviceId) const;
    static Bytes Announcement(std::uint8_t kind);

    const std::optional<ProductStepController>& ProductStepControllerState() const {
        return productStep_;
    }

private:
    Bytes Handle(const Bytes& frame);
    Bytes HandleAddressing(std::uint8_t command, std::uint8_t deviceId);
    Bytes HandleSixChannel(SixChannelController& controller, const Bytes& frame);
    Bytes HandleProductStep(ProductStepController& controller, const Bytes& frame);
    Bytes AssignId(std::uint8_t newId);
    SixChannelController* FindSixChannel(std::uint8_t deviceId);

    FrameReader reader_;
    std::vector<SixChannelController> sixChannel_;
    std::optional<ProductStepController> productStep_;
    // The six-channel controller that the host addressed last takes an ID assignment.
    std::size_t lastAddressed_ = 0;
    Trace trace_;
};

// CD DC, the payload length (FF for longer payloads), then the payload.
Bytes EncodeReply(std::span<const std::uint8_t> payload);

}  // namespace lumet::sim
