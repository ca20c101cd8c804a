#include "Arguments.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRegularExpression>
#include <algorithm>
#include <string_view>

#include "serial/PortRegistry.h"
#include "settings/SettingsFile.h"

namespace lumet::ctl {

namespace {

using settings::Range;

// A command's option that takes a value, checked against its range.
struct ValueOption {
    const char* name;
    const char* valueName;
    const char* description;
};

struct CommandDefinition {
    const char* name;  // as typed: "set", "product-step set"
    Command command;
    const char* positionals;  // as shown in the usage line
    const char* summary;
    std::vector<ValueOption> options;
};

const std::vector<CommandDefinition>& Commands() {
    static const std::vector<CommandDefinition> commands = {
        {"detect", Command::Detect, "", "The device IDs (0 to 3) that answer.", {}},
        {"show", Command::Show, "ID", "One six-channel controller's settings.", {}},
        {"set",
         Command::Set,
         "ID CHANNEL",
         "Sets values of one channel (1 to 6) and reads them back.",
         {{"mode", "constant|trigger", "Work mode: constant (常亮模式) or trigger (触发模式)."},
          {"brightness", "0-255", "Brightness."},
          {"enable", "0|1", "Channel enable."},
          {"on-delay", "0-255", "On-delay."},
          {"off-delay", "0-255", "Off-delay."}}},
        {"logo", Command::Logo, "ID on|off", "Switches the logo lamp and reads it back.", {}},
        {"fan", Command::Fan, "ID on|off", "Switches the cooling fan and reads it back.", {}},
        {"assign-id",
         Command::AssignId,
         "NEW",
         "Gives the controller on the line device ID NEW (0 to 3); refused when another "
         "controller already answers on NEW.",
         {}},
        {"listen-stored",
         Command::ListenStored,
         "",
         "Waits for a controller to send its stored work modes.",
         {{"seconds", "S", "How long to wait (default 10)."}}},
        {"save", Command::Save, "ID FILE", "Reads a controller's settings into a JSON file.", {}},
        {"load",
         Command::Load,
         "ID FILE",
         "Writes a JSON file's settings to a controller and reads them back; the file is "
         "checked before anything is sent.",
         {}},
        {"product-step show",
         Command::ProductStepShow,
         "",
         "The product/step controller's table, selected products and flags.",
         {}},
        {"product-step set",
         Command::ProductStepSet,
         "CHANNEL PRODUCT STEP",
         "Sets one step (channel 1 to 4, product A to F, step 1 to 6) and reads it back.",
         {{"brightness", "0-100", "The step's brightness."},
          {"time", "0-999", "The step's time."}}},
        {"product-step save-parameters",
         Command::ProductStepSaveParameters,
         "",
         "Asks the product/step controller to keep its parameters (保存控制器参数).",
         {}},
    };
    return commands;
}

QString Synopsis() {
    QString text;
    for (const CommandDefinition& definition : Commands()) {
        text += QString("  %1\n      %2\n")
                    .arg(QString("%1 %2")
                             .arg(QString::fromUtf8(definition.name),
                                  QString::fromUtf8(definition.positionals))
                             .trimmed(),
                         QString::fromUtf8(definition.summary));
    }
    return text;
}

void AddGlobalOptions(QCommandLineParser& parser) {
    parser.addOptions({
        {"port", "The port: a Com number, as the window numbers them, or a device path.", "N|PATH",
         "1"},
        {"json", "Print the result as JSON."},
        {"trace", "Append every byte written and read, in hex with a time stamp, to FILE.", "FILE"},
        {"strict-timing",
         "Wait the window's fixed times even when a reply has come (by default a wait "
         "ends with the reply)."},
    });
}

void AddCommandOptions(QCommandLineParser& parser, const CommandDefinition& definition,
                       QStringList* added = nullptr) {
    for (const ValueOption& option : definition.options) {
        if (added == nullptr || !added->contains(option.name)) {
            parser.addOption(
                {option.name, QString::fromUtf8(option.description), option.valueName});
        }
        if (added != nullptr) {
            added->append(option.name);
        }
    }
}

const CommandDefinition* FindCommand(const QStringList& words) {
    const CommandDefinition* found = nullptr;
    for (const CommandDefinition& definition : Commands()) {
        const QStringList name = QString::fromUtf8(definition.name).split(' ');
        if (words.mid(0, name.size()) == name) {
            found = &definition;
        }
    }
    return found;
}

std::optional<int> Number(const QString& text, Range range) {
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok && value >= range.min && value <= range.max ? std::optional(value) : std::nullopt;
}

// Reads the words and values of one command into a request; the first fault wins.
class Reader {
public:
    QString fault;

