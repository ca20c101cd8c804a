// Lumet: configures serial-attached LED light-source controllers.
#include <QApplication>

#include "shell/LumetApp.h"

namespace {

lumet::CLumetApp theApp;

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumet"));
    QApplication::setApplicationVersion(QStringLiteral(LUMET_VERSION));
    theApp.InitInstance(lumet::ParseStartOptions(QApplication::arguments()));
    return 0;
}
