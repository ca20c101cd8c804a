// Lumet: configures serial-attached LED light-source controllers.
#include <signal.h>

#include <QApplication>
#include <cstdio>
#include <optional>
#include <string>

#include "shell/LumetApp.h"

namespace {

lumet::CLumetApp theApp;

// Read before the QApplication exists: that needs a display, and --help,
// --help-all, --version and a bad option must answer without one.
lumet::StartOptions ReadCommandLine(int argc, char** argv) {
    QCoreApplication commandLine(argc, argv);
    return lumet::ParseStartOptions(QCoreApplication::arguments());
}

}  // namespace

int main(int argc, char** argv) {
    // A trace FIFO whose reader goes away makes its writes fail, which the event log
    // says, instead of ending the program.
    ::signal(SIGPIPE, SIG_IGN);
    QApplication::setApplicationName(QStringLiteral("Lumet"));
    QApplication::setApplicationVersion(QStringLiteral(LUMET_VERSION));
    const lumet::StartOptions options = ReadCommandLine(argc, argv);
    if (const std::string missing = lumet::MissingDisplay(options); !missing.empty()) {
        std::fprintf(stderr, "%s\n", missing.c_str());
        return 1;
    }
    QApplication application(argc, argv);
    theApp.InitInstance(options);
    return 0;
}
