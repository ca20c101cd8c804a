#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "settings/SettingsFile.h"

// How lumetctl writes what it read, for a person (tables) or a script (JSON).
namespace lumet::ctl {

std::string Id(std::uint8_t deviceId);  // "device ID 2"
std::string ModeText(std::uint8_t mode);
// A switch field as a person calls it: "logo lamp", "fan".
std::string SwitchText(std::string_view field);
std::string KindText(const ParameterBlock& values);              // "six-channel controller"
std::string JsonText(const QJsonObject& object);                 // indented, ending in a newline
std::string IdList(const std::vector<std::uint8_t>& deviceIds);  // " 0 2", or " none"
QJsonArray IdArray(const std::vector<std::uint8_t>& deviceIds);
// A controller's settings as a heading and a table.
void PrintTable(std::ostream& out, const settings::ControllerSettings& settings);

}  // namespace lumet::ctl
