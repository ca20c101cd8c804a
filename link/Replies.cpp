/*
 * Reads and writes the reply payloads: the six-channel parameter block, the stored work modes, the
 * product/step block and the announcement. Each Parse first checks the first-byte mark and a size
 * of at least kSize, then reads values at the byte positions the ParameterFields tables give. Each
 * Encode writes the same positions. Because of that, adding a field to those tables moves both
 * directions together.
 */
#include "link/Replies.h"

#include "link/Base255.h"
#include "link/ParameterFields.h"
#include "link/Protocol.h"

namespace lumet {

namespace {

// Payloads longer than the size pass, with the extra bytes ignored. The size is tested before the
// mark, so the first byte is read only when the size check holds.
bool IsWhole(std::span<const std::uint8_t> payload, std::uint8_t mark, std::size_t size) {
    return payload.size() >= size && payload[0] == mark;
}

// Each switch (logo, fan) sits at the same byte of either block's head.
template <typename Block>
void ParseSwitches(Block& block, std::span<const std::uint8_t> payload) {
    // The switch fields sit in the head at bytes 1 (logo) and 2 (fan).
    for (const SwitchField<Block>& field : kSwitchFields<Block>) {
        block.*field.member = payload[field.at];
    }
}

template <typename Block>
void EncodeSwitches(const Block& block, std::span<std::uint8_t> head) {
    for (const SwitchField<Block>& field : kSwitchFields<Block>) {
        head[field.at] = block.*field.member;
    }
}

// The channel records follow the three head bytes, channel k starting at byte 3 + 6k. The fields
// use record bytes 0, 1, 2, 3 and 5, and byte 4 is left out.
constexpr std::size_t kChannelRecord = 6;
// Two values a step, each two base-255 digits.
constexpr std::size_t kStepRecord = 4;

}  // namespace

std::optional<SixChannelBlock> SixChannelBlock::Parse(std::span<const std::uint8_t> payload) {
    if (!IsWhole(payload, protocol::kParameterBlockMark, kSize)) {
        return std::nullopt;
    }
    SixChannelBlock block;
    ParseSwitches(block, payload);
    for (std::size_t k = 0; k < block.channels.size(); ++k) {
        // For example, channel 1's mode is at byte 3 + 6 + 5 = 14.
        const auto record = payload.subspan(3 + kChannelRecord * k, kChannelRecord);
        for (const ChannelField& field : kChannelFields) {
            block.channels[k].*field.member = record[field.at];
        }
    }
    return block;
}

std::vector<std::uint8_t> SixChannelBlock::Encode() const {
    std::vector<std::uint8_t> bytes(kSize, 0);  // the reserved byte of each channel stays 0
    bytes[0] = protocol::kParameterBlockMark;
    EncodeSwitches(*this, bytes);
    for (std::size_t k = 0; k < channels.size(); ++k) {
        const auto record = std::span(bytes).subspan(3 + kChannelRecord * k, kChannelRecord);
        for (const ChannelField& field : kChannelFields) {
            record[field.at] = channels[k].*field.member;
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
        // Mode k sits at byte 2 + 2k, and the byte before each is skipped; Encode writes a 0
        // there.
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
    ParseSwitches(block, payload);
    for (std::size_t c = 0; c < kChannels; ++c) {
        // Channel c's product count is at byte 4 + c. Byte 3 of the head is reserved.
        block.products[c] = payload[4 + c];
    }
    // The steps start at byte 8 and run channel by channel, then product by product. In each
    // four-byte record the brightness is at 0–1 and the time at 2–3, high digit first. The first
    // product's second step of the first channel is at byte 12.
    std::size_t at = 8;
    for (auto& channel : block.steps) {
        for (auto& product : channel) {
            for (Step& step : product) {
                for (const StepField& field : kStepFields) {
                    step.*field.member =
                        JoinBase255(payload[at + field.at], payload[at + field.at + 1]);
                }
                at += kStepRecord;
            }
        }
    }
    return block;
}

std::vector<std::uint8_t> ProductStepBlock::Encode() const {
    std::vector<std::uint8_t> bytes(kSize, 0);  // the head's reserved byte stays 0
    bytes[0] = protocol::kParameterBlockMark;
    EncodeSwitches(*this, bytes);
    for (std::size_t c = 0; c < kChannels; ++c) {
        bytes[4 + c] = products[c];
    }
    std::size_t at = 8;
    for (const auto& channel : steps) {
        for (const auto& product : channel) {
            for (const Step& step : product) {
                for (const StepField& field : kStepFields) {
                    // This is the inverse of JoinBase255 in Parse, written at the same offsets.
                    const Base255Digits digits = SplitBase255(step.*field.member);
                    bytes[at + field.at] = digits.high;
                    bytes[at + field.at + 1] = digits.low;
                }
                at += kStepRecord;
            }
        }
    }
    return bytes;
}

std::optional<Announcement> Announcement::Parse(std::span<const std::uint8_t> payload) {
    if (!IsWhole(payload, protocol::kAnnouncementMark, kSize)) {
        return std::nullopt;
    }
    // The device kind is the byte right after the mark.
    return Announcement{payload[1]};
}

std::vector<std::uint8_t> Announcement::Encode() const {
    return {protocol::kAnnouncementMark, kind};
}

}  // namespace lumet
