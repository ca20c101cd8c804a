/*
 * Builds lumetctl's manual page as one roff string: a title line, then name, synopsis,
 * description, the global options, each command with its positionals and options, and the exit
 * statuses. Roff escapes prose, and Bold and Italic wrap escaped text in font changes, so Item
 * takes its tag already formatted and escapes only its text. Options come from GlobalOptions(),
 * commands from CommandTable() and statuses from kExitStatuses, so the page lists what those
 * tables hold.
 */
#include "Manual.h"

#include "CommandTable.h"

namespace lumet::ctl {

namespace {

// Text as roff prints it: backslashes and hyphens escaped (every hyphen a minus, as
// help2man writes them), and no line that would read as a request.
QString Roff(QString text) {
    // Backslashes go first, because replacing hyphens first would add backslashes that the next
    // replace would double: "a-b\c" becomes "a-b\ec", then "a\-b\ec".
    text.replace('\\', "\\e").replace('-', "\\-");
    // The zero-width \& before a leading dot or quote makes roff print the line instead of reading
    // it as a request.
    if (text.startsWith('.') || text.startsWith('\'')) {
        text.prepend("\\&");
    }
    return text;
}

QString Bold(const QString& text) {
    return "\\fB" + Roff(text) + "\\fR";
}

QString Italic(const QString& text) {
    return "\\fI" + Roff(text) + "\\fR";
}

// A tagged paragraph.
QString Item(const QString& tag, const QString& text) {
    return ".TP\n" + tag + "\n" + Roff(text) + "\n";
}

QString OptionItem(const Option& option) {
    // Bold escapes the hyphens as well: an option "port" with value name "PATH" gives
    // \fB\-\-port\fR=\fIPATH\fR.
    QString tag = Bold("--" + option.name);
    if (!option.valueName.isEmpty()) {
        tag += "=" + Italic(option.valueName);
    }
    QString text = option.description;
    if (!option.defaultValue.isEmpty()) {
        text += " Default: " + option.defaultValue + ".";
    }
    return Item(tag, text);
}

}  // namespace

QString ManualPage(const QString& version, const QString& date) {
    QString page = QString(".TH LUMETCTL \"1\" \"%1\" \"lumetctl %2\" \"User Commands\"\n")
                       .arg(Roff(date), Roff(version));
    page += ".SH NAME\nlumetctl \\- " +
            Roff("the LED light-source controllers on a serial line, from a shell") + "\n";
    page += ".SH SYNOPSIS\n.B lumetctl\n[" + Italic("OPTION") + "]... " + Italic("COMMAND") + " [" +
            Italic("ARGUMENT") + "]...\n";
    page += ".SH DESCRIPTION\n" + Roff(kDescription) + "\n.PP\n" +
            Roff("Each command has its own --help: ") + Bold("lumetctl") + " " + Italic("COMMAND") +
            " " + Bold("--help") + ".\n";

    page += ".SH OPTIONS\n";
    for (const Option& option : GlobalOptions()) {
        page += OptionItem(option);
    }
    page += Item(Bold("-h") + ", " + Bold("--help"),
                 "The options and the commands; after a command, what that command takes.");
    page += Item(Bold("-v") + ", " + Bold("--version"), "The version.");

    page += ".SH COMMANDS\n";
    for (const CommandDefinition& definition : CommandTable()) {
        QString tag = Bold(Text(definition.name));
        if (!definition.positionals.empty()) {
            tag += " " + Italic(definition.Positionals());
        }
        page += Item(tag, definition.summary);
        // A command with neither positionals nor options gets only its tagged summary and no
        // indented block.
        if (definition.positionals.empty() && definition.options.empty()) {
            continue;
        }
        page += ".RS\n";
        for (const Positional& positional : definition.positionals) {
            page += Item(Italic(positional.name), positional.description);
        }
        for (const Option& option : definition.options) {
            page += OptionItem(option);
        }
        // needsValue adds a note that at least one of the command's options must be given.
        if (definition.needsValue) {
            page += ".PP\n" + Roff("One of the options at least.") + "\n";
        }
        page += ".RE\n";
    }

    page += ".SH \"EXIT STATUS\"\n" +
            Roff("Each failure ends with one line on standard error that says what to do.") + "\n";
    for (const ExitStatus& status : kExitStatuses) {
        // Each status is tagged with the number a script sees, so NotTaken shows as 7.
        page += Item(Bold(QString::number(static_cast<int>(status.code))), status.meaning);
    }
    page += ".SH \"SEE ALSO\"\n.BR lumet (1),\n.BR lumet\\-sim (1)\n";
    return page;
}

}  // namespace lumet::ctl
