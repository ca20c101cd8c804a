#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "link/ControllerClient.h"
#include "link/ParameterFields.h"

// A controller's settings as a JSON file that a person can read and diff, and
// back: every value by name, checked against its range on the way in.
namespace lumet::settings {

inline constexpr int kFormatVersion = 1;

using Range = ValueRange;
// A value's range is its field's (link/ParameterFields.h); a file's device ID is one that
// controllers answer on.
inline constexpr Range kDeviceIdRange{0, protocol::kDeviceIdCount - 1};

// A stored work mode's name, "constant" or "trigger", when it has one.
std::optional<std::string_view> ModeName(std::uint8_t mode);
// A value as a settings file holds it: its name, when its field names its values and this
// one has a name, else the number.
QJsonValue ValueJson(std::optional<std::string_view> name, int value);
QJsonValue ModeJson(std::uint8_t mode);
// "a, b or c".
std::string Alternatives(const std::vector<std::string>& words);
// "six-channel" or "product-step".
std::string_view KindName(const ParameterBlock& values);

struct ControllerSettings {
    std::uint8_t deviceId = 0;
    ParameterBlock values;
};

QJsonObject ToJsonObject(const ControllerSettings& settings);
// Indented, one value per line, ending in a newline.
QByteArray ToJson(const ControllerSettings& settings);

// Writes the file whole or not at all: a reader never finds half a file, and a write that
// fails leaves the old file as it was. Nothing on success, else why not.
std::optional<std::string> WriteFile(const std::string& path, const ControllerSettings& settings);

// Why a file cannot be loaded, in one line.
struct Refusal {
    std::string reason;
    // The file could not be read as JSON at all (missing, not a regular file, too large, not
    // JSON, a key given twice), rather than read and found not to fit.
    bool unreadable = false;
};
std::variant<ControllerSettings, Refusal> FromJson(const QByteArray& text);
// The same for a file, which is not read past the size no settings file reaches.
std::variant<ControllerSettings, Refusal> ReadFile(const std::string& path);

// Each value that differs, named as the file names it:
// "channel 3 brightness: 120 wanted, 100 read".
std::vector<std::string> Differences(const ParameterBlock& wanted, const ParameterBlock& read);

}  // namespace lumet::settings
