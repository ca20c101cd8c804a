/*
 * Parses the configurator's command line with QCommandLineParser and checks that a display is
 * available before the window is made. The program's own options are registered alongside Qt's
 * window options, which are accepted so that parsing does not refuse them; plain --help hides them
 * and --help-all lists them. Help, version and any error answer and end the process inside
 * ParseStartOptions; otherwise the options come back as StartOptions. MissingDisplay then weighs
 * those options against the environment.
 */
#include "shell/StartOptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

namespace lumet {

namespace {

// The options QGuiApplication and QApplication take out of the command line themselves; only
// --help-all lists them.
struct QtOption {
    const char* name;
    const char* value;  // none: a flag
    const char* description;
};
// Each entry becomes a parser option only so that Qt's arguments pass the parse; their values are
// not read here, except whether platform or display is set.
const QtOption kQtOptions[] = {
    {"platform", "name[:options]", "The window's platform plugin: xcb, wayland, offscreen, vnc."},
    {"platformpluginpath", "folder", "Where the platform plugins are."},
    {"platformtheme", "name", "The platform theme."},
    {"plugin", "name", "An input plugin to load as well; may be given more than once."},
    {"qmljsdebugger", "value", "The QML debugger's port (Lumet has no QML)."},
    {"qwindowgeometry", "geometry", "The window's size and place: WIDTHxHEIGHT+X+Y."},
    {"qwindowicon", "file", "The window's icon."},
    {"qwindowtitle", "title", "The window's title."},
    {"session", "id", "The desktop session to restore."},
    {"display", "display", "The X display to show the window on, instead of $DISPLAY."},
    {"geometry", "geometry", "As --qwindowgeometry."},
    {"style", "name", "The widgets' style: Fusion, Windows."},
    {"stylesheet", "file", "A Qt style sheet for the widgets."},
    {"reverse", nullptr, "Lays the window out from right to left."},
    {"widgetcount", nullptr, "Tells at the end how many widgets were left (a debugging aid)."},
    {"nograb", nullptr, "Never grabs the mouse or the keyboard (for a debugger)."},
    {"dograb", nullptr, "Grabs the mouse and the keyboard even under a debugger."},
    {"sync", nullptr, "Talks to the X server synchronously (a debugging aid)."},
};

void AddOptions(QCommandLineParser& parser, bool listQtOptions) {
    // Qt's own options are single-dash words (-platform offscreen).
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Configures serial-attached LED light-source controllers."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption({QStringLiteral("product-step"),
                      QStringLiteral("Also show the page of the four-channel product/step "
                                     "controller.")});
    parser.addOption({QStringLiteral("trace"),
                      QStringLiteral("Write every frame written and every byte read, in hex with "
                                     "a time stamp, to <file>."),
                      QStringLiteral("file")});
    // A null value registers the option with an empty value name, which makes it a flag that takes
    // no argument.
    for (const QtOption& qt : kQtOptions) {
        QCommandLineOption option(QString::fromLatin1(qt.name), QString::fromLatin1(qt.description),
                                  qt.value != nullptr ? QString::fromLatin1(qt.value) : QString());
        // Hidden for the ordinary parser, so plain --help shows only the program's own options.
        if (!listQtOptions) {
            option.setFlags(QCommandLineOption::HiddenFromHelp);
        }
        parser.addOption(option);
    }
}

// Prints the lower-cased application name, the error and a hint to stderr, then exits with status
// 2.
[[noreturn]] void RefuseCommandLine(const QString& error) {
    std::fprintf(stderr, "%s: %s\nSee '%s --help' for the options.\n",
                 qPrintable(QCoreApplication::applicationName().toLower()), qPrintable(error),
                 qPrintable(QCoreApplication::applicationName().toLower()));
    std::exit(2);
}

}  // namespace

StartOptions ParseStartOptions(const QStringList& arguments) {
    QCommandLineParser parser;
    // addHelpOption also registers --help-all, which is answered by a second parser built with
    // Qt's options visible.
    AddOptions(parser, false);
    if (!parser.parse(arguments)) {
        RefuseCommandLine(parser.errorText());
    }
    if (parser.isSet(QStringLiteral("help-all"))) {
        QCommandLineParser all;
        AddOptions(all, true);
        // showHelp and showVersion print their answer and exit the process, so control never
        // passes them.
        all.showHelp();
    }
    if (parser.isSet(QStringLiteral("help"))) {
        parser.showHelp();
    }
    if (parser.isSet(QStringLiteral("version"))) {
        parser.showVersion();
    }
    // Any positional argument is refused, naming only the first.
    if (!parser.positionalArguments().isEmpty()) {
        RefuseCommandLine(QStringLiteral("unexpected argument '%1'.")
                              .arg(parser.positionalArguments().constFirst()));
    }
    // An absent --trace gives an empty string; either -platform or -display counts as a chosen
    // display.
    return {parser.isSet(QStringLiteral("product-step")),
            parser.value(QStringLiteral("trace")).toStdString(),
            parser.isSet(QStringLiteral("platform")) || parser.isSet(QStringLiteral("display"))};
}

std::string MissingDisplay(const StartOptions& options) {
    // A variable counts only when set and non-empty, so DISPLAY= is treated as unset.
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    // Any platform or display chosen on the command line or in the environment leaves the rest to
    // Qt; the empty string means go on.
    if (options.displayChosen || set("QT_QPA_PLATFORM") || set("DISPLAY") ||
        set("WAYLAND_DISPLAY")) {
        return {};
    }
    return "lumet: no display to show the window on (DISPLAY and WAYLAND_DISPLAY are not set); "
           "run it in a desktop session, or on a virtual display: xvfb-run -a lumet";
}

}  // namespace lumet
