#pragma once

#include <QStringList>
#include <string>

namespace lumet {

// What the command line asks of the program. Without options it starts as
// the controller software always has: one tab, the six-channel page.
struct StartOptions {
    bool productStepPage = false;  // --product-step: the product/step page as a second tab
    std::string traceFile;         // --trace FILE: every byte on the line, from the first
    bool displayChosen = false;    // Qt's -platform or -display option is given
};

// Reads the command line; --help, --version and a bad option print their
// answer and end the process. Needs only a QCoreApplication, so that these
// answer without a display (over ssh); Qt's own options for the window
// (-platform, -style, ...) pass here and are left to QApplication.
StartOptions ParseStartOptions(const QStringList& arguments);

// Why the window cannot be shown, in one line, or nothing: no display and no platform is
// set, where QApplication would abort. A display that is set but dead is left to Qt.
std::string MissingDisplay(const StartOptions& options);

}  // namespace lumet