    template <typename T>
    std::optional<T> Value(const QString& what, const QString& text, Range range) {
        const std::optional<int> value = Number(text, range);
        if (!value) {
            Fault(QString("%1 must be %2 to %3, not '%4'")
                      .arg(what)
                      .arg(range.min)
                      .arg(range.max)
                      .arg(text));
            return std::nullopt;
        }
        return static_cast<T>(*value);
    }
    std::uint8_t Byte(const QString& what, const QString& text, Range range) {
        return Value<std::uint8_t>(what, text, range).value_or(0);
    }
    bool Switch(const QString& text) {
        if (text != "on" && text != "off") {
            Fault(QString("say on or off, not '%1'").arg(text));
        }
        return text == "on";
    }
    std::uint8_t Letter(const QString& text) {
        if (text.size() != 1 || text[0] < 'A' || text[0] > 'F') {
            Fault(QString("PRODUCT must be A to F, not '%1'").arg(text));
            return 0;
        }
        return static_cast<std::uint8_t>(text[0].unicode() - 'A');
    }
    void Fault(const QString& text) {
        if (fault.isEmpty()) {
            fault = text;
        }
    }
};

void ReadOptions(Reader& reader, const QCommandLineParser& parser,
                 const CommandDefinition& definition, Request& request) {
    const auto given = [&](const char* name) {
        return std::any_of(
                   definition.options.begin(), definition.options.end(),
                   [name](const ValueOption& o) { return std::string_view(o.name) == name; }) &&
               parser.isSet(name);
    };
    const auto option = [&](const char* name, Range range) -> std::optional<std::uint8_t> {
        if (!given(name)) {
            return std::nullopt;
        }
        return reader.Value<std::uint8_t>(QString("--") + name, parser.value(name), range);
    };
    if (given("mode")) {
        const QString mode = parser.value("mode");
        request.mode = settings::ModeFromName(mode.toStdString());
        if (!request.mode) {
            reader.Fault(QString("--mode must be constant or trigger, not '%1'").arg(mode));
        }
    }
    if (request.command == Command::ProductStepSet) {
        if (given("brightness")) {
            request.stepBrightness = reader.Value<std::uint16_t>(
                "--brightness", parser.value("brightness"), settings::kStepBrightnessRange);
        }
        if (given("time")) {
            request.stepTime = reader.Value<std::uint16_t>("--time", parser.value("time"),
                                                           settings::kStepTimeRange);
        }
        if (!request.stepBrightness && !request.stepTime && reader.fault.isEmpty()) {
            reader.Fault("nothing to set: give --brightness or --time");
        }
        return;
    }
    request.brightness = option("brightness", settings::kByteRange);
    request.enable = option("enable", settings::kSwitchRange);
    request.onDelay = option("on-delay", settings::kByteRange);
    request.offDelay = option("off-delay", settings::kByteRange);
    if (given("seconds")) {
        request.seconds =
            reader.Value<int>("--seconds", parser.value("seconds"), {1, 3600}).value_or(0);
    }
    if (request.command == Command::Set && !request.mode && !request.brightness &&
        !request.enable && !request.onDelay && !request.offDelay && reader.fault.isEmpty()) {
        reader.Fault(
            "nothing to set: give --mode, --brightness, --enable, --on-delay or --off-delay");
    }
}

// Digits, signed or not, are a Com number, never a file of that name.
void ReadPort(Reader& reader, const QString& text, Request& request) {
    static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
    const Range numbers{0, PortRegistry::kHighestNumber};
    const bool isNumber = digits.match(text).hasMatch();
    const std::optional<int> number = isNumber ? Number(text, numbers) : std::nullopt;
    if (number) {
        request.comNumber = *number;
    } else if (!isNumber && !text.isEmpty()) {
        request.devicePath = text;
    } else {
        reader.Fault(QString("--port must be a Com number from %1 to %2 or a device path, not '%3'")
                         .arg(numbers.min)
                         .arg(numbers.max)
                         .arg(text));
    }
}

void ReadPositionals(Reader& reader, const QStringList& words, Request& request) {
    switch (request.command) {
        case Command::Show:
        case Command::Set:
        case Command::Logo:
        case Command::Fan:
        case Command::Save:
        case Command::Load:
            request.deviceId = reader.Byte("ID", words[0], settings::kDeviceIdRange);
            break;
        case Command::AssignId:
            request.deviceId = reader.Byte("NEW", words[0], settings::kDeviceIdRange);
            break;
        default:
            break;
    }
    switch (request.command) {
        case Command::Set:
            request.channel =
                static_cast<std::uint8_t>(reader.Byte("CHANNEL", words[1], {1, 6}) - 1);
            break;
        case Command::Logo:
        case Command::Fan:
            request.on = reader.Switch(words[1]);
            break;
        case Command::Save:
        case Command::Load:
            request.file = words[1];
            break;
        case Command::ProductStepSet:
            request.channel =
                static_cast<std::uint8_t>(reader.Byte("CHANNEL", words[0], {1, 4}) - 1);
            request.product = reader.Letter(words[1]);
            request.step = static_cast<std::uint8_t>(reader.Byte("STEP", words[2], {1, 6}) - 1);
            break;
        default:
            break;
    }
}

Parsed BadArgument(const QString& text, const CommandDefinition* definition) {
    const QString help =
        definition ? QString("lumetctl %1 --help").arg(QString::fromUtf8(definition->name))
                   : QString("lumetctl --help");
    return {std::nullopt, ExitCode::BadArgument, {}, text + " (see " + help + ")"};
}

}  // namespace

Parsed ParseArguments(const QStringList& arguments) {
    // A first pass that knows every option finds the command; the second knows only its own.
    QCommandLineParser all;
    AddGlobalOptions(all);
    const QCommandLineOption help = all.addHelpOption();
    const QCommandLineOption version = all.addVersionOption();
    QStringList added;
    for (const CommandDefinition& definition : Commands()) {
        AddCommandOptions(all, definition, &added);
    }
    all.parse(arguments);
    const CommandDefinition* definition = FindCommand(all.positionalArguments());

    QCommandLineParser parser;
    parser.setApplicationDescription(
        definition ? QString::fromUtf8(definition->summary)
                   : "The light-source controllers on a serial line, from a shell.\n\nCommands:\n" +
                         Synopsis() + "\nEach command has its own --help.");
    AddGlobalOptions(parser);
    parser.addHelpOption();
    parser.addVersionOption();
    if (definition) {
        AddCommandOptions(parser, *definition);
        parser.addPositionalArgument(
            QString::fromUtf8(definition->name), "The command.",
            QString("%1 %2").arg(QString::fromUtf8(definition->name),
                                 QString::fromUtf8(definition->positionals)));
    } else {
        parser.addPositionalArgument("COMMAND", "See the list above.", "COMMAND ...");
    }
    if (!parser.parse(arguments)) {
        return BadArgument(parser.errorText(), definition);
    }
    if (parser.isSet(help)) {
        return {std::nullopt, ExitCode::Ok, parser.helpText(), {}};
    }
    if (parser.isSet(version)) {
        return {std::nullopt,
                ExitCode::Ok,
                "lumetctl " + QCoreApplication::applicationVersion() + "\n",
                {}};
    }
    const QStringList words = parser.positionalArguments();
    if (!definition) {
        return BadArgument(words.isEmpty() ? "no command given"
                                           : QString("no such command: '%1'").arg(words.join(' ')),
                           nullptr);
    }
    const QStringList given = words.mid(QString::fromUtf8(definition->name).count(' ') + 1);
    const auto expected =
        QString::fromUtf8(definition->positionals).split(' ', Qt::SkipEmptyParts).size();
    if (given.size() != expected) {
        return BadArgument(
            QString("%1 takes %2")
                .arg(QString::fromUtf8(definition->name),
                     definition->positionals[0] ? QString::fromUtf8(definition->positionals)
                                                : QString("no arguments")),
            definition);
    }
    Request request;
    request.command = definition->command;
    request.json = parser.isSet("json");
    request.traceFile = parser.value("trace");
    request.strictTiming = parser.isSet("strict-timing");
    Reader reader;
    ReadPort(reader, parser.value("port"), request);
    ReadPositionals(reader, given, request);
    ReadOptions(reader, parser, *definition, request);
    if (!reader.fault.isEmpty()) {
        return BadArgument(reader.fault, definition);
    }
    return {request, ExitCode::Ok, {}, {}};
}

}  // namespace lumet::ctl
