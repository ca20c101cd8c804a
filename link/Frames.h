#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "link/Protocol.h"

namespace lumet {

// One request frame: AB BA, length, class, then device ID / command and arguments.
// No checksum, terminator or escaping.
class RequestFrame {
public:
    std::span<const std::uint8_t> Bytes() const { return {bytes_.data(), size_}; }
    std::size_t Size() const { return size_; }

    // Class 0x10: command, then device ID.
    static RequestFrame Addressing(protocol::Command command, std::uint8_t deviceId);
    // Class 0x11: device ID, command, then the arguments.
    static RequestFrame Device(std::uint8_t deviceId, protocol::Command command,
                               std::span<const std::uint8_t> arguments);

private:
    RequestFrame(protocol::FrameClass frameClass, std::span<const std::uint8_t> body);

    std::array<std::uint8_t, protocol::kMaxRequestSize> bytes_{};
    std::size_t size_ = 0;
};

// The three shapes of frame that set one value (link/ParameterFields.h says which command
// sets which value): a channel's, the whole controller's switch, a product/step step's.
RequestFrame ChannelValueFrame(std::uint8_t deviceId, protocol::Command command,
                               std::uint8_t channel, std::uint8_t value);
RequestFrame SwitchFrame(std::uint8_t deviceId, protocol::Command command, std::uint8_t on);
// Always to device 0, the value in base 255.
RequestFrame StepValueFrame(protocol::Command command, std::uint8_t channel, std::uint8_t product,
                            std::uint8_t step, std::uint16_t value);

// Every frame the host sends. Multi-byte values are already cut to the byte the frame carries.
RequestFrame ProbeFrame(std::uint8_t deviceId);
RequestFrame IdAssignmentFrame(std::uint8_t newDeviceId);
RequestFrame ParameterReadFrame(std::uint8_t deviceId);
RequestFrame SaveParametersFrame(std::uint8_t deviceId);
RequestFrame BrightnessFrame(std::uint8_t deviceId, std::uint8_t channel, std::uint8_t brightness);
RequestFrame WorkModeFrame(std::uint8_t deviceId, std::uint8_t channel, std::uint8_t mode);
RequestFrame OnDelayFrame(std::uint8_t deviceId, std::uint8_t channel, std::uint8_t delay);
RequestFrame OffDelayFrame(std::uint8_t deviceId, std::uint8_t channel, std::uint8_t delay);
RequestFrame ChannelEnableFrame(std::uint8_t deviceId, std::uint8_t channel, std::uint8_t enable);
RequestFrame LogoLampFrame(std::uint8_t deviceId, std::uint8_t on);
RequestFrame FanFrame(std::uint8_t deviceId, std::uint8_t on);
// The step frames always address device 0 and carry the value in base 255.
RequestFrame StepBrightnessFrame(std::uint8_t channel, std::uint8_t product, std::uint8_t step,
                                 std::uint16_t brightness);
RequestFrame StepTimeFrame(std::uint8_t channel, std::uint8_t product, std::uint8_t step,
                           std::uint16_t time);

}  // namespace lumet
