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
    parser.process(arguments);
    return {parser.isSet(productStep)};
}

}  // namespace lumet
