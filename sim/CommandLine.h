#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace lumet::sim {

struct Options {
    std::string linkPath;
    std::vector<std::uint8_t> deviceIds{0};
    bool productStep = false;
    bool trace = false;
    bool help = false;
};

// The options, or the reason the arguments are not acceptable.
std::variant<Options, std::string> ParseCommandLine(const std::vector<std::string>& arguments);

extern const char* const kUsage;

// A command typed on the simulator's standard input.
struct InputCommand {
    enum class Kind { StoredConfiguration, Announcement, Help };
    Kind kind;
    std::optional<std::uint8_t> argument;
};

std::variant<InputCommand, std::string> ParseInputCommand(const std::string& line);

extern const char* const kInputHelp;

}  // namespace lumet::sim
