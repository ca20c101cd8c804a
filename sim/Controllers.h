#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace lumet::sim {

// A six-channel point-light controller's settings, as its parameter block reports them.
struct SixChannelController {
    struct Channel {
        std::uint8_t brightness = 0;
        std::uint8_t enable = 0;
        std::uint8_t offDelay = 0;
        std::uint8_t onDelay = 0;
        std::uint8_t mode = 0;
    };
    static constexpr std::size_t kChannels = 6;

    // Distinct, recognisable settings for each device ID, so that a reader
    // can tell the controllers on one line apart.
    static SixChannelController WithDefaults(std::uint8_t deviceId);

    // 'Q', logo, fan, then per channel: brightness, enable, off-delay,
    // on-delay, one reserved byte, mode.
    std::vector<std::uint8_t> ParameterBlock() const;
    // 'Q', then the modes of channels 0 to 3 at bytes 2, 4, 6 and 8.
    std::vector<std::uint8_t> StoredConfiguration() const;

    std::uint8_t deviceId = 0;
    std::uint8_t logo = 0;
    std::uint8_t fan = 0;
    std::array<Channel, kChannels> channels{};
};

// A four-channel product/step controller: per channel six products of six steps.
struct ProductStepController {
    struct Step {
        std::uint16_t brightness = 0;
        std::uint16_t time = 0;
    };
    static constexpr std::size_t kChannels = 4;
    static constexpr std::size_t kProducts = 6;
    static constexpr std::size_t kSteps = 6;
    using StepTable = std::array<std::array<std::array<Step, kSteps>, kProducts>, kChannels>;

    // 584 bytes: 'Q', logo, fan, one reserved byte, the product of each
    // channel, then every step as brightness and time in base-255 digits.
    std::vector<std::uint8_t> ParameterBlock() const;

    std::uint8_t logo = 0;
    std::uint8_t fan = 0;
    std::array<std::uint8_t, kChannels> products{};
    StepTable steps{};
    // The copy kept by the save-parameters frame.
    StepTable savedSteps{};
};

}  // namespace lumet::sim
