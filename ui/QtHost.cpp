/*
 * Implements Host with Qt. Messages are shown in QMessageBox over the active window. Sleep blocks
 * the thread under a wait cursor. Timers are QTimer children of their dialog, found again by
 * object name. File choice goes through QFileDialog.
 */
#include "ui/QtHost.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>
#include <iostream>
#include <thread>

#include "ui/Dialog.h"

namespace lumet::ui {

namespace {

// Window title of every message box, the program's name.
const char* const kMessageTitle = "Lumet";

QString TimerName(int id) {
    return QStringLiteral("lumet-timer-%1").arg(id);
}

}  // namespace

void QtHost::ShowMessage(const OperatorMessage& message) {
    if (!message.detail.empty()) {
        // The detail is also written to standard error, which the box itself does not keep.
        std::cerr << "lumet: " << message.text << " " << message.detail << std::endl;
    }
    QMessageBox box(
        message.icon == MessageIcon::Warning ? QMessageBox::Warning : QMessageBox::NoIcon,
        QString::fromUtf8(kMessageTitle), QString::fromStdString(message.text), QMessageBox::Ok,
        QApplication::activeWindow());
    if (!message.detail.empty()) {
        box.setDetailedText(QString::fromStdString(message.detail));
    }
    box.exec();
}

// The wait blocks the window, as the controller exchanges are timed from the
// write. The busy cursor stays until control is back in the event loop, so a
// handler that waits several times shows it throughout.
void QtHost::Sleep(std::chrono::milliseconds duration) {
    // The cursor is set only when no override is active, so repeated waits in one handler set it
    // once, and the zero-delay timer restores it when the event loop runs again.
    if (QApplication::overrideCursor() == nullptr) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QTimer::singleShot(0, [] { QApplication::restoreOverrideCursor(); });
    }
    std::this_thread::sleep_for(duration);
}

void QtHost::SetTimer(Dialog& dialog, int id, std::chrono::milliseconds period) {
    // Timers are found by the name "lumet-timer-<id>" among direct children only; finding one
    // means SetTimer restarts it with the new period.
    auto* timer = dialog.findChild<QTimer*>(TimerName(id), Qt::FindDirectChildrenOnly);
    if (timer == nullptr) {
        // The dialog owns the timer, so it is deleted with the dialog, and the connection ends
        // then too.
        timer = new QTimer(&dialog);
        timer->setObjectName(TimerName(id));
        QObject::connect(timer, &QTimer::timeout, &dialog,
                         [&dialog, id] { dialog.DispatchTimer(id); });
    }
    timer->start(period);
}

void QtHost::KillTimer(Dialog& dialog, int id) {
    if (auto* timer = dialog.findChild<QTimer*>(TimerName(id), Qt::FindDirectChildrenOnly)) {
        // The timer is stopped but kept for a later SetTimer; an unknown id is ignored.
        timer->stop();
    }
}

std::optional<std::string> QtHost::ChooseFile(Dialog& parent, FileChoice choice,
                                              const std::string& title,
                                              const std::string& suggestion) {
    // The filter has two entries: *.json files and all files.
    const QString filter = QString::fromUtf8("设置文件 (*.json);;所有文件 (*)");
    const QString caption = QString::fromStdString(title);
    const QString path = choice == FileChoice::Save
                             ? QFileDialog::getSaveFileName(
                                   &parent, caption, QString::fromStdString(suggestion), filter)
                             : QFileDialog::getOpenFileName(
                                   &parent, caption, QString::fromStdString(suggestion), filter);
    // A cancelled dialog returns an empty path, which becomes nullopt.
    return path.isEmpty() ? std::nullopt : std::optional(path.toStdString());
}

}  // namespace lumet::ui
