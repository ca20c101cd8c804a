// Writes lumetctl's manual page (packaging/ runs it): lumetctl-manual VERSION DATE FILE.
#include <QFile>
#include <iostream>

#include "Manual.h"

// Writes the manual page for the version and date given to the file named third, in UTF-8; a wrong
// argument count returns 2 and a failed write 1.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: lumetctl-manual VERSION DATE FILE\n";
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[3]));
    const QByteArray page =
        lumet::ctl::ManualPage(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]))
            .toUtf8();
    // A short write or a failed flush counts as a failure too.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(page) != page.size() ||
        !file.flush()) {
        std::cerr << "lumetctl-manual: cannot write " << argv[3] << ": "
                  << file.errorString().toStdString() << "\n";
        return 1;
    }
    return 0;
}
