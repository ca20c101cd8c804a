#include "ui/ScrollBar.h"

#include <QMouseEvent>
#include <QWheelEvent>

namespace lumet::ui {

namespace {

constexpr int kPageStep = 10;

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
    setPageStep(kPageStep);
    // Like the scroll-bar control it stands for, it is used with the mouse only.
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractSlider::actionTriggered, this, &ScrollBar::OnAction);
}

void ScrollBar::OnAction(int action) {
    int code = SB_ENDSCROLL;
    switch (action) {
        case SliderSingleStepSub:
            code = SB_LINELEFT;
            break;
        case SliderSingleStepAdd:
            code = SB_LINERIGHT;
            break;
        case SliderPageStepSub:
            code = SB_PAGELEFT;
            break;
        case SliderPageStepAdd:
            code = SB_PAGERIGHT;
            break;
        case SliderMove:
            code = SB_THUMBTRACK;
            break;
        case SliderToMinimum:
            code = SB_LEFT;
            break;
        case SliderToMaximum:
            code = SB_RIGHT;
            break;
        default:
            return;
    }
    // Qt has already moved the slider by its own rule and applies that
    // position when this returns; the owner's value is the one that stands.
    emit Scrolled(code, sliderPosition());
    setSliderPosition(value());
}

void ScrollBar::mouseReleaseEvent(QMouseEvent* event) {
    const bool dragging = isSliderDown();
    const int position = sliderPosition();
    QScrollBar::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) {
        return;
    }
    if (dragging) {
        emit Scrolled(SB_THUMBPOSITION, position);
    }
    emit Scrolled(SB_ENDSCROLL, 0);
}

// A scroll-bar control does not follow the mouse wheel.
void ScrollBar::wheelEvent(QWheelEvent* event) {
    event->ignore();
}

}  // namespace lumet::ui
