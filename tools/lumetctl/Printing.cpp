/*
 * Turns what lumetctl read from a controller into text: short phrases for messages, indented JSON,
 * and tables of a controller's settings. PrintTable visits the settings' block and, for either
 * kind, prints a heading with the device ID, the kind and each switch field, then hands the block
 * to the PrintChannels overload for its type. The six-channel overload lays out one row per
 * channel with a column per channel field; the product/step overload prints, per channel, its
 * selected product and then a line per product with every step's value under each step field.
 */
#include "Printing.h"

#include <QJsonDocument>
#include <algorithm>
#include <iomanip>

#include "link/ParameterFields.h"

namespace lumet::ctl {

namespace {

std::string OnOff(std::uint8_t value) {
    // Any value other than 0 or 1 is shown as its number, so 2 prints "2".
    return value == 0 ? "off" : value == 1 ? "on" : std::to_string(value);
}

std::string ProductText(std::uint8_t product) {
    // Products below kProducts are lettered from A (0 is A, 1 is B); any other value prints as its
    // number.
    return product < ProductStepBlock::kProducts ? std::string(1, static_cast<char>('A' + product))
                                                 : std::to_string(product);
}

// A value as the tables show it: its name, or the number when it has none.
template <typename Owner, typename Value>
std::string ValueText(const Field<Owner, Value>& field, int value) {
    return std::string(field.ValueName(value).value_or(std::to_string(value)));
}

// A column as wide as its name or its widest value, and two spaces.
std::size_t ColumnWidth(const ChannelField& field) {
    // A field whose name has 4 letters, with range 0 to 1000 and no value names, gives max(4, 4) +
    // 2 = 6; a negative bound counts its minus sign.
    std::size_t widest =
        std::max(std::to_string(field.range.min).size(), std::to_string(field.range.max).size());
    for (const std::string_view name : field.valueNames) {
        widest = std::max(widest, name.size());
    }
    return std::max(field.name.size(), widest) + 2;
}

void PrintChannels(std::ostream& out, const SixChannelBlock& block) {
    constexpr std::string_view kChannel = "channel";
    const std::size_t channelWidth = kChannel.size() + 2;
    // std::left stays set on the stream for every later setw, so names and values start at each
    // column's left edge.
    out << std::left << std::setw(static_cast<int>(channelWidth)) << kChannel;
    for (const ChannelField& field : kChannelFields) {
        // The last column gets width 0, so each line ends with its value and no trailing padding.
        const bool last = &field == &std::end(kChannelFields)[-1];
        out << std::setw(last ? 0 : static_cast<int>(ColumnWidth(field))) << field.name;
    }
    out << "\n";
    for (std::size_t k = 0; k < block.channels.size(); ++k) {
        // Channels are indexed from 0 but printed from 1.
        out << std::setw(static_cast<int>(channelWidth)) << k + 1;
        for (const ChannelField& field : kChannelFields) {
            const bool last = &field == &std::end(kChannelFields)[-1];
            out << std::setw(last ? 0 : static_cast<int>(ColumnWidth(field)))
                << ValueText(field, block.channels[k].*field.member);
        }
        out << "\n";
    }
}

void PrintChannels(std::ostream& out, const ProductStepBlock& block) {
    for (std::size_t c = 0; c < ProductStepBlock::kChannels; ++c) {
        out << "channel " << c + 1 << ", selected product " << ProductText(block.products[c])
            << "\n";
        for (std::size_t p = 0; p < ProductStepBlock::kProducts; ++p) {
            out << "  product " << ProductText(static_cast<std::uint8_t>(p));
            for (const StepField& field : kStepFields) {
                out << "  " << field.name;
                for (const ProductStepBlock::Step& step : block.steps[c][p]) {
                    // Each step value is right-aligned in 5 characters, so the steps of every
                    // product line up.
                    out << std::right << std::setw(5) << step.*field.member;
                }
            }
            out << "\n";
        }
    }
}

}  // namespace

std::string Id(std::uint8_t deviceId) {
    return "device ID " + std::to_string(deviceId);
}

std::string ModeText(std::uint8_t mode) {
    return ValueText(kModeField, mode);
}

std::string SwitchText(std::string_view field) {
    return field == "logo" ? "logo lamp" : std::string(field);
}

std::string KindText(const ParameterBlock& values) {
    // Any block that is not a SixChannelBlock is called a product/step controller.
    return std::holds_alternative<SixChannelBlock>(values) ? "six-channel controller"
                                                           : "product/step controller";
}

std::string JsonText(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Indented).toStdString();
}

std::string IdList(const std::vector<std::uint8_t>& deviceIds) {
    std::string list;
    for (const std::uint8_t id : deviceIds) {
        list += ' ';
        list += std::to_string(id);
    }
    // Each ID carries its own leading space, and an empty list gives " none" with the same leading
    // space.
    return deviceIds.empty() ? " none" : list;
}

QJsonArray IdArray(const std::vector<std::uint8_t>& deviceIds) {
    QJsonArray ids;
    for (const std::uint8_t id : deviceIds) {
        ids.append(id);
    }
    return ids;
}

void PrintTable(std::ostream& out, const settings::ControllerSettings& settings) {
    std::visit(
        [&](const auto& block) {
            out << Id(settings.deviceId) << ", " << KindText(settings.values) << ":";
            // The first switch follows the colon after one space and the rest after ", ", giving
            // ": logo lamp on, fan off".
            const char* separator = " ";
            for (const auto& field : kSwitchFields<std::decay_t<decltype(block)>>) {
                out << separator << SwitchText(field.name) << " " << OnOff(block.*field.member);
                separator = ", ";
            }
            out << "\n";
            PrintChannels(out, block);
        },
        settings.values);
}

}  // namespace lumet::ctl
