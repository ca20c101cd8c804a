#include "Printing.h"

#include <QJsonDocument>
#include <iomanip>

namespace lumet::ctl {

namespace {

std::string OnOff(std::uint8_t value) {
    return value == 0 ? "off" : value == 1 ? "on" : std::to_string(value);
}

std::string ProductText(std::uint8_t product) {
    return product < ProductStepBlock::kProducts ? std::string(1, static_cast<char>('A' + product))
                                                 : std::to_string(product);
}

void PrintChannels(std::ostream& out, const SixChannelBlock& block) {
    out << "channel  mode      brightness  enable  on_delay  off_delay\n";
    for (std::size_t k = 0; k < block.channels.size(); ++k) {
        const SixChannelBlock::Channel& c = block.channels[k];
        out << std::left << std::setw(9) << k + 1 << std::setw(10) << ModeText(c.mode)
            << std::setw(12) << int{c.brightness} << std::setw(8) << int{c.enable} << std::setw(10)
            << int{c.onDelay} << int{c.offDelay} << "\n";
    }
}

void PrintChannels(std::ostream& out, const ProductStepBlock& block) {
    for (std::size_t c = 0; c < ProductStepBlock::kChannels; ++c) {
        out << "channel " << c + 1 << ", selected product " << ProductText(block.products[c])
            << "\n";
        for (std::size_t p = 0; p < ProductStepBlock::kProducts; ++p) {
            out << "  product " << ProductText(static_cast<std::uint8_t>(p)) << "  brightness";
            for (const ProductStepBlock::Step& step : block.steps[c][p]) {
                out << std::right << std::setw(5) << step.brightness;
            }
            out << "  time";
            for (const ProductStepBlock::Step& step : block.steps[c][p]) {
                out << std::right << std::setw(5) << step.time;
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
    return std::string(settings::ModeName(mode).value_or(std::to_string(mode)));
}

std::string KindText(const ParameterBlock& values) {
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
            out << Id(settings.deviceId) << ", " << KindText(settings.values) << ": logo lamp "
                << OnOff(block.logo) << ", fan " << OnOff(block.fan) << "\n";
            PrintChannels(out, block);
        },
        settings.values);
}

}  // namespace lumet::ctl
