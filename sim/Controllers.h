#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "link/Replies.h"

namespace lumet::sim {

// A six-channel point-light controller's settings, as its parameter block reports them.
struct SixChannelController {
    using Channel = SixChannelBlock::Channel;
    static constexpr std::size_t kChannels = 6;

    // Distinct, recognisable settings for each device ID, so that a reader
    // can tell the controllers on one line apart.
    static SixChannelController WithDefaults(std::uint8_t deviceId);

    std::vector<std::uint8_t> ParameterBlock() const;
    // The stored work modes: those of channels 0 to 3.
    std::vector<std::uint8_t> StoredConfiguration() const;

    std::uint8_t deviceId = 0;
    std::uint8_t logo = 0;
    std::uint8_t fan = 0;
    std::array<Channel, kChannels> channels{};
};

// A four-channel product/step controller: per channel six products of six steps.
struct ProductStepController {
    using Step = ProductStepBlock::Step;
    static constexpr std::size_t kChannels = ProductStepBlock::kChannels;
    static constexpr std::size_t kProducts = ProductStepBlock::kProducts;
    static constexpr std::size_t kSteps = ProductStepBlock::kSteps;
    using StepTable = ProductStepBlock::StepTable;

    std::vector<std::uint8_t> ParameterBlock() const;

    std::uint8_t logo = 0;
    std::uint8_t fan = 0;
    std::array<std::uint8_t, kChannels> products{};
    StepTable steps{};
    // The copy kept by the save-parameters frame.
    StepTable savedSteps{};
};

}  // namespace lumet::sim
