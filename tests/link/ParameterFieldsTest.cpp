/*
 * Checks the field tables that tie parameter-block bytes to protocol commands. FieldFrame on each
 * field must give the same bytes as that command's own frame builder. CheckTable then verifies a
 * table's names, commands, argument counts, byte offsets and value ranges, so the blocks, frames
 * and stored records stay in step.
 */
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "link/ParameterFields.h"

namespace lumet {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies the frame bytes so they can be compared as a vector.
Bytes Of(const RequestFrame& frame) {
    return {frame.Bytes().begin(), frame.Bytes().end()};
}

// Each field is set by the frame the protocol has for it.
TEST(ParameterFields, EachFieldIsSetByItsOwnFrame) {
    // Listed in kChannelFields' order, so entry f pairs with field f; the size check keeps the
    // loop from running past either array.
    const Bytes channel[] = {Of(WorkModeFrame(2, 5, 1)), Of(BrightnessFrame(2, 5, 1)),
                             Of(ChannelEnableFrame(2, 5, 1)), Of(OnDelayFrame(2, 5, 1)),
                             Of(OffDelayFrame(2, 5, 1))};
    ASSERT_EQ(std::size(kChannelFields), std::size(channel));
    for (std::size_t f = 0; f < std::size(kChannelFields); ++f) {
        EXPECT_EQ(Of(FieldFrame(kChannelFields[f], 2, 5, 1)), channel[f]) << kChannelFields[f].name;
    }
    const Bytes switches[] = {Of(LogoLampFrame(3, 1)), Of(FanFrame(3, 1))};
    for (std::size_t f = 0; f < std::size(switches); ++f) {
        EXPECT_EQ(Of(FieldFrame(kSwitchFields<SixChannelBlock>[f], 3, 1)), switches[f]);
        EXPECT_EQ(Of(FieldFrame(kSwitchFields<ProductStepBlock>[f], 3, 1)), switches[f]);
    }
    const Bytes steps[] = {Of(StepBrightnessFrame(3, 5, 5, 300)), Of(StepTimeFrame(3, 5, 5, 300))};
    for (std::size_t f = 0; f < std::size(steps); ++f) {
        EXPECT_EQ(Of(FieldFrame(kStepFields[f], 3, 5, 5, 300)), steps[f]) << kStepFields[f].name;
    }
}

// What a table must hold for the blocks, the frames and the files to agree.
template <typename Owner, typename Value, std::size_t N>
void CheckTable(const Field<Owner, Value> (&fields)[N], std::size_t arguments, std::size_t record,
                std::size_t width, const std::set<std::size_t>& reserved) {
    std::set<std::string_view> names;
    std::set<std::uint8_t> commands;
    // Reserved bytes are seeded first, so a field placed on one counts as a clash.
    std::set<std::size_t> bytes = reserved;
    for (const Field<Owner, Value>& field : fields) {
        SCOPED_TRACE(field.name);
        EXPECT_TRUE(names.insert(field.name).second) << "named twice";
        EXPECT_TRUE(commands.insert(static_cast<std::uint8_t>(field.command)).second);
        // FieldSetBy must find each field by its own command, which the unique-command check above
        // makes unambiguous.
        EXPECT_EQ(FieldSetBy(fields, static_cast<std::uint8_t>(field.command)), &field);
        EXPECT_EQ(protocol::DeviceArgumentCount(static_cast<std::uint8_t>(field.command)),
                  arguments);
        // Each field takes width bytes starting at at; all of them must fall inside the record,
        // and none may be shared.
        for (std::size_t b = field.at; b < field.at + width; ++b) {
            EXPECT_LT(b, record);
            EXPECT_TRUE(bytes.insert(b).second) << "byte " << b << " taken twice";
        }
        EXPECT_GE(field.range.min, 0);
        EXPECT_LE(field.range.max, std::numeric_limits<Value>::max());
        // Named values must cover the range 0 to count − 1 exactly and convert both ways.
        if (!field.valueNames.empty()) {
            EXPECT_EQ(field.range, (ValueRange{0, static_cast<int>(field.valueNames.size()) - 1}));
            for (std::size_t v = 0; v < field.valueNames.size(); ++v) {
                EXPECT_EQ(field.FromName(field.valueNames[v]), v);
                EXPECT_EQ(field.ValueName(static_cast<int>(v)), field.valueNames[v]);
            }
        }
    }
}

// With the record sizes given, no overlap also means full cover. Five one-byte channel fields plus
// reserved byte 4 make six bytes, two switches plus byte 0 make three, and two two-byte step
// fields make four.
TEST(ParameterFields, TablesAgreeWithTheBlocksAndTheProtocol) {
    // A channel's frame carries channel and value; its byte 4 is reserved.
    CheckTable(kChannelFields, 2, 6, 1, {4});
    // A switch's frame carries the value; byte 0 of the head is the mark.
    CheckTable(kSwitchFields<SixChannelBlock>, 1, 3, 1, {0});
    CheckTable(kSwitchFields<ProductStepBlock>, 1, 3, 1, {0});
    // A step's frame carries channel, product, step and two digits.
    CheckTable(kStepFields, 5, 4, 2, {});
    // The mode field has two value names: 1 is trigger and 2 has none.
    EXPECT_EQ(kModeField.ValueName(1), "trigger");
    EXPECT_EQ(kModeField.ValueName(2), std::nullopt);
    EXPECT_EQ(kModeField.FromName("blink"), std::nullopt);
    // Fan is set by a switch field, so the channel table has nothing for it.
    EXPECT_EQ(FieldSetBy(kChannelFields, static_cast<std::uint8_t>(protocol::Command::Fan)),
              nullptr);
}

}  // namespace
}  // namespace lumet
