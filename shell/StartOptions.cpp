#include "shell/StartOptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

namespace lumet {

namespace {

// The options QGuiApplication and QApplication take out of the command line
// themselves, with and without a value.
const char* const kQtOptionsWithValue[] = {"platform",    "platformpluginpath", "platformtheme",
                                           "plugin",      "qmljsdebugger",      "qwindowgeometry",
                                           "qwindowicon", "qwindowtitle",       "session",
                                           "display",     "geometry",           "style",
                                           "stylesheet"};
const char* const kQtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

void AcceptQtOptions(QCommandLineParser& parser) {
    for (const char* name : kQtOptionsWithValue) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setValueName(QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : kQtFlags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

[[noreturn]] void RefuseCommandLine(const QString& error) {
    std::fprintf(stderr, "%s: %s\nSee '%s --help' for the options.\n",
                 qPrintable(QCoreApplication::applicationName().toLower()), qPrintable(error),
                 qPrintable(QCoreApplication::applicationName().toLower()));
    std::exit(2);
}

}  // namespace

StartOptions ParseStartOptions(const QStringList& arguments) {
    QCommandLineParser parser;
    // Qt's own options are single-dash words (-platform offscreen).
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Configures serial-attached LED light-source controllers."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption productStep(
        QStringLiteral("product-step"),
        QStringLiteral("Also show the page of the four-channel product/step controller."));
    parser.addOption(productStep);
    const QCommandLineOption trace(
        QStringLiteral("trace"),
        QStringLiteral("Write every frame written and every byte read, in hex with a time "
                       "stamp, to <file>."),
        QStringLiteral("file"));
    parser.addOption(trace);
    AcceptQtOptions(parser);
    if (!parser.parse(arguments)) {
        RefuseCommandLine(parser.errorText());
    }
    if (parser.isSet(help)) {
        parser.showHelp();
    }
    if (parser.isSet(version)) {
        parser.showVersion();
    }
    if (!parser.positionalArguments().isEmpty()) {
        RefuseCommandLine(QStringLiteral("unexpected argument '%1'.")
                              .arg(parser.positionalArguments().constFirst()));
    }
    return {parser.isSet(productStep), parser.value(trace).toStdString()};
}

}  // namespace lumet
