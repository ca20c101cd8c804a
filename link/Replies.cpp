#include "link/Replies.h"

#include "link/Base255.h"
#include "link/Protocol.h"

namespace lumet {

namespace {

bool IsWhole(std::span<const std::uint8_t> payload, std::uint8_t mark, std::size_t size) {
    return payload.size() >= size && payload[0] == mark;
}

void AppendBase255(std::vector<std::uint8_t>& bytes, std::uint16_t value) {
    const Base255Digits digits = SplitBase255(value);
    bytes.push_back(digits.high);
    bytes.push_back(digits.low);
}

}  // namespace

std::optional<SixChannelBlock> SixChannelBlock::Parse(std::span<const std::uint8_t> payload) {
    if (!IsWhole(payload, protocol::kParameterBlockMark, kSize)) {
        return std::nullopt;
    }
    SixChannelBlock block;
    block.logo = payload[1];
    block.fan = payload[2];
    for (std::size_t k = 0; k < block.channels.size(); ++k) {
        const std::span<const std::uint8_t> bytes = payload.subspan(3 + 6 * k, 6);
        block.channels[k] = {bytes[0], bytes[1], bytes[2], bytes[3], bytes[5]};
    }
    return block;
}

std::vector<std::uint8_t> SixChannelBlock::Encode() const {
    std::vector<std::uint8_t> bytes{protocol::kParameterBlockMark, logo, fan};
    for (const Channel& channel : channels) {
        for (const std::uint8_t byte : {channel.brightness, channel.enable, channel.offDelay,
                                        channel.onDelay, std::uint8_t{0}, channel.mode}) {
            bytes.push_back(byte);
        }
    }
    return bytes;
}

std::optional<StoredModes> StoredModes::Parse(std::span<const std::uint8_t> payload) {
    if (!IsWhole(payload, protocol::kParameterBlockMark, kSize)) {
        return std::nullopt;
    }
    StoredModes stored;
    for (std::size_t k = 0; k < stored.modes.size(); ++k) {
        stored.modes[k] = payload[2 + 2 * k];
    }
    return stored;
}

std::vector<std::uint8_t> StoredModes::Encode() const {
    std::vector<std::uint8_t> bytes{protocol::kParameterBlockMark};
    for (const std::uint8_t mode : modes) {
        bytes.push_back(0);
        bytes.push_back(mode);
    }
    return bytes;
}

std::optional<ProductStepBlock> ProductStepBlock::Parse(std::span<const std::uint8_t> payload) {
    if (!IsWhole(payload, protocol::kParameterBlockMark, kSize)) {
        return std::nullopt;
    }
    ProductStepBlock block;
    block.logo = payload[1];
    block.fan = payload[2];
    for (std::size_t c = 0; c < kChannels; ++c) {
        block.products[c] = payload[4 + c];
    }
    std::size_t at = 8;
    for (auto& channel : block.steps) {
        for (auto& product : channel) {
            for (Step& step : product) {
                step.brightness = JoinBase255(payload[at], payload[at + 1]);
                step.time = JoinBase255(payload[at + 2], payload[at + 3]);
                at += 4;
            }
        }
    }
    return block;
}

std::vector<std::uint8_t> ProductStepBlock::Encode() const {
    std::vector<std::uint8_t> bytes{protocol::kParameterBlockMark, logo, fan, 0};
    for (const std::uint8_t product : products) {
        bytes.push_back(product);
    }
    for (const auto& channel : steps) {
        for (const auto& product : channel) {
            for (const Step& step : product) {
                AppendBase255(bytes, step.brightness);
                AppendBase255(bytes, step.time);
            }
        }
    }
    return bytes;
}

std::optional<Announcement> Announcement::Parse(std::span<const std::uint8_t> payload) {
    if (!IsWhole(payload, protocol::kAnnouncementMark, kSize)) {
        return std::nullopt;
    }
    return Announcement{payload[1]};
}

std::vector<std::uint8_t> Announcement::Encode() const {
    return {protocol::kAnnouncementMark, kind};
}

}  // namespace lumet
