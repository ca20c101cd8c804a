#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "ExitCode.h"

namespace lumet::ctl {

// One invocation of the tool, checked: every number is within its range.
struct Request {
    // As typed, and as CommandTable() names it: "set", "product-step set".
    std::string_view command{};
    // The port: Com `comNumber`, unless `devicePath` names a device.
    std::int32_t comNumber = 1;
    QString devicePath{};
    bool json = false;
    QString traceFile{};
    bool strictTiming = false;

    std::uint8_t deviceId = 0;
    std::uint8_t channel = 0;  // counted from 0, as the frames count
    std::uint8_t product = 0;
    std::uint8_t step = 0;
    // The values to set, each by its field's name (link/ParameterFields.h): a channel's
    // (set), a step's (product-step set), a switch's (logo, fan).
    std::map<std::string, int, std::less<>> values{};
    int seconds = 10;
    QString file{};

    bool operator==(const Request&) const = default;
};

// A request to run, or what to print instead (help, an error) and the status to end with.
struct Parsed {
    std::optional<Request> request;
    ExitCode exit = ExitCode::Ok;
    QString help;   // for standard output
    QString error;  // one line for standard error
};

// `arguments` as main() has them, the program's name first.
Parsed ParseArguments(const QStringList& arguments);

}  // namespace lumet::ctl
