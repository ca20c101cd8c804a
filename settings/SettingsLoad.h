#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "link/ControllerClient.h"

namespace lumet::settings {

// Gives a controller a file's settings: reads it first (so that a controller
// of the other kind is sent nothing), writes every value, reads it back.
struct LoadOutcome {
    enum class Result {
        Done,
        LineFailed,  // the session's Failure() says how
        OtherKind,   // the controller is not of the file's kind; nothing was sent
        NotTaken,    // sent, but `differences` read back otherwise
    };
    Result result = Result::LineFailed;
    std::optional<ParameterBlock> present;  // what the controller holds: before, or after writing
    std::vector<std::string> differences;
    // How far writing got, once it began: after a line failure in the middle
    // the controller holds some of the file's values and its own for the rest.
    std::optional<ControllerClient::Written> written;
};

LoadOutcome LoadSettings(ControllerClient& client, std::uint8_t deviceId,
                         const ParameterBlock& wanted,
                         const std::function<void(const std::string&)>& progress = {});

}  // namespace lumet::settings
