/*
 * Tests lumetctl's command-line parsing, its help text and its manual page. Parse prefixes the
 * program name, splits a line on spaces and hands the words to ParseArguments; each test then
 * checks the Parsed result: the Request for good input, the exit code and a one-line error prefix
 * for bad input, or the help text. The help and manual tests also walk CommandTable, so every
 * command's positionals and options must show up, and the last test feeds the manual to groff when
 * it is installed. PrintTo lets gtest print a Request in words when a comparison fails.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <ostream>

#include "Arguments.h"
#include "CommandTable.h"
#include "Manual.h"

namespace lumet::ctl {

// For a failing comparison, the request in words.
void PrintTo(const Request& r, std::ostream* out) {
    *out << "{command " << r.command << ", com " << r.comNumber << ", path '"
         << r.devicePath.toStdString() << "', json " << r.json << ", trace '"
         << r.traceFile.toStdString() << "', strict " << r.strictTiming << ", id "
         << int{r.deviceId} << ", channel " << int{r.channel} << ", product " << int{r.product}
         << ", step " << int{r.step} << ", values {";
    // Values appear as name: value pairs in the map's order.
    for (const auto& [name, value] : r.values) {
        *out << name << ": " << value << " ";
    }
    *out << "}, seconds " << r.seconds << ", file '" << r.file.toStdString() << "'}";
}

namespace {

// Splitting on single spaces with SkipEmptyParts means an empty line yields only the program name,
// and no argument can hold a space.
Parsed Parse(const QString& line) {
    return ParseArguments(("lumetctl " + line).split(' ', Qt::SkipEmptyParts));
}

// Fields a case does not give keep Request's defaults, so each comparison also checks that nothing
// else was filled in.
TEST(LumetctlArguments, ReadEveryCommandIntoItsRequest) {
    struct Case {
        const char* line;
        Request request;
    };
    // The cases fix the conversions: "set 2 6" stores channel 5, and "product-step set 4 F 6"
    // stores channel 3, product 5 and step 5, so numbers count from 0 and A to F become 0 to 5;
    // --on-delay becomes on_delay, constant and trigger become 0 and 1, on and off become 1 and 0,
    // and --port takes a number as comNumber and anything else as devicePath.
    const Case cases[] = {
        {"--port /dev/ttyUSB0 --json set 2 6 --mode trigger --brightness 255 --enable 0 "
         "--on-delay 7 --off-delay 0",
         {.command = "set",
          .devicePath = "/dev/ttyUSB0",
          .json = true,
          .deviceId = 2,
          .channel = 5,
          .values = {{"mode", 1},
                     {"brightness", 255},
                     {"enable", 0},
                     {"on_delay", 7},
                     {"off_delay", 0}}}},
        {"set 0 1 --mode constant", {.command = "set", .values = {{"mode", 0}}}},
        {"product-step set 4 F 6 --time 999 --strict-timing",
         {.command = "product-step set",
          .strictTiming = true,
          .channel = 3,
          .product = 5,
          .step = 5,
          .values = {{"time", 999}}}},
        {"product-step set 1 A 1 --brightness 100",
         {.command = "product-step set", .values = {{"brightness", 100}}}},
        {"--port 19 detect", {.command = "detect", .comNumber = 19}},
        {"--port 0 detect", {.command = "detect", .comNumber = 0}},
        {"--port line detect", {.command = "detect", .devicePath = "line"}},
        {"--trace line.log show 1", {.command = "show", .traceFile = "line.log", .deviceId = 1}},
        {"detect", {.command = "detect"}},
        {"show 3", {.command = "show", .deviceId = 3}},
        {"logo 0 on", {.command = "logo", .values = {{"logo", 1}}}},
        {"fan 1 off", {.command = "fan", .deviceId = 1, .values = {{"fan", 0}}}},
        {"assign-id 3", {.command = "assign-id", .deviceId = 3}},
        {"listen-stored", {.command = "listen-stored"}},
        {"listen-stored --seconds 4", {.command = "listen-stored", .seconds = 4}},
        {"save 2 a.json", {.command = "save", .deviceId = 2, .file = "a.json"}},
        {"load 2 a.json", {.command = "load", .deviceId = 2, .file = "a.json"}},
        {"product-step show", {.command = "product-step show"}},
        {"product-step save-parameters", {.command = "product-step save-parameters"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // SCOPED_TRACE names the failing line, and ASSERT_TRUE stops the test at the first line
        // that does not parse, printing its error.
        const Parsed parsed = Parse(c.line);
        ASSERT_TRUE(parsed.request) << parsed.error.toStdString();
        EXPECT_EQ(*parsed.request, c.request);
    }
}

// Only the start of each error is fixed, so a case may give a prefix such as "--port must be" for
// a longer message.
TEST(LumetctlArguments, RefuseBadArgumentsWithOneLineThatSaysWhere) {
    struct Case {
        const char* line;
        const char* error;
    };
    // The last two cases fix the order of checks: the port before the words, and the ID before any
    // option.
    const Case cases[] = {
        {"", "no command given (see lumetctl --help)"},
        {"blink", "no such command: 'blink' (see lumetctl --help)"},
        {"show", "show takes ID (see lumetctl show --help)"},
        {"show 4", "ID must be 0 to 3, not '4' (see lumetctl show --help)"},
        {"show x", "ID must be 0 to 3, not 'x' (see lumetctl show --help)"},
        {"set 1 0 --brightness 1", "CHANNEL must be 1 to 6, not '0'"},
        {"set 1 1 --brightness 256", "--brightness must be 0 to 255, not '256'"},
        {"set 1 1 --enable 2", "--enable must be 0 to 1, not '2'"},
        {"set 1 1 --mode blink", "--mode must be constant or trigger, not 'blink'"},
        {"set 1 1",
         "nothing to set: give --mode, --brightness, --enable, --on-delay or --off-delay (see "
         "lumetctl set --help)"},
        {"show 1 --brightness 3", "Unknown option 'brightness'."},
        {"logo 1 maybe", "say on or off, not 'maybe'"},
        {"assign-id 4", "NEW must be 0 to 3, not '4'"},
        {"product-step set 5 A 1 --time 1", "CHANNEL must be 1 to 4, not '5'"},
        {"product-step set 1 G 1 --time 1", "PRODUCT must be A to F, not 'G'"},
        {"product-step set 1 A 7 --time 1", "STEP must be 1 to 6, not '7'"},
        {"product-step set 1 A 1 --brightness 101", "--brightness must be 0 to 100, not '101'"},
        {"product-step set 1 A 1 --time 1000", "--time must be 0 to 999, not '1000'"},
        {"product-step set 1 A 1", "nothing to set: give --brightness or --time"},
        {"listen-stored --seconds 0", "--seconds must be 1 to 3600, not '0'"},
        {"detect extra", "detect takes no arguments"},
        {"save 1", "save takes ID FILE"},
        {"--port -1 detect", "--port must be a Com number from 0 to 19 or a device path, not '-1'"},
        {"--port 99999999999 detect", "--port must be a Com number from 0 to 19 or a device path"},
        {"--port 20 detect", "--port must be a Com number from 0 to 19 or a device path"},
        {"--port= detect", "--port must be a Com number from 0 to 19 or a device path, not ''"},
        // The first fault wins: the port, then the words in order, then the options.
        {"--port 20 show 9 --json", "--port must be"},
        {"set 9 9 --brightness 999", "ID must be 0 to 3, not '9'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Parsed parsed = Parse(c.line);
        EXPECT_FALSE(parsed.request);
        // Every refusal gives ExitCode::BadArgument.
        EXPECT_EQ(parsed.exit, ExitCode::BadArgument);
        // rfind with position 0 can match only at the start, so this is a starts-with test.
        EXPECT_EQ(parsed.error.toStdString().rfind(c.error, 0), 0u) << parsed.error.toStdString();
        EXPECT_FALSE(parsed.error.contains('\n'));
    }
}

TEST(LumetctlArguments, ACommandsHelpListsItsArgumentsAndEachOptionWithItsRange) {
    const Parsed set = Parse("set --help");
    EXPECT_EQ(set.exit, ExitCode::Ok);
    const QString help = set.help;
    // \S+ stands for whatever program name the usage line prints.
    EXPECT_TRUE(help.contains(QRegularExpression("^Usage: \\S+ \\[options\\] set ID CHANNEL\n")))
        << help.toStdString();
    EXPECT_TRUE(help.contains("Sets values of one channel (1 to 6) and reads them back."));
    for (const char* line :
         {"  --mode <constant|trigger>  Work mode: constant (常亮模式) or trigger (触发模式).",
          "  --brightness <0-255> +Brightness.", "  --enable <0|1> +Channel enable.",
          "  --on-delay <0-255> +On-delay.", "  --off-delay <0-255> +Off-delay.",
          "  ID +The controller's device ID, 0 to 3.", "  CHANNEL +The channel, 1 to 6."}) {
        // Parentheses and the pipe are escaped so the line is matched literally, while each " +"
        // stays a run of one or more spaces, letting the description sit at any column: "
        // --enable <0|1> +Channel enable." matches however wide the option column is.
        EXPECT_TRUE(help.contains(QRegularExpression(
            QString::fromUtf8(line).replace("(", "\\(").replace(")", "\\)").replace("|", "\\|"))))
            << line << "\n"
            << help.toStdString();
    }
    // A command's help leaves out other commands' options and the general exit-status section.
    EXPECT_FALSE(help.contains("--seconds"));
    EXPECT_FALSE(help.contains("Exit status"));

    const QString step = Parse("product-step set --help").help;
    for (const char* line :
         {"  --brightness <0-100> +The step's brightness.", "  --time <0-999> +The step's time.",
          "  CHANNEL +The channel, 1 to 4.", "  PRODUCT +The product, A to F.",
          "  STEP +The step, 1 to 6."}) {
        // These lines hold no parentheses or pipes, so they serve as patterns unchanged.
        EXPECT_TRUE(step.contains(QRegularExpression(line))) << line << "\n" << step.toStdString();
    }
    EXPECT_TRUE(Parse("listen-stored --help").help.contains("--seconds <1-3600>"));
    EXPECT_TRUE(Parse("logo --help").help.contains(QRegularExpression("  on\\|off +On or off.")));

    // Every command has one, whose usage line gives what the command takes.
    for (const CommandDefinition& definition : CommandTable()) {
        // The name is a view with an explicit size and need not end in a null, so the length is
        // passed on.
        const QString name = QString::fromUtf8(definition.name.data(),
                                               static_cast<qsizetype>(definition.name.size()));
        SCOPED_TRACE(name.toStdString());
        const Parsed parsed = Parse(name + " --help");
        EXPECT_EQ(parsed.exit, ExitCode::Ok);
        // The usage line must read " [options] " followed by exactly what Usage() builds.
        EXPECT_TRUE(parsed.help.contains(" [options] " + definition.Usage() + "\n"))
            << parsed.help.toStdString();
        // Long descriptions are wrapped.
        const QString words = parsed.help.simplified();
        for (const Positional& positional : definition.positionals) {
            EXPECT_TRUE(words.contains(" " + positional.name + " " + positional.description));
        }
        for (const Option& option : definition.options) {
            // Each option reads "--name <valueName> description" once whitespace is collapsed.
            EXPECT_TRUE(words.contains("--" + option.name + " <" + option.valueName + "> " +
                                       option.description));
        }
    }
}

TEST(LumetctlArguments, TheGeneralHelpListsTheCommandsAndTheExitStatuses) {
    const Parsed general = Parse("--help");
    EXPECT_EQ(general.exit, ExitCode::Ok);
    EXPECT_TRUE(
        general.help.contains("  product-step set CHANNEL PRODUCT STEP\n      Sets one step"));
    // The exit-status section follows a blank line and begins with 0 and then 2.
    EXPECT_TRUE(general.help.contains("\nExit status:\n  0  done\n  2  bad argument: "));
    for (const ExitStatus& status : kExitStatuses) {
        // Each entry of kExitStatuses appears as two spaces, its code, two spaces and its meaning.
        EXPECT_TRUE(general.help.contains(
            QString("  %1  %2\n").arg(static_cast<int>(status.code)).arg(status.meaning)))
            << status.meaning;
    }
}

// Roff escapes every hyphen.
QString Roff(QString text) {
    // "on-delay" becomes "on\-delay"; names, value names and descriptions all pass through this
    // before they are compared with the page.
    return text.replace('-', "\\-");
}

TEST(LumetctlManual, HasEachCommandWithItsArgumentsAndOptionsAndTheExitStatuses) {
    const QString page = ManualPage("1.0", "June 2025");
    // The .TH line carries the page name, section 1, the date given and the version given.
    EXPECT_TRUE(page.startsWith(".TH LUMETCTL \"1\" \"June 2025\" \"lumetctl 1.0\""));
    // A command entry is a .TP with the name in bold and its arguments in italics, the summary,
    // then an .RS block holding one .TP per positional.
    EXPECT_TRUE(page.contains(
        ".TP\n\\fBset\\fR \\fIID CHANNEL\\fR\nSets values of one channel (1 to 6) and reads them "
        "back.\n.RS\n.TP\n\\fIID\\fR\nThe controller's device ID, 0 to 3.\n"));
    EXPECT_TRUE(page.contains(".TP\n\\fB\\-\\-on\\-delay\\fR=\\fI0\\-255\\fR\nOn\\-delay.\n"));
    // The pipe in N|PATH is written as it stands; only hyphens are escaped.
    EXPECT_TRUE(page.contains(".TP\n\\fB\\-\\-port\\fR=\\fIN|PATH\\fR\n"));
    EXPECT_TRUE(page.contains(".SH \"EXIT STATUS\"\n"));
    EXPECT_TRUE(page.contains(".TP\n\\fB7\\fR\nnot taken: "));
    for (const ExitStatus& status : kExitStatuses) {
        EXPECT_TRUE(page.contains(QString(".TP\n\\fB%1\\fR\n%2\n")
                                      .arg(static_cast<int>(status.code))
                                      .arg(Roff(status.meaning))))
            << status.meaning;
    }
    const auto section = [&](const char* name) { return page.indexOf(name); };
    // OPTIONS comes before COMMANDS, and COMMANDS before EXIT STATUS.
    EXPECT_LT(section(".SH OPTIONS"), section(".SH COMMANDS"));
    EXPECT_LT(section(".SH COMMANDS"), section(".SH \"EXIT STATUS\""));
    for (const CommandDefinition& definition : CommandTable()) {
        const QString name = QString::fromUtf8(definition.name.data(),
                                               static_cast<qsizetype>(definition.name.size()));
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(page.contains(".TP\n\\fB" + Roff(name) + "\\fR"));
        EXPECT_TRUE(page.contains(Roff(definition.summary)));
        for (const Positional& positional : definition.positionals) {
            EXPECT_TRUE(page.contains("\\fI" + Roff(positional.name) + "\\fR\n" +
                                      Roff(positional.description)));
        }
        for (const Option& option : definition.options) {
            // An option entry reads bold escaped --name, "=", the italic value name, then its
            // description on the next line.
            EXPECT_TRUE(page.contains("\\fB\\-\\-" + Roff(option.name) + "\\fR=\\fI" +
                                      Roff(option.valueName) + "\\fR\n" +
                                      Roff(option.description)));
        }
    }
}

// groff reads the page without a warning, as lintian has man do.
TEST(LumetctlManual, ReadsWithoutWarnings) {
    const QString groff = QStandardPaths::findExecutable("groff");
    // A host without groff skips the test instead of failing it.
    if (groff.isEmpty()) {
        GTEST_SKIP() << "no groff here";
    }
    QProcess process;
    // -man loads the man macros, -K utf8 reads the input as UTF-8, -ww turns on every warning, and
    // -z throws the output away so only diagnostics reach standard error.
    process.start(groff, {"-man", "-Tutf8", "-K", "utf8", "-ww", "-z"});
    ASSERT_TRUE(process.waitForStarted());
    process.write(ManualPage("1.0", "June 2025").toUtf8());
    // Closing the write channel gives groff end-of-file, without which it would never finish.
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished());
    EXPECT_EQ(process.exitCode(), 0);
    // Any warning at all on standard error fails the test, even when groff exits with 0.
    EXPECT_EQ(process.readAllStandardError().toStdString(), "");
}

}  // namespace
}  // namespace lumet::ctl
