/*
 * Turns lumetctl's argument list into a Request, a help or version text, or an error. Parsing runs
 * twice. First a parser that knows every global and command option finds the command from the
 * leading positional words. Then a parser with only the global options and that command's own
 * options checks the line, so another command's option is rejected. The command table supplies
 * names, options, positionals and readers; Read runs the readers into the Request and keeps the
 * first fault. Each error ends by pointing at the relevant --help.
 */
#include "Arguments.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include "CommandTable.h"
#include "settings/SettingsFile.h"

namespace lumet::ctl {

namespace {

QString Synopsis() {
    QString text;
    for (const CommandDefinition& definition : CommandTable()) {
        // Each command adds its usage line and summary, indented, to the top-level help.
        text += QString("  %1\n      %2\n").arg(definition.Usage(), definition.summary);
    }
    return text;
}

QString ExitStatusText() {
    QString text = "Exit status:\n";
    for (const ExitStatus& status : kExitStatuses) {
        text += QString("  %1  %2\n").arg(static_cast<int>(status.code)).arg(status.meaning);
    }
    return text;
}

QCommandLineOption ParserOption(const Option& option) {
    return {option.name, option.description, option.valueName, option.defaultValue};
}

void AddGlobalOptions(QCommandLineParser& parser) {
    for (const Option& option : GlobalOptions()) {
        parser.addOption(ParserOption(option));
    }
}

// When `added` is given, an option name seen before is skipped, so the first parser gets each name
// only once even when several commands share it.
void AddCommandOptions(QCommandLineParser& parser, const CommandDefinition& definition,
                       QStringList* added = nullptr) {
    for (const Option& option : definition.options) {
        if (added == nullptr || !added->contains(option.name)) {
            parser.addOption(ParserOption(option));
        }
        if (added != nullptr) {
            added->append(option.name);
        }
    }
}

// The command that the first positional words name.
const CommandDefinition* FindCommand(const QStringList& words) {
    // Every command is compared and the last match wins. Words matching both a one-word and a
    // two-word name pick whichever comes later in the table.
    const CommandDefinition* found = nullptr;
    for (const CommandDefinition& definition : CommandTable()) {
        const QStringList name = Text(definition.name).split(' ');
        if (words.mid(0, name.size()) == name) {
            found = &definition;
        }
    }
    return found;
}

Parsed BadArgument(const QString& text, const CommandDefinition* definition) {
    // The hint points at the command's own --help when a command was found, and at the top-level
    // help otherwise.
    const QString help = definition ? QString("lumetctl %1 --help").arg(Text(definition->name))
                                    : QString("lumetctl --help");
    return {std::nullopt, ExitCode::BadArgument, {}, text + " (see " + help + ")"};
}

// Reads the command's words and values into `request`.
QString Read(const QCommandLineParser& parser, const CommandDefinition& definition,
             const QStringList& words, Request& request) {
    ArgumentFaults faults;
    for (const Option& option : GlobalOptions()) {
        // Global options that have a default are read even when not given, so their defaults reach
        // the request.
        if (parser.isSet(option.name) || !option.defaultValue.isEmpty()) {
            option.read(parser.value(option.name), request, faults);
        }
    }
    for (std::size_t k = 0; k < definition.positionals.size(); ++k) {
        // words has exactly one entry per positional, because ParseArguments checks the count
        // before calling Read.
        definition.positionals[k].read(words[static_cast<qsizetype>(k)], request, faults);
    }
    std::vector<std::string> names;
    for (const Option& option : definition.options) {
        names.push_back("--" + option.name.toStdString());
        if (parser.isSet(option.name)) {
            option.read(parser.value(option.name), request, faults);
        }
    }
    // A command that needs a value fails when none of its options set one. The message lists this
    // command's option names as the alternatives.
    if (definition.needsValue && request.values.empty()) {
        faults.Add("nothing to set: give " + Text(settings::Alternatives(names)));
    }
    // Only the first fault is returned, so one message reports one problem.
    return faults.first;
}

}  // namespace

Parsed ParseArguments(const QStringList& arguments) {
    // A first pass that knows every option finds the command; the second knows only its own.
    QCommandLineParser all;
    AddGlobalOptions(all);
    const QCommandLineOption help = all.addHelpOption();
    const QCommandLineOption version = all.addVersionOption();
    QStringList added;
    for (const CommandDefinition& definition : CommandTable()) {
        AddCommandOptions(all, definition, &added);
    }
    all.parse(arguments);
    const CommandDefinition* definition = FindCommand(all.positionalArguments());

    // This parser knows only the global options and the found command's options, so an option that
    // belongs to another command fails here.
    QCommandLineParser parser;
    parser.setApplicationDescription(definition
                                         ? definition->summary
                                         : QString(kDescription) + "\n\nCommands:\n" + Synopsis() +
                                               "\nEach command has its own --help.");
    AddGlobalOptions(parser);
    parser.addHelpOption();
    parser.addVersionOption();
    if (definition) {
        AddCommandOptions(parser, *definition);
        parser.addPositionalArgument(Text(definition->name), "The command.");
        for (const Positional& positional : definition->positionals) {
            parser.addPositionalArgument(positional.name, positional.description);
        }
    } else {
        parser.addPositionalArgument("COMMAND", "See the list above.", "COMMAND ...");
    }
    if (!parser.parse(arguments)) {
        return BadArgument(parser.errorText(), definition);
    }
    // A command's help shows its own options; the top-level help also lists the exit statuses.
    if (parser.isSet(help)) {
        return {std::nullopt,
                ExitCode::Ok,
                parser.helpText() + (definition ? QString() : "\n" + ExitStatusText()),
                {}};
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
    // Drops the command's own words. A name with one space spans two words, so the positionals
    // start at index 2.
    const QStringList given = words.mid(Text(definition->name).count(' ') + 1);
    // The count must match exactly; too many and too few words both report what the command takes.
    if (static_cast<std::size_t>(given.size()) != definition->positionals.size()) {
        return BadArgument(QString("%1 takes %2")
                               .arg(Text(definition->name), definition->positionals.empty()
                                                                ? QString("no arguments")
                                                                : definition->Positionals()),
                           definition);
    }
    Request request;
    request.command = definition->name;
    if (const QString fault = Read(parser, *definition, given, request); !fault.isEmpty()) {
        return BadArgument(fault, definition);
    }
    return {request, ExitCode::Ok, {}, {}};
}

}  // namespace lumet::ctl
