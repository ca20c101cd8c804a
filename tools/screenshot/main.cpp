// lumet-screenshot MAIN.png PRODUCT_STEP.png MESSAGE.png: the pictures of the
// README, taken as an operator works. Com2 must have no device and Com1 a line
// with controllers: MESSAGE.png is the box of a failed open over the window,
// MAIN.png the window after opening Com1 and detecting the controllers, and
// PRODUCT_STEP.png the window with the product/step page added as a tab.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <iostream>

#include "resources/MainIds.h"
#include "resources/SixChannelIds.h"
#include "serial/QtSerialLibrary.h"
#include "shell/LumetDlg.h"
#include "shell/QtTranslation.h"
#include "ui/QtHost.h"

namespace {

// The screen under the window, so that a message box over it is in the picture too.
bool SaveScreenUnder(const QWidget& window, const char* path) {
    const QRect area = window.frameGeometry();
    return window.screen()
        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .save(QString::fromLocal8Bit(path));
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 4) {
        std::cerr << "usage: lumet-screenshot MAIN.png PRODUCT_STEP.png MESSAGE.png\n";
        return 2;
    }
    lumet::InstallQtChineseTranslation();
    lumet::QtSerialLibrary serial;
    lumet::ui::QtHost host;
    lumet::CLumetDlg window(serial, host);
    window.Create(lumet::CLumetDlg::IDD, nullptr);
    window.show();
    bool saved = true;
    QTimer::singleShot(300, [&] {
        QTimer::singleShot(300, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            saved &= box != nullptr && SaveScreenUnder(window, argv[3]);
            if (box != nullptr) {
                box->done(QMessageBox::Ok);
            }
        });
        window.m_comboPort.SetCurSel(2);
        window.Item<QPushButton>(lumet::main_window::kOpenButton)->click();

        window.m_comboPort.SetCurSel(1);
        window.Item<QPushButton>(lumet::main_window::kOpenButton)->click();
        window.m_pageSixChannel.Item<QPushButton>(lumet::six_channel::kDetect)->click();
        QTimer::singleShot(200, [&] {
            saved &= window.grab().save(QString::fromLocal8Bit(argv[1]));
            window.ShowProductStepPage();
            QTimer::singleShot(200, [&] {
                saved &= window.grab().save(QString::fromLocal8Bit(argv[2]));
                window.m_comm.ClosePort();
                QApplication::quit();
            });
        });
    });
    QApplication::exec();
    return saved ? 0 : 1;
}
