// lumet-icons DIR: writes the program's icon as DIR/hicolor/NxN/apps/NAME.png in
// the sizes desktops look for, for the desktop entry of the installed program.
#include <QDir>
#include <QGuiApplication>
#include <iostream>

#include "resources/Icons.h"

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    if (argc != 3) {
        std::cerr << "usage: lumet-icons DIR NAME\n";
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);
    const QIcon icon = lumet::resources::AppIcon();
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString path = QStringLiteral("%1/hicolor/%2x%2/apps").arg(folder).arg(size);
        if (!QDir().mkpath(path) ||
            !icon.pixmap(size, size).save(QStringLiteral("%1/%2.png").arg(path, name))) {
            std::cerr << "lumet-icons: cannot write " << path.toStdString() << "\n";
            return 1;
        }
    }
    return 0;
}
