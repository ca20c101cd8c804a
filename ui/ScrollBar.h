#pragma once

#include <QScrollBar>

namespace lumet::ui {

// The notification codes a scroll bar sends its dialog.
enum ScrollCode : int {
    SB_LINELEFT = 0,
    SB_LINERIGHT = 1,
    SB_PAGELEFT = 2,
    SB_PAGERIGHT = 3,
    SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5,
    SB_LEFT = 6,
    SB_RIGHT = 7,
    SB_ENDSCROLL = 8,
};

// A bar's value after a scroll code: a line step of 1 and a page step of 10
// within 0..maximum (a step that would pass an end is not taken at all), the
// thumb's position while it is dragged, and no change for the other codes.
int StepScrollValue(int code, int value, int maximum, int thumbPosition);

// A horizontal scroll bar that reports what the user does as scroll codes
// and leaves the thumb where its owner puts it: an arrow or page click, a
// drag, and the end of each with SB_ENDSCROLL.
class ScrollBar final : public QScrollBar {
    Q_OBJECT
public:
    explicit ScrollBar(QWidget* parent);

signals:
    // Handled synchronously; the owner moves the thumb with setValue.
    void Scrolled(int code, int thumbPosition);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void OnAction(int action);
};

}  // namespace lumet::ui
