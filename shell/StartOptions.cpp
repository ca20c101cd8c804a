#include "shell/StartOptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace lumet {

StartOptions ParseStartOptions(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Configures serial-attached LED light-source controllers."));
    parser.addHelpOption();
    parser.addVersionOption();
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
    parser.process(arguments);
    return {parser.isSet(productStep), parser.value(trace).toStdString()};
}

}  // namespace lumet
