#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "Arguments.h"
#include "link/ControllerClient.h"
#include "settings/SettingsFile.h"

namespace lumet::ctl {

// Where a command's results and complaints go. Progress is told only when
// someone watches (standard error is a terminal).
struct Console {
    std::ostream& out;
    std::ostream& err;
    std::function<void(const std::string&)> progress;
};

// Runs one request: first what needs no line (reading a settings file), then
// the exchanges. Every failure ends with one line on the console's error stream.
class Commands {
public:
    Commands(const Request& request, Console& console) : request_(request), console_(console) {}

    // Before the port is opened: a file to load is read and checked here.
    ExitCode Prepare();
    ExitCode Run(ControllerClient& client, LineSession& line, const std::string& portName);

    // What CommandTable() runs for each command.
    ExitCode PrepareLoad();
    ExitCode Detect(ControllerClient& client);
    ExitCode Show(ControllerClient& client);
    ExitCode Set(ControllerClient& client);
    ExitCode Switch(ControllerClient& client);
    ExitCode AssignId(ControllerClient& client);
    ExitCode ListenStored(ControllerClient& client);
    ExitCode Save(ControllerClient& client);
    ExitCode Load(ControllerClient& client);
    ExitCode ProductStepShow(ControllerClient& client);
    ExitCode ProductStepSet(ControllerClient& client);
    ExitCode ProductStepSaveParameters(ControllerClient& client);

private:
    // A detection that tells each ID as it is probed.
    std::optional<ControllerClient::Detection> DetectTelling(ControllerClient& client);
    // The read-back after a change: the differences from what was asked, if any.
    ExitCode Confirm(const ParameterBlock& wanted, const ParameterBlock& read);
    // Prints what the controller reads back, then names each value that did not take.
    ExitCode Report(const ParameterBlock& read, const std::vector<std::string>& differences);
    void PrintSettings(const settings::ControllerSettings& settings);
    // Why the last exchange failed, as one line, and the status for it;
    // `aftermath` says what the failure left behind.
    ExitCode LineFault(const std::string& doing, const std::string& aftermath = {});
    ExitCode Fail(ExitCode code, const std::string& text);
    void Progress(const std::string& text);

    const Request& request_;
    Console& console_;
    LineSession* line_ = nullptr;
    std::string portName_;
    std::optional<settings::ControllerSettings> loaded_;
};

}  // namespace lumet::ctl
