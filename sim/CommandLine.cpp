/*
 * Parses the simulator's arguments and the commands typed on its standard input, each returning
 * either the parsed value or a one-line reason for refusing it. Arguments are scanned left to
 * right; options that take a value consume the next argument, and a later repeat of an option
 * overrides an earlier one. Numbers in both go through ParseByte, which accepts only whole decimal
 * text from 0 to 255.
 */
#include "sim/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace lumet::sim {

const char* const kUsage =
    "Usage: lumet-sim [--link PATH] [--ids 0,2 | --kind product-step] [--trace]\n"
    "Simulated LED light-source controllers on a pseudo-terminal, to run and test the\n"
    "configurator without hardware. Runs until ended (Ctrl-C, SIGTERM).\n"
    "\n"
    "Options:\n"
    "  --link PATH          make PATH a symbolic link to the device (removed on exit)\n"
    "  --ids LIST           six-channel controllers at these device IDs (default 0)\n"
    "  --kind product-step  one four-channel product/step controller at device ID 0\n"
    "  --trace              print every frame received and sent, in hex\n"
    "  --help               this text\n"
    "\n"
    "Type 'help' on standard input for the commands it takes there.\n";

const char* const kInputHelp =
    "commands:\n"
    "  eeprom [ID]   send the stored-configuration reply of a six-channel controller\n"
    "  announce KIND send an announcement (1 six-channel, 2 four-channel UV)\n"
    "  help          this text\n";

namespace {

std::optional<std::uint8_t> ParseByte(const std::string& text) {
    unsigned value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // from_chars must consume the whole text, so '3x', ' 3', '-1', '+3' and '256' all fail, as
    // does empty text.
    if (text.empty() || result.ec != std::errc{} || result.ptr != end || value > 0xFF) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(value);
}

std::variant<std::vector<std::uint8_t>, std::string> ParseIds(const std::string& list) {
    std::vector<std::uint8_t> ids;
    std::istringstream items(list);
    std::string item;
    // Splits on commas. A trailing comma adds no item because getline stops at the end, but an
    // empty item elsewhere (',0' or '0,,2') fails ParseByte.
    while (std::getline(items, item, ',')) {
        const auto id = ParseByte(item);
        if (!id) {
            return "--ids: '" + item + "' is not a device ID from 0 to 255";
        }
        // The duplicate is named as typed; for example, '0,00' reports device ID 00 given twice,
        // since both parse to 0.
        if (std::find(ids.begin(), ids.end(), *id) != ids.end()) {
            return "--ids: device ID " + item + " given twice";
        }
        ids.push_back(*id);
    }
    if (ids.empty()) {
        return std::string("--ids: no device ID given");
    }
    return ids;
}

}  // namespace

std::variant<Options, std::string> ParseCommandLine(const std::vector<std::string>& arguments) {
    Options options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // An option that needs a value but comes last has none, so it falls to the
        // unexpected-argument error.
        const bool hasValue = i + 1 < arguments.size();
        if (argument == "--trace") {
            options.trace = true;
        } else if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--link" && hasValue) {
            options.linkPath = arguments[++i];
        } else if (argument == "--ids" && hasValue) {
            auto ids = ParseIds(arguments[++i]);
            if (auto* error = std::get_if<std::string>(&ids)) {
                return *error;
            }
            options.deviceIds = std::get<std::vector<std::uint8_t>>(ids);
        } else if (argument == "--kind" && hasValue) {
            const std::string& kind = arguments[++i];
            if (kind != "product-step" && kind != "six-channel") {
                return "--kind: unknown kind '" + kind + "'";
            }
            // six-channel resets productStep, so the last --kind given wins; --kind does not touch
            // deviceIds.
            options.productStep = kind == "product-step";
        } else {
            return "unexpected argument '" + argument + "'";
        }
    }
    return options;
}

std::variant<InputCommand, std::string> ParseInputCommand(const std::string& line) {
    std::istringstream words(line);
    std::string verb;
    std::string argument;
    std::string extra;
    // At most three words are read; any third word refuses the line.
    words >> verb >> argument >> extra;
    if (!extra.empty()) {
        return "too many words";
    }
    std::optional<std::uint8_t> value;
    // An argument must be a byte even before the verb is known, so 'foo 300' reports the number
    // first.
    if (!argument.empty()) {
        value = ParseByte(argument);
        if (!value) {
            return "'" + argument + "' is not a number from 0 to 255";
        }
    }
    // eeprom takes an optional ID, announce requires one and help takes none; anything else,
    // including a blank line, is an unknown command.
    if (verb == "eeprom") {
        return InputCommand{InputCommand::Kind::StoredConfiguration, value};
    }
    if (verb == "announce" && value) {
        return InputCommand{InputCommand::Kind::Announcement, value};
    }
    if (verb == "help" && !value) {
        return InputCommand{InputCommand::Kind::Help, std::nullopt};
    }
    return "unknown command '" + line + "' (type help)";
}

}  // namespace lumet::sim
