#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "link/Frames.h"
#include "link/Protocol.h"
#include "link/Replies.h"

// The values of each parameter block, one line a value, beside the wire's command enum:
// the settings file (write, read, compare), lumetctl (options, their ranges, printing), the
// client's write and the simulator all go through these tables, so adding a value to a
// block is one line here.
namespace lumet {

// The values a field takes, both ends included.
struct ValueRange {
    int min;
    int max;
    constexpr bool Contains(int value) const { return value >= min && value <= max; }
    bool operator==(const ValueRange&) const = default;
};

// One value of a block: its name as settings files and JSON spell it (lumetctl's option is
// the same with '-' for '_'), where it sits in `Owner` and in the parameter-block payload,
// the values it takes and the command of the frame that sets it. A field whose values have
// names (the work mode) is written by name: `valueNames[v]` stands for v.
template <typename Owner, typename Value>
struct Field {
    std::string_view name;
    Value Owner::*member;
    // Its first byte in its record of the payload: a channel's six bytes, a step's four
    // (two base-255 digits a value), or the block's head.
    std::size_t at;
    ValueRange range;
    protocol::Command command;
    std::span<const std::string_view> valueNames{};

    // The name of `value`, when it has one.
    constexpr std::optional<std::string_view> ValueName(int value) const {
        if (value >= 0 && static_cast<std::size_t>(value) < valueNames.size()) {
            return valueNames[static_cast<std::size_t>(value)];
        }
        return std::nullopt;
    }
    constexpr std::optional<Value> FromName(std::string_view text) const {
        for (std::size_t v = 0; v < valueNames.size(); ++v) {
            if (valueNames[v] == text) {
                return static_cast<Value>(v);
            }
        }
        return std::nullopt;
    }
};

// "constant" (0) and "trigger" (1), as the window's 常亮模式 and 触发模式.
inline constexpr std::string_view kModeNames[] = {"constant", "trigger"};

using ChannelField = Field<SixChannelBlock::Channel, std::uint8_t>;
template <typename Block>
using SwitchField = Field<Block, std::uint8_t>;
using StepField = Field<ProductStepBlock::Step, std::uint16_t>;

namespace field_tables {
using protocol::Command;
using Channel = SixChannelBlock::Channel;
using Step = ProductStepBlock::Step;

// clang-format off

// A six-channel controller's channel; in this order a channel is printed, compared, read
// from a file and written to a controller.
inline constexpr ChannelField kChannelFields[] = {
    // name        member               byte  range     set by
    {"mode",       &Channel::mode,       5,   {0, 1},   Command::WorkMode, kModeNames},
    {"brightness", &Channel::brightness, 0,   {0, 255}, Command::Brightness},
    {"enable",     &Channel::enable,     1,   {0, 1},   Command::ChannelEnable},
    {"on_delay",   &Channel::onDelay,    3,   {0, 255}, Command::OnDelay},
    {"off_delay",  &Channel::offDelay,   2,   {0, 255}, Command::OffDelay},
};

// The switches of the whole controller, alike on either kind (and on the simulator's
// controllers, which hold them by the same names).
template <typename Block>
inline constexpr SwitchField<Block> kSwitchFields[] = {
    {"logo", &Block::logo, 1, {0, 1}, Command::LogoLamp},
    {"fan",  &Block::fan,  2, {0, 1}, Command::Fan},
};

// One step of a product on the product/step controller, each value two bytes. The ranges
// are those of the window's bars; the frame would carry up to ProductStepBlock::kMaxValue.
inline constexpr StepField kStepFields[] = {
    // name        member             bytes  range     set by
    {"brightness", &Step::brightness, 0,     {0, 100}, Command::StepBrightness},
    {"time",       &Step::time,       2,     {0, 999}, Command::StepTime},
};

// clang-format on
}  // namespace field_tables

using field_tables::kChannelFields;
using field_tables::kStepFields;
using field_tables::kSwitchFields;

// The stored work modes a controller sends unasked are this field's values too.
inline constexpr const ChannelField& kModeField = kChannelFields[0];
static_assert(kModeField.command == protocol::Command::WorkMode);

// The frame that gives a field its value.
inline RequestFrame FieldFrame(const ChannelField& field, std::uint8_t deviceId,
                               std::uint8_t channel, std::uint8_t value) {
    return ChannelValueFrame(deviceId, field.command, channel, value);
}
template <typename Block>
RequestFrame FieldFrame(const SwitchField<Block>& field, std::uint8_t deviceId,
                        std::uint8_t value) {
    return SwitchFrame(deviceId, field.command, value);
}
inline RequestFrame FieldFrame(const StepField& field, std::uint8_t channel, std::uint8_t product,
                               std::uint8_t step, std::uint16_t value) {
    return StepValueFrame(field.command, channel, product, step, value);
}

// The field that `command` sets, if it is one of `fields`.
template <typename Owner, typename Value, std::size_t N>
constexpr const Field<Owner, Value>* FieldSetBy(const Field<Owner, Value> (&fields)[N],
                                                std::uint8_t command) {
    for (const Field<Owner, Value>& field : fields) {
        if (static_cast<std::uint8_t>(field.command) == command) {
            return &field;
        }
    }
    return nullptr;
}

}  // namespace lumet
