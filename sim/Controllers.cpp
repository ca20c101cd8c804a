#include "sim/Controllers.h"

#include "link/Base255.h"
#include "link/Protocol.h"

namespace lumet::sim {

namespace {

// Byte by byte: GCC 12 at -O2 takes a range insert of a few bytes for an out-of-bounds copy.
void Append(std::vector<std::uint8_t>& block, std::initializer_list<std::uint8_t> bytes) {
    for (const std::uint8_t byte : bytes) {
        block.push_back(byte);
    }
}

}  // namespace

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
        Append(block, {channel.brightness, channel.enable, channel.offDelay, channel.onDelay,
                       reserved, channel.mode});
    }
    return block;
}

std::vector<std::uint8_t> SixChannelController::StoredConfiguration() const {
    std::vector<std::uint8_t> payload{protocol::kParameterBlockMark};
    for (std::size_t k = 0; k < 4; ++k) {
        const std::uint8_t reserved = 0;
        Append(payload, {reserved, channels[k].mode});
    }
    return payload;
}

std::vector<std::uint8_t> ProductStepController::ParameterBlock() const {
    const std::uint8_t reserved = 0;
    std::vector<std::uint8_t> block{protocol::kParameterBlockMark, logo, fan, reserved};
    for (const std::uint8_t product : products) {
        block.push_back(product);
    }
    for (const auto& channel : steps) {
        for (const auto& product : channel) {
            for (const Step& step : product) {
                const Base255Digits brightness = SplitBase255(step.brightness);
                const Base255Digits time = SplitBase255(step.time);
                Append(block, {brightness.high, brightness.low, time.high, time.low});
            }
        }
    }
    return block;
}

}  // namespace lumet::sim
