// lumet-screenshot MAIN.png [PRODUCT_STEP.png]: shows the main window on Com1,
// opens the port, detects the controllers as an operator would, and saves a
// picture of the window; optionally also one of the product/step page, which
// the program itself does not show.
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <iostream>

#include "serial/QtSerialLibrary.h"
#include "shell/LumetDlg.h"
#include "ui/QtHost.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: lumet-screenshot MAIN.png [PRODUCT_STEP.png]\n";
        return 2;
    }
    lumet::QtSerialLibrary serial;
    lumet::ui::QtHost host;
    lumet::CLumetDlg window(serial, host);
    window.Create(lumet::CLumetDlg::IDD, nullptr);
    window.show();
    int result = 1;
    QTimer::singleShot(200, [&] {
        window.Item<QPushButton>(1003)->click();
        window.m_pageSixChannel.Item<QPushButton>(1008)->click();
        QTimer::singleShot(200, [&] {
            result = window.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
            if (argc == 3) {
                lumet::CPsTwoChCtl& page = window.m_pageProductStep;
                page.Create(lumet::CPsTwoChCtl::IDD, nullptr);
                page.show();
                result |= page.grab().save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
            }
            window.m_comm.ClosePort();
            QApplication::quit();
        });
    });
    QApplication::exec();
    return result;
}
