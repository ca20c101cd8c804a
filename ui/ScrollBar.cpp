#include "ui/ScrollBar.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>

#include "ui/ScrollBarAccessible.h"

namespace lumet::ui {

namespace {

constexpr int kPageStep = 10;

// The keys of a focused scroll-bar control and the codes they send; the
// release of any of them sends SB_ENDSCROLL.
std::optional<int> KeyCode(int key) {
    switch (key) {
        case Qt::Key_Left:
        case Qt::Key_Up:
            return SB_LINELEFT;
        case Qt::Key_Right:
        case Qt::Key_Down:
            return SB_LINERIGHT;
        case Qt::Key_PageUp:
            return SB_PAGELEFT;
        case Qt::Key_PageDown:
            return SB_PAGERIGHT;
        case Qt::Key_Home:
            return SB_LEFT;
        case Qt::Key_End:
            return SB_RIGHT;
        default:
            return std::nullopt;
    }
}

std::optional<int> ActionCode(int action) {
    switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            return SB_LINELEFT;
        case QAbstractSlider::SliderSingleStepAdd:
            return SB_LINERIGHT;
        case QAbstractSlider::SliderPageStepSub:
            return SB_PAGELEFT;
        case QAbstractSlider::SliderPageStepAdd:
            return SB_PAGERIGHT;
        case QAbstractSlider::SliderMove:
            return SB_THUMBTRACK;
        case QAbstractSlider::SliderToMinimum:
            return SB_LEFT;
        case QAbstractSlider::SliderToMaximum:
            return SB_RIGHT;
        default:
            return std::nullopt;
    }
}

}  // namespace

int StepScrollValue(int code, int value, int maximum, int thumbPosition) {
    switch (code) {
        case SB_LINELEFT:
            return value > 0 ? value - 1 : value;
        case SB_LINERIGHT:
            return value < maximum ? value + 1 : value;
        case SB_PAGELEFT:
            return value >= kPageStep ? value - kPageStep : value;
        case SB_PAGERIGHT:
            return value + kPageStep <= maximum ? value + kPageStep : value;
        case SB_THUMBTRACK:
            return thumbPosition;
        default:
            return value;
    }
}

ScrollBar::ScrollBar(QWidget* parent) : QScrollBar(Qt::Horizontal, parent) {
    InstallScrollBarAccessibility();
    setPageStep(kPageStep);
    // Like the scroll-bar control it stands for, it takes the focus only when given it.
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractSlider::actionTriggered, this, &ScrollBar::OnAction);
}

void ScrollBar::Step(int code) {
    Report(code, value());
    Report(SB_ENDSCROLL, 0);
}

void ScrollBar::DragTo(int position) {
    position = std::clamp(position, minimum(), maximum());
    Report(SB_THUMBTRACK, position);
    Report(SB_THUMBPOSITION, position);
    Report(SB_ENDSCROLL, 0);
}

// Reports run the owner's handler, which may open a modal message box; an
// end that a box interrupted is reported once the outermost report is back.
void ScrollBar::Report(int code, int position) {
    ++reporting_;
    emit Scrolled(code, position);
    --reporting_;
    if (reporting_ == 0) {
        DeliverInterruptedEnd();
    }
}

void ScrollBar::OnAction(int action) {
    const std::optional<int> code = ActionCode(action);
    if (!code) {
        return;
    }
    // Qt has already moved the slider by its own rule and applies that
    // position when this returns; the owner's value is the one that stands.
    if (!stopping_) {
        Report(*code, sliderPosition());
    }
    RestoreThumb();
}

// Without tracking, moving the slider does not trigger another action.
void ScrollBar::RestoreThumb() {
    const bool tracking = hasTracking();
    setTracking(false);
    setSliderPosition(value());
    setTracking(tracking);
}

void ScrollBar::mousePressEvent(QMouseEvent* event) {
    const bool starts = pressButton_ == Qt::NoButton && event->buttons() == event->button() &&
                        (event->button() == Qt::LeftButton || event->button() == Qt::MiddleButton);
    if (!starts) {
        QScrollBar::mousePressEvent(event);
        return;
    }
    // Watch before Qt acts on the press: its first step may already open a box.
    pressButton_ = event->button();
    WatchWindow(true);
    QScrollBar::mousePressEvent(event);
    const bool tracking = isSliderDown() || repeatAction() != SliderNoAction;
    if (pressButton_ != Qt::NoButton && !tracking) {
        pressButton_ = Qt::NoButton;
        WatchWindow(false);
    }
}

void ScrollBar::mouseReleaseEvent(QMouseEvent* event) {
    if (pressButton_ == Qt::NoButton || event->button() != pressButton_) {
        QScrollBar::mouseReleaseEvent(event);
        return;
    }
    const PressEnd end{isSliderDown(), sliderPosition()};
    QScrollBar::mouseReleaseEvent(event);
    pressButton_ = Qt::NoButton;
    WatchWindow(false);
    FinishPress(end);
}

void ScrollBar::FinishPress(PressEnd end) {
    if (end.dragging) {
        Report(SB_THUMBPOSITION, end.position);
    }
    Report(SB_ENDSCROLL, 0);
}

// A modal window took over: stop tracking and auto-repeat now, as if the
// button had been released, so that no further step fires while it is up.
void ScrollBar::InterruptPress() {
    interruptedEnd_ = PressEnd{isSliderDown(), sliderPosition()};
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(), QPointF(), pressButton_,
                        Qt::NoButton, Qt::NoModifier);
    stopping_ = true;
    QScrollBar::mouseReleaseEvent(&release);
    stopping_ = false;
    pressButton_ = Qt::NoButton;
}

void ScrollBar::DeliverInterruptedEnd() {
    if (!interruptedEnd_) {
        return;
    }
    const PressEnd end = *interruptedEnd_;
    interruptedEnd_.reset();
    WatchWindow(false);
    FinishPress(end);
}

void ScrollBar::WatchWindow(bool watch) {
    if (watchedWindow_ != nullptr) {
        watchedWindow_->removeEventFilter(this);
        watchedWindow_ = nullptr;
    }
    if (watch) {
        watchedWindow_ = window();
        watchedWindow_->installEventFilter(this);
    }
}

bool ScrollBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watchedWindow_) {
        if (event->type() == QEvent::WindowBlocked && pressButton_ != Qt::NoButton) {
            InterruptPress();
        } else if (event->type() == QEvent::WindowUnblocked && interruptedEnd_ && reporting_ == 0) {
            // The box was not opened by this bar's owner: report the end
            // once the box has returned.
            QTimer::singleShot(0, this, &ScrollBar::DeliverInterruptedEnd);
        }
    }
    return QScrollBar::eventFilter(watched, event);
}

void ScrollBar::keyPressEvent(QKeyEvent* event) {
    if (const std::optional<int> code = KeyCode(event->key())) {
        Report(*code, value());
        return;
    }
    QScrollBar::keyPressEvent(event);
}

void ScrollBar::keyReleaseEvent(QKeyEvent* event) {
    if (KeyCode(event->key()) && !event->isAutoRepeat()) {
        Report(SB_ENDSCROLL, 0);
        return;
    }
    QScrollBar::keyReleaseEvent(event);
}

// A scroll-bar control does not follow the mouse wheel.
void ScrollBar::wheelEvent(QWheelEvent* event) {
    event->ignore();
}

// Qt's scroll-bar menu (scroll here, top, page up...) has no scroll code to
// report; the bar has no menu, and the click goes no further.
void ScrollBar::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
}

}  // namespace lumet::ui
