#pragma once

#include <QString>
#include <functional>
#include <string_view>
#include <vector>

#include "Arguments.h"
#include "ExitCode.h"

namespace lumet {
class ControllerClient;
}

// Every command of lumetctl, with what it takes and what runs it: the argument reading,
// each command's --help, the general --help and the manual page come from this table.
namespace lumet::ctl {

class Commands;

// What lumetctl is, for the general --help and the manual page.
inline constexpr const char* kDescription =
    "The light-source controllers on a serial line, from a shell.";

// The first fault found while a command line is read; later ones are not told.
struct ArgumentFaults {
    QString first;
    void Add(const QString& text) {
        if (first.isEmpty()) {
            first = text;
        }
    }
};

// What a command takes after its name.
struct Positional {
    QString name;         // as the usage line shows it: "ID", "on|off"
    QString description;  // with its range
    std::function<void(const QString& word, Request&, ArgumentFaults&)> read;
};

// An option with the value it takes; a flag has no value name.
struct Option {
    QString name;       // without the dashes
    QString valueName;  // its range where it has one: "0-255", "constant|trigger"
    QString description;
    QString defaultValue;
    // Given the option's value when it is set, or its default when it has one.
    std::function<void(const QString& value, Request&, ArgumentFaults&)> read;
};

struct CommandDefinition {
    std::string_view name;  // as typed: "set", "product-step set"
    QString summary;
    std::vector<Positional> positionals;
    std::vector<Option> options;
    // The options are the values to set, and one at least must be given.
    bool needsValue = false;
    ExitCode (Commands::*run)(ControllerClient&) = nullptr;
    // Before the port is opened (a file to load is read and checked), when there is anything.
    ExitCode (Commands::*prepare)() = nullptr;

    QString Positionals() const;  // "ID CHANNEL"
    QString Usage() const;        // "set ID CHANNEL"
};

// In the order the help lists them.
const std::vector<CommandDefinition>& CommandTable();
const CommandDefinition* FindCommand(std::string_view name);
// The options every command takes, besides --help and --version.
const std::vector<Option>& GlobalOptions();

// The table's texts, which are UTF-8, for Qt's parser and the help.
QString Text(std::string_view text);

}  // namespace lumet::ctl
