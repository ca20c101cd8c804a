#pragma once

#include <QDialog>
#include <QPlainTextEdit>
#include <optional>
#include <string>

#include "link/TrafficTrace.h"

namespace lumet {

// The line's traffic as it happens, in a window of its own beside the main
// window (not modal). The newest line is at the bottom and at most kMaxLines
// are kept, so that a day of traffic cannot use up memory. It listens only
// while it is shown. 清除 empties it; 保存... writes it to a file.
class TraceWindow final : public QDialog {
public:
    static constexpr int kMaxLines = 20000;

    TraceWindow(TrafficTrace& trace, QWidget* parent);
    ~TraceWindow() override;

    QString Text() const { return view_->toPlainText(); }
    int LineCount() const;
    void Clear() { view_->clear(); }
    // Nothing when the file holds the text, else why not (and the file is as it was).
    std::optional<std::string> SaveTo(const QString& path) const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void Save();
    void StopListening();

    TrafficTrace& trace_;
    QPlainTextEdit* view_;
    std::optional<int> listening_;
};

}  // namespace lumet
