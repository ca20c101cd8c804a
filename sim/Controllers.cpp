/*
 * Builds the simulated controllers' settings and encodes them through the block types of the reply
 * layer: ParameterBlock answers a parameter read, and StoredConfiguration gives the stored-modes
 * reply sent unasked.
 */
#include "sim/Controllers.h"

namespace lumet::sim {

SixChannelController SixChannelController::WithDefaults(std::uint8_t deviceId) {
    SixChannelController controller;
    controller.deviceId = deviceId;
    controller.logo = 1;
    controller.fan = 1;
    for (std::size_t k = 0; k < kChannels; ++k) {
        Channel& channel = controller.channels[k];
        // The largest value is 20 + 200 + 30 = 250 (channel 5 with ID 3 mod 4), so it fits a byte;
        // ID 2 gives 40, 80, … 240 across the channels.
        channel.brightness = static_cast<std::uint8_t>(20 + 40 * k + 10 * (deviceId % 4));
        channel.enable = 1;
        channel.offDelay = static_cast<std::uint8_t>(20 + k);
        channel.onDelay = static_cast<std::uint8_t>(10 + k);
        // Work modes alternate 0, 1, 0, 1 across the channels.
        channel.mode = static_cast<std::uint8_t>(k % 2);
    }
    return controller;
}

std::vector<std::uint8_t> SixChannelController::ParameterBlock() const {
    return SixChannelBlock{logo, fan, channels}.Encode();
}

std::vector<std::uint8_t> SixChannelController::StoredConfiguration() const {
    StoredModes stored;
    for (std::size_t k = 0; k < stored.modes.size(); ++k) {
        stored.modes[k] = channels[k].mode;
    }
    return stored.Encode();
}

std::vector<std::uint8_t> ProductStepController::ParameterBlock() const {
    return ProductStepBlock{logo, fan, products, steps}.Encode();
}

}  // namespace lumet::sim
