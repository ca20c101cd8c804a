#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

// Byte-level facts of the controller protocol, shared by the host side and the simulator.
namespace lumet::protocol {

inline constexpr std::uint8_t kRequestStart0 = 0xAB;
inline constexpr std::uint8_t kRequestStart1 = 0xBA;
inline constexpr std::uint8_t kReplyStart0 = 0xCD;
inline constexpr std::uint8_t kReplyStart1 = 0xDC;

// Start bytes and length byte; the length counts the bytes after it.
inline constexpr std::size_t kRequestHeaderSize = 3;
inline constexpr std::size_t kMaxRequestSize = 11;
// Start bytes and one byte the host skips, then the payload.
inline constexpr std::size_t kReplyHeaderSize = 3;

// Class 0x10 carries the command before the device ID, class 0x11 after it.
enum class FrameClass : std::uint8_t { Addressing = 0x10, Device = 0x11 };

enum class Command : std::uint8_t {
    Probe = 0xFC,
    AssignId = 0xFF,
    ReadParameters = 0xFD,
    SaveParameters = 0x35,
    Brightness = 0x31,
    WorkMode = 0x32,
    OnDelay = 0x33,
    OffDelay = 0x34,
    ChannelEnable = 0x36,
    LogoLamp = 0x37,
    Fan = 0x38,
    StepBrightness = 0x41,
    StepTime = 0x42,
};

// The argument bytes a class-0x11 command carries after device ID and command byte;
// nothing for a byte that is no such command. (Class 0x10 frames carry only a device ID.)
constexpr std::optional<std::size_t> DeviceArgumentCount(std::uint8_t command) {
    switch (static_cast<Command>(command)) {
        case Command::ReadParameters:
        case Command::SaveParameters:
            return 0;
        case Command::LogoLamp:
        case Command::Fan:
            return 1;  // on/off
        case Command::Brightness:
        case Command::WorkMode:
        case Command::OnDelay:
        case Command::OffDelay:
        case Command::ChannelEnable:
            return 2;  // channel, value
        case Command::StepBrightness:
        case Command::StepTime:
            return 5;  // channel, product, step, value high and low
        default:
            return std::nullopt;
    }
}

// A reply's length byte counts its payload; this value stands for a longer
// payload, of which there is one kind: the product/step block.
inline constexpr std::uint8_t kLongReplyLength = 0xFF;
inline constexpr std::size_t kLongPayloadSize = 584;

// First payload bytes of each reply kind.
inline constexpr std::uint8_t kParameterBlockMark = 'Q';
inline constexpr std::uint8_t kAnnouncementMark = 'P';
inline constexpr std::uint8_t kAcknowledgement[3] = {'R', 'o', 'k'};

// Controllers answer on device IDs 0 to 3; a product/step controller only on 0.
inline constexpr std::uint8_t kDeviceIdCount = 4;
inline constexpr std::uint8_t kProductStepDeviceId = 0;

// Device kinds named by an announcement.
inline constexpr std::uint8_t kKindSixChannel = 1;
inline constexpr std::uint8_t kKindFourChannelUv = 2;

}  // namespace lumet::protocol
