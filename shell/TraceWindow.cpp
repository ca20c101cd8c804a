/*
 * Shows the traffic trace in a read-only, non-wrapping monospace view inside a separate window. It
 * subscribes to the TrafficTrace when shown and unsubscribes when hidden or destroyed, appending
 * each reported line; listening_ holds the subscription handle while one exists. The buttons clear
 * the view, save its text through a file dialog, or close the window.
 */
#include "shell/TraceWindow.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "settings/WholeFile.h"

namespace lumet {

namespace {

const char* const kTitle = "通信记录";

}  // namespace

TraceWindow::TraceWindow(TrafficTrace& trace, QWidget* parent)
    : QDialog(parent, Qt::Window), trace_(trace), view_(new QPlainTextEdit(this)) {
    setWindowTitle(QString::fromUtf8(kTitle));
    view_->setReadOnly(true);
    // Once the count is exceeded, the view drops blocks from the top, so the oldest lines go
    // first.
    view_->setMaximumBlockCount(kMaxLines);
    view_->setLineWrapMode(QPlainTextEdit::NoWrap);
    view_->setFont(QFont(QStringLiteral("monospace")));
    auto* buttons = new QDialogButtonBox(this);
    connect(buttons->addButton(QStringLiteral("清除"), QDialogButtonBox::ResetRole),
            &QPushButton::clicked, this, &TraceWindow::Clear);
    connect(buttons->addButton(QStringLiteral("保存..."), QDialogButtonBox::ActionRole),
            &QPushButton::clicked, this, &TraceWindow::Save);
    connect(buttons->addButton(QDialogButtonBox::Close), &QPushButton::clicked, this,
            &QDialog::close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_);
    layout->addWidget(buttons);
    resize(640, 400);
}

TraceWindow::~TraceWindow() {
    // Unsubscribes so the trace is not left holding a callback into this window.
    StopListening();
}

int TraceWindow::LineCount() const {
    // An empty view still counts one block, so emptiness is checked first and gives 0.
    return view_->toPlainText().isEmpty() ? 0 : view_->blockCount();
}

void TraceWindow::showEvent(QShowEvent* event) {
    // Guarded so that a repeated show does not subscribe a second time.
    if (!listening_) {
        listening_ = trace_.Listen([this](const std::string& line) {
            view_->appendPlainText(QString::fromStdString(line));
        });
    }
    QDialog::showEvent(event);
}

void TraceWindow::hideEvent(QHideEvent* event) {
    StopListening();
    QDialog::hideEvent(event);
}

void TraceWindow::StopListening() {
    if (listening_) {
        trace_.Unlisten(*listening_);
        listening_.reset();
    }
}

std::optional<std::string> TraceWindow::SaveTo(const QString& path) const {
    // The whole text in UTF-8, with one newline added at the end.
    const QByteArray text = Text().toUtf8() + '\n';
    return settings::WriteWhole(path.toStdString(),
                                std::span(text.constData(), static_cast<std::size_t>(text.size())));
}

void TraceWindow::Save() {
    const QString path = QFileDialog::getSaveFileName(this, QString::fromUtf8(kTitle),
                                                      QStringLiteral("lumet-trace.txt"));
    // An empty path means the dialog was cancelled; nothing is written.
    if (path.isEmpty()) {
        return;
    }
    if (const std::optional<std::string> error = SaveTo(path)) {
        QMessageBox::warning(this, QString::fromUtf8(kTitle),
                             path + QStringLiteral(": ") + QString::fromStdString(*error));
    }
}

}  // namespace lumet
