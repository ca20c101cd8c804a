#pragma once

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QTimer>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace lumet::testing {

// Answers the real message boxes of the program on the offscreen platform:
// records each box's text and closes it, the first after `holdFirst` (long
// enough for Qt's auto-repeat to fire under it), the others at once. Past
// `limit` boxes it calls `runaway` so that a fault that opens boxes without
// end ends the test instead of hanging it.
class MessageBoxWatcher final : public QObject {
public:
    explicit MessageBoxWatcher(std::chrono::milliseconds holdFirst = {}, std::size_t limit = 8)
        : holdFirst_(holdFirst), limit_(limit) {
        qApp->installEventFilter(this);
    }
    ~MessageBoxWatcher() override { qApp->removeEventFilter(this); }

    std::vector<std::string> texts;
    std::function<void()> runaway = [] {};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box != nullptr && event->type() == QEvent::Show) {
            texts.push_back(box->text().toStdString());
            if (texts.size() > limit_) {
                runaway();
            }
            const auto hold = texts.size() == 1 ? holdFirst_ : std::chrono::milliseconds(0);
            QTimer::singleShot(hold, box, [box] { box->done(QMessageBox::Ok); });
        }
        return false;
    }

private:
    std::chrono::milliseconds holdFirst_;
    std::size_t limit_;
};

}  // namespace lumet::testing
