#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "link/Protocol.h"

namespace lumet {

// The reply payloads (what follows CD DC and the length byte) as values: Parse
// takes the payload bytes that really arrived and refuses a payload of another
// kind or one cut short; Encode gives the payload a controller sends.

// 'Q', logo lamp, fan, then six bytes per channel: brightness, enable,
// off-delay, on-delay, one reserved byte, work mode (link/ParameterFields.h places each).
struct SixChannelBlock {
    static constexpr std::size_t kSize = 3 + 6 * 6;
    struct Channel {
        std::uint8_t brightness = 0;
        std::uint8_t enable = 0;
        std::uint8_t offDelay = 0;
        std::uint8_t onDelay = 0;
        std::uint8_t mode = 0;
        bool operator==(const Channel&) const = default;
    };
    std::uint8_t logo = 0;
    std::uint8_t fan = 0;
    std::array<Channel, 6> channels{};

    static std::optional<SixChannelBlock> Parse(std::span<const std::uint8_t> payload);
    std::vector<std::uint8_t> Encode() const;
    bool operator==(const SixChannelBlock&) const = default;
};

// The stored work modes a controller sends unasked: 'Q', then a reserved byte
// and the mode of each of channels 0 to 3.
struct StoredModes {
    static constexpr std::size_t kSize = 1 + 2 * 4;
    std::array<std::uint8_t, 4> modes{};

    static std::optional<StoredModes> Parse(std::span<const std::uint8_t> payload);
    std::vector<std::uint8_t> Encode() const;
    bool operator==(const StoredModes&) const = default;
};

// 'Q', logo lamp, fan, one reserved byte, the selected product of each of the
// four channels, then per channel, product and step (6 x 6) the brightness and
// the time, each as two base-255 digits, high first: 584 bytes.
struct ProductStepBlock {
    static constexpr std::size_t kChannels = 4;
    static constexpr std::size_t kProducts = 6;
    static constexpr std::size_t kSteps = 6;
    static constexpr std::size_t kSize = 8 + kChannels * kProducts * kSteps * 4;
    // The largest value two base-255 digits carry.
    static constexpr std::uint16_t kMaxValue = 254 * 255 + 254;
    struct Step {
        std::uint16_t brightness = 0;
        std::uint16_t time = 0;
        bool operator==(const Step&) const = default;
    };
    using StepTable = std::array<std::array<std::array<Step, kSteps>, kProducts>, kChannels>;
    std::uint8_t logo = 0;
    std::uint8_t fan = 0;
    std::array<std::uint8_t, kChannels> products{};
    StepTable steps{};

    static std::optional<ProductStepBlock> Parse(std::span<const std::uint8_t> payload);
    std::vector<std::uint8_t> Encode() const;
    bool operator==(const ProductStepBlock&) const = default;
};

static_assert(ProductStepBlock::kSize == protocol::kLongPayloadSize);

// 'P' and the kind of controller that announces itself.
struct Announcement {
    static constexpr std::size_t kSize = 2;
    std::uint8_t kind = 0;

    static std::optional<Announcement> Parse(std::span<const std::uint8_t> payload);
    std::vector<std::uint8_t> Encode() const;
    bool operator==(const Announcement&) const = default;
};

}  // namespace lumet
