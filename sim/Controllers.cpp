#include "sim/Controllers.h"

#include "link/Base255.h"
#include "link/Protocol.h"

namespace lumet::sim {

SixChannelController SixChannelController::WithDefaults(std::uint8_t deviceId) {
    SixChannelController controller;
    controller.deviceId = deviceId;
    controller.logo = 1;
    controller.fan = 1;
    for (std::size_t k = 0; k < kChannels; ++k) {
        Channel& channel = controller.channels[k];
        channel.brightness = static_cast<std::uint8_t>(20 + 40 * k + 10 * (deviceId % 4));
        channel.enable = 1;
        channel.offDelay = static_cast<std::uint8_t>(20 + k);
        channel.onDelay = static_cast<std::uint8_t>(10 + k);
        channel.mode = static_cast<std::uint8_t>(k % 2);
    }
    return controller;
}

std::vector<std::uint8_t> SixChannelController::ParameterBlock() const {
    std::vector<std::uint8_t> block{protocol::kParameterBlockMark, logo, fan};
    for (const Channel& channel : channels) {
        const std::uint8_t reserved = 0;
        block.insert(block.end(), {channel.brightness, channel.enable, channel.offDelay,
                                   channel.onDelay, reserved, channel.mode});
    }
    return block;
}

std::vector<std::uint8_t> SixChannelController::StoredConfiguration() const {
    std::vector<std::uint8_t> payload{protocol::kParameterBlockMark};
    for (std::size_t k = 0; k < 4; ++k) {
        const std::uint8_t reserved = 0;
        payload.insert(payload.end(), {reserved, channels[k].mode});
    }
    return payload;
}

std::vector<std::uint8_t> ProductStepController::ParameterBlock() const {
    const std::uint8_t reserved = 0;
    std::vector<std::uint8_t> block{protocol::kParameterBlockMark, logo, fan, reserved};
    block.insert(block.end(), products.begin(), products.end());
    for (const auto& channel : steps) {
        for (const auto& product : channel) {
            for (const Step& step : product) {
                const Base255Digits brightness = SplitBase255(step.brightness);
                const Base255Digits time = SplitBase255(step.time);
                block.insert(block.end(), {brightness.high, brightness.low, time.high, time.low});
            }
        }
    }
    return block;
}

}  // namespace lumet::sim
