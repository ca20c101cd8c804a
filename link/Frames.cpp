/*
 * Builds the request frames the tools send. Every frame is two start bytes, a length byte, a class
 * byte and a body, and the length counts the class byte plus the body. Addressing frames carry the
 * command and then a device ID. Device frames carry the device ID, the command and its arguments.
 * The named builders below only choose the command and arrange the arguments, and step values go
 * to the product/step controller as base-255 digits.
 */
#include "link/Frames.h"

#include <algorithm>
#include <cassert>

#include "link/Base255.h"

namespace lumet {

using protocol::Command;
using protocol::FrameClass;

namespace {

// What follows the class byte: device ID, command and up to five arguments.
constexpr std::size_t kMaxBodySize = protocol::kMaxRequestSize - protocol::kRequestHeaderSize - 1;

std::uint8_t Byte(Command command) {
    return static_cast<std::uint8_t>(command);
}

}  // namespace

// Callers must keep the body within kMaxBodySize; the assert checks that only in builds where
// asserts are on.
RequestFrame::RequestFrame(FrameClass frameClass, std::span<const std::uint8_t> body) {
    assert(body.size() <= kMaxBodySize);
    bytes_[0] = protocol::kRequestStart0;
    bytes_[1] = protocol::kRequestStart1;
    // A probe's two-byte body gives a length byte of 3, the class byte included.
    bytes_[2] = static_cast<std::uint8_t>(1 + body.size());
    bytes_[3] = static_cast<std::uint8_t>(frameClass);
    // The body starts right after the class byte.
    std::copy(body.begin(), body.end(), bytes_.begin() + protocol::kRequestHeaderSize + 1);
    // The frame's size covers only the bytes written, not the whole capacity of bytes_.
    size_ = protocol::kRequestHeaderSize + 1 + body.size();
}

RequestFrame RequestFrame::Addressing(Command command, std::uint8_t deviceId) {
    // Addressing frames put the command first and the ID second, the reverse of device frames.
    const std::uint8_t body[] = {Byte(command), deviceId};
    return RequestFrame(FrameClass::Addressing, body);
}

RequestFrame RequestFrame::Device(std::uint8_t deviceId, Command command,
                                  std::span<const std::uint8_t> arguments) {
    // Zero-filled scratch body; only the device ID, the command and the arguments actually given
    // are passed on.
    std::array<std::uint8_t, kMaxBodySize> body{};
    assert(arguments.size() + 2 <= body.size());
    body[0] = deviceId;
    body[1] = Byte(command);
    std::copy(arguments.begin(), arguments.end(), body.begin() + 2);
    return RequestFrame(FrameClass::Device, std::span(body).first(2 + arguments.size()));
}

RequestFrame ChannelValueFrame(std::uint8_t deviceId, Command command, std::uint8_t channel,
                               std::uint8_t value) {
    const std::uint8_t arguments[] = {channel, value};
    return RequestFrame::Device(deviceId, command, arguments);
}

RequestFrame SwitchFrame(std::uint8_t deviceId, Command command, std::uint8_t on) {
    const std::uint8_t arguments[] = {on};
    return RequestFrame::Device(deviceId, command, arguments);
}

RequestFrame StepValueFrame(Command command, std::uint8_t channel, std::uint8_t product,
                            std::uint8_t step, std::uint16_t value) {
    // The 16-bit value is split into two base-255 digits, so 1000 becomes high 3 and low 235 (3 *
    // 255 + 235).
    const Base255Digits digits = SplitBase255(value);
    const std::uint8_t arguments[] = {channel, product, step, digits.high, digits.low};
    // The step frame's own device ID is always the product/step controller's, whatever channel or
    // product it names.
    return RequestFrame::Device(protocol::kProductStepDeviceId, command, arguments);
}

RequestFrame ProbeFrame(std::uint8_t deviceId) {
    return RequestFrame::Addressing(Command::Probe, deviceId);
}

// The ID travels in the ID byte of an addressing frame, so this frame names the new ID and no
// current one.
RequestFrame IdAssignmentFrame(std::uint8_t newDeviceId) {
    return RequestFrame::Addressing(Command::AssignId, newDeviceId);
}

// No arguments, so the body is just the device ID and the command.
RequestFrame ParameterReadFrame(std::uint8_t deviceId) {
    return RequestFrame::Device(deviceId, Command::ReadParameters, {});
}

// Sent by Write after a product/step block's values, to ask the controller to keep them.
RequestFrame SaveParametersFrame(std::uint8_t deviceId) {
    return RequestFrame::Device(deviceId, Command::SaveParameters, {});
}

RequestFrame BrightnessFrame(std::uint8_t deviceId, std::uint8_t channel, std::uint8_t brightness) {
    return ChannelValueFrame(deviceId, Command::Brightness, channel, brightness);
}

RequestFrame WorkModeFrame(std::uint8_t deviceId, std::uint8_t channel, std::uint8_t mode) {
    return ChannelValueFrame(deviceId, Command::WorkMode, channel, mode);
}

RequestFrame OnDelayFrame(std::uint8_t deviceId, std::uint8_t channel, std::uint8_t delay) {
    return ChannelValueFrame(deviceId, Command::OnDelay, channel, delay);
}

RequestFrame OffDelayFrame(std::uint8_t deviceId, std::uint8_t channel, std::uint8_t delay) {
    return ChannelValueFrame(deviceId, Command::OffDelay, channel, delay);
}

RequestFrame ChannelEnableFrame(std::uint8_t deviceId, std::uint8_t channel, std::uint8_t enable) {
    return ChannelValueFrame(deviceId, Command::ChannelEnable, channel, enable);
}

RequestFrame LogoLampFrame(std::uint8_t deviceId, std::uint8_t on) {
    return SwitchFrame(deviceId, Command::LogoLamp, on);
}

RequestFrame FanFrame(std::uint8_t deviceId, std::uint8_t on) {
    return SwitchFrame(deviceId, Command::Fan, on);
}

RequestFrame StepBrightnessFrame(std::uint8_t channel, std::uint8_t product, std::uint8_t step,
                                 std::uint16_t brightness) {
    return StepValueFrame(Command::StepBrightness, channel, product, step, brightness);
}

RequestFrame StepTimeFrame(std::uint8_t channel, std::uint8_t product, std::uint8_t step,
                           std::uint16_t time) {
    return StepValueFrame(Command::StepTime, channel, product, step, time);
}

}  // namespace lumet
