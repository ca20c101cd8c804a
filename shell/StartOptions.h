#pragma once

#include <QStringList>
#include <string>

namespace lumet {

// What the command line asks of the program. Without options it starts as
// the controller software always has: one tab, the six-channel page.
struct StartOptions {
    bool productStepPage = false;  // --product-step: the product/step page as a second tab
    std::string traceFile;         // --trace FILE: every byte on the line, from the first
};

// Reads the command line; --help, --version and a bad option print their
// answer and end the process. Needs only a QCoreApplication, so that these
// answer without a display (over ssh); Qt's own options for the window
// (-platform, -style, ...) pass here and are left to QApplication.
StartOptions ParseStartOptions(const QStringList& arguments);

}  // namespace lumet
