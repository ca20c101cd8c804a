/*
 * Builds, once, the table of lumetctl's commands and the options every command takes, and finds a
 * command in it by name. Each positional and option carries a reader that parses one word, writes
 * the result into a Request and reports a bad word to ArgumentFaults, which keeps only the first
 * fault. The options of set and product-step set are generated from the field arrays
 * kChannelFields and kStepFields, so their names, value names, ranges and help follow those
 * arrays. The table's order is the order the help lists the commands, and FindCommand searches it
 * by exact name.
 */
#include "CommandTable.h"

#include <QRegularExpression>

#include "Commands.h"
#include "link/ParameterFields.h"
#include "serial/PortRegistry.h"
#include "settings/SettingsFile.h"

namespace lumet::ctl {

namespace {

using settings::Range;

// toInt fails on letters and on numbers too big for an int, and the range check then refuses what
// parsed; for a range of 1 to 6, "0", "7" and "x" all give nullopt.
std::optional<int> Number(const QString& text, Range range) {
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok && range.Contains(value) ? std::optional(value) : std::nullopt;
}

// A number within `range`; `what` names it in the fault.
std::optional<int> NumberIn(const QString& what, const QString& text, Range range,
                            ArgumentFaults& faults) {
    // Only the message is built here; the caller chooses what to store when the value is missing.
    const std::optional<int> value = Number(text, range);
    if (!value) {
        faults.Add(QString("%1 must be %2 to %3, not '%4'")
                       .arg(what)
                       .arg(range.min)
                       .arg(range.max)
                       .arg(text));
    }
    return value;
}

QString RangeText(Range range) {
    return QString("%1 to %2").arg(range.min).arg(range.max);
}

// Positionals.

Positional DeviceId(const QString& name, const QString& what) {
    // The description reads like "The controller's device ID, MIN to MAX." with the range from
    // kDeviceIdRange; on a bad word the fault is recorded and deviceId is set to 0.
    return {name, QString("%1, %2.").arg(what, RangeText(settings::kDeviceIdRange)),
            [name](const QString& word, Request& request, ArgumentFaults& faults) {
                request.deviceId = static_cast<std::uint8_t>(
                    NumberIn(name, word, settings::kDeviceIdRange, faults).value_or(0));
            }};
}

// Counted from 1 on the command line, from 0 in the request.
Positional Counted(const QString& name, const QString& what, std::size_t count,
                   std::uint8_t Request::*into) {
    // Users count from 1, so the range is 1 to `count`; with 6 channels, "6" is stored as 5.
    const Range range{1, static_cast<int>(count)};
    return {name, QString("%1, %2.").arg(what, RangeText(range)),
            [name, range, into](const QString& word, Request& request, ArgumentFaults& faults) {
                // On a bad word value_or(1) makes this 0 rather than letting 0 - 1 wrap to 255 in
                // the uint8_t.
                request.*into =
                    static_cast<std::uint8_t>(NumberIn(name, word, range, faults).value_or(1) - 1);
            }};
}

Positional Product() {
    // The last product letter follows kProducts: with 4 products it would be 'D'.
    const QChar last('A' + static_cast<int>(ProductStepBlock::kProducts) - 1);
    return {"PRODUCT", QString("The product, A to %1.").arg(last),
            [last](const QString& word, Request& request, ArgumentFaults& faults) {
                // Only one upper-case letter is taken; "a" or "AB" is a fault.
                if (word.size() != 1 || word[0] < 'A' || word[0] > last) {
                    faults.Add(QString("PRODUCT must be A to %1, not '%2'").arg(last).arg(word));
                    return;
                }
                // 'C' is stored as product 2, counted from 0 like the channel and step.
                request.product = static_cast<std::uint8_t>(word[0].unicode() - 'A');
            }};
}

// on or off, the value of the switch field `field`.
Positional OnOff(std::string_view field) {
    return {"on|off", "On or off.",
            [field](const QString& word, Request& request, ArgumentFaults& faults) {
                if (word != "on" && word != "off") {
                    faults.Add(QString("say on or off, not '%1'").arg(word));
                }
                // The key is the switch field's own name ("logo" or "fan"), which Switch looks up
                // through kSwitchFields; any word but "on" stores 0.
                request.values[std::string(field)] = word == "on" ? 1 : 0;
            }};
}

// The word is taken as the path with no check here.
Positional File(const QString& what) {
    return {"FILE", what,
            [](const QString& word, Request& request, ArgumentFaults&) { request.file = word; }};
}

// Options.

// "on_delay" as lumetctl spells it: "on-delay".
QString OptionName(std::string_view field) {
    return Text(field).replace('_', '-');
}

// One option per field of `fields`, in their order, each with its field's range.
template <typename Owner, typename Value, std::size_t N>
std::vector<Option> FieldOptions(const Field<Owner, Value> (&fields)[N],
                                 const std::function<QString(std::string_view)>& describe) {
    // Options come out in the order of `fields`, which is the order the help lists them.
    std::vector<Option> options;
    for (const Field<Owner, Value>& field : fields) {
        const QString name = OptionName(field.name);
        QStringList names;
        for (const std::string_view valueName : field.valueNames) {
            names.append(Text(valueName));
        }
        // Named values are listed joined by '|', a 0-to-1 field shows "0|1", and any other field
        // its range, such as "0-255".
        const QString valueName = !names.isEmpty() ? names.join('|')
                                  : field.range == Range{0, 1}
                                      ? "0|1"
                                      : QString("%1-%2").arg(field.range.min).arg(field.range.max);
        // The fourth member, the default, is left empty, so the reader runs only for options
        // actually given.
        options.push_back(
            {name,
             valueName,
             describe(field.name),
             {},
             [name, names, field](const QString& text, Request& request, ArgumentFaults& faults) {
                 std::optional<int> value;
                 // A field without value names takes a number in its range; one with names takes
                 // only those names, through FromName.
                 if (names.isEmpty()) {
                     value = NumberIn("--" + name, text, field.range, faults);
                 } else if (const auto known = field.FromName(text.toStdString())) {
                     value = *known;
                 } else {
                     // The allowed names are gathered only to build the fault text, through
                     // settings::Alternatives.
                     std::vector<std::string> words;
                     for (const QString& word : names) {
                         words.push_back(word.toStdString());
                     }
                     faults.Add(QString("--%1 must be %2, not '%3'")
                                    .arg(name, Text(settings::Alternatives(words)), text));
                 }
                 // The value is stored under the field's own name (with underscores, not the
                 // option's dashes), which is how ValueOf in Commands.cpp finds it; a bad value
                 // stores nothing.
                 if (value) {
                     request.values[std::string(field.name)] = *value;
                 }
             }});
    }
    return options;
}

// Two fields get fixed texts; any other is its option name with the first letter raised:
// "on_delay" gives "On-delay.".
QString ChannelFieldHelp(std::string_view field) {
    if (field == "mode") {
        return "Work mode: constant (常亮模式) or trigger (触发模式).";
    }
    if (field == "enable") {
        return "Channel enable.";
    }
    QString words = OptionName(field);
    words[0] = words[0].toUpper();
    return words + ".";
}

QString StepFieldHelp(std::string_view field) {
    return "The step's " + OptionName(field) + ".";
}

// Digits, signed or not, are a Com number, never a file of that name.
void ReadPort(const QString& text, Request& request, ArgumentFaults& faults) {
    // Static so the pattern is compiled once; it matches an optional sign followed by digits only.
    static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
    const Range numbers{0, PortRegistry::kHighestNumber};
    // "3" and "+3" become Com 3; "-1" or a number above kHighestNumber matches the pattern but
    // fails the range, so it is a fault and never a device path; "/dev/ttyUSB0" or "COM3" becomes
    // devicePath; an empty value is a fault.
    const bool isNumber = digits.match(text).hasMatch();
    const std::optional<int> number = isNumber ? Number(text, numbers) : std::nullopt;
    if (number) {
        request.comNumber = *number;
    } else if (!isNumber && !text.isEmpty()) {
        request.devicePath = text;
    } else {
        faults.Add(QString("--port must be a Com number from %1 to %2 or a device path, not '%3'")
                       .arg(numbers.min)
                       .arg(numbers.max)
                       .arg(text));
    }
}

// The order here is the order the general help lists the commands.
std::vector<CommandDefinition> MakeTable() {
    const Positional id = DeviceId("ID", "The controller's device ID");
    // listen-stored waits at most an hour.
    const Range seconds{1, 3600};
    return {
        {"detect",
         QString("The device IDs (%1) that answer.").arg(RangeText(settings::kDeviceIdRange)),
         {},
         {},
         false,
         &Commands::Detect},
        {"show", "One six-channel controller's settings.", {id}, {}, false, &Commands::Show},
        {"set",
         QString("Sets values of one channel (1 to %1) and reads them back.")
             .arg(SixChannelBlock{}.channels.size()),
         {id,
          Counted("CHANNEL", "The channel", SixChannelBlock{}.channels.size(), &Request::channel)},
         FieldOptions(kChannelFields, ChannelFieldHelp),
         true,
         &Commands::Set},
        {"logo",
         "Switches the logo lamp and reads it back.",
         {id, OnOff("logo")},
         {},
         false,
         &Commands::Switch},
        {"fan",
         "Switches the cooling fan and reads it back.",
         {id, OnOff("fan")},
         {},
         false,
         &Commands::Switch},
        {"assign-id",
         QString("Gives the controller on the line device ID NEW (%1); refused when another "
                 "controller already answers on NEW.")
             .arg(RangeText(settings::kDeviceIdRange)),
         {DeviceId("NEW", "The device ID to give")},
         {},
         false,
         &Commands::AssignId},
        {"listen-stored",
         "Waits for a controller to send its stored work modes.",
         {},
         {{"seconds",
           QString("%1-%2").arg(seconds.min).arg(seconds.max),
           "How long to wait, in seconds (default 10).",
           {},
           [seconds](const QString& text, Request& request, ArgumentFaults& faults) {
               // On a bad value the fault is recorded and seconds becomes 0; without --seconds the
               // Request's default of 10 stays.
               request.seconds = NumberIn("--seconds", text, seconds, faults).value_or(0);
           }}},
         false,
         &Commands::ListenStored},
        {"save",
         "Reads a controller's settings into a JSON file.",
         {id, File("The JSON file to write; one already there is replaced whole.")},
         {},
         false,
         &Commands::Save},
        {"load",
         "Writes a JSON file's settings to a controller and reads them back; the file is "
         "checked before anything is sent.",
         {id, File("The JSON file to read, as save writes it.")},
         {},
         false,
         &Commands::Load,
         &Commands::PrepareLoad},
        {"product-step show",
         "The product/step controller's table, selected products and flags.",
         {},
         {},
         false,
         &Commands::ProductStepShow},
        {"product-step set",
         QString("Sets one step (channel 1 to %1, product A to %2, step 1 to %3) and reads it "
                 "back.")
             .arg(ProductStepBlock::kChannels)
             .arg(QChar('A' + static_cast<int>(ProductStepBlock::kProducts) - 1))
             .arg(ProductStepBlock::kSteps),
         {Counted("CHANNEL", "The channel", ProductStepBlock::kChannels, &Request::channel),
          Product(), Counted("STEP", "The step", ProductStepBlock::kSteps, &Request::step)},
         FieldOptions(kStepFields, StepFieldHelp),
         true,
         &Commands::ProductStepSet},
        {"product-step save-parameters",
         "Asks the product/step controller to keep its parameters (保存控制器参数).",
         {},
         {},
         false,
         &Commands::ProductStepSaveParameters},
    };
}

}  // namespace

// The positional names joined by spaces, such as "ID CHANNEL"; empty for a command with none.
QString CommandDefinition::Positionals() const {
    QStringList names;
    for (const Positional& positional : positionals) {
        names.append(positional.name);
    }
    return names.join(' ');
}

// A command without positionals has its bare name as usage, with no trailing space.
QString CommandDefinition::Usage() const {
    return positionals.empty() ? Text(name) : Text(name) + " " + Positionals();
}

// Built on the first call only; later calls return the same vector, so pointers from FindCommand
// stay valid for the program's life.
const std::vector<CommandDefinition>& CommandTable() {
    static const std::vector<CommandDefinition> table = MakeTable();
    return table;
}

// The comparison is exact, and two-word names such as "product-step set" are matched whole.
const CommandDefinition* FindCommand(std::string_view name) {
    for (const CommandDefinition& definition : CommandTable()) {
        if (definition.name == name) {
            return &definition;
        }
    }
    return nullptr;
}

// --port has the default "1", so its reader also runs when --port is not given; the flags have no
// value name and their readers ignore the value.
const std::vector<Option>& GlobalOptions() {
    static const std::vector<Option> options = {
        {"port", "N|PATH", "The port: a Com number, as the window numbers them, or a device path.",
         "1", ReadPort},
        {"json",
         {},
         "Print the result as JSON.",
         {},
         [](const QString&, Request& request, ArgumentFaults&) { request.json = true; }},
        {"trace",
         "FILE",
         "Append every byte written and read, in hex with a time stamp, to FILE.",
         {},
         [](const QString& file, Request& request, ArgumentFaults&) { request.traceFile = file; }},
        {"strict-timing",
         {},
         "Wait the window's fixed times even when a reply has come (by default a wait ends "
         "with the reply).",
         {},
         [](const QString&, Request& request, ArgumentFaults&) { request.strictTiming = true; }},
    };
    return options;
}

// The length is passed explicitly, so the view need not end in a null character.
QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace lumet::ctl
