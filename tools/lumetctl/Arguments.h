#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "ExitCode.h"

namespace lumet::ctl {

enum class Command {
    Detect,
    Show,
    Set,
    Logo,
    Fan,
    AssignId,
    ListenStored,
    Save,
    Load,
    ProductStepShow,
    ProductStepSet,
    ProductStepSaveParameters,
};

// One invocation of the tool, checked: every number is within its range.
struct Request {
    Command command = Command::Detect;
    // The port: Com `comNumber`, unless `devicePath` names a device.
    std::int32_t comNumber = 1;
    QString devicePath;
    bool json = false;
    QString traceFile;
    bool strictTiming = false;

    std::uint8_t deviceId = 0;
    std::uint8_t channel = 0;  // counted from 0, as the frames count
    std::uint8_t product = 0;
    std::uint8_t step = 0;
    bool on = false;  // logo, fan
    std::optional<std::uint8_t> mode, brightness, enable, onDelay, offDelay;
    std::optional<std::uint16_t> stepBrightness, stepTime;
    int seconds = 10;
    QString file;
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
