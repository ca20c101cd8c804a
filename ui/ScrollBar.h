#pragma once

#include <QPointer>
#include <QScrollBar>
#include <optional>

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

// A horizontal scroll bar that reports everything that would move its thumb
// as scroll codes and leaves the thumb where its owner puts it. The mouse
// (arrows, page areas, thumb drags with the left or middle button), the
// keyboard and assistive tools all end with SB_ENDSCROLL, a drag with
// SB_THUMBPOSITION before it. A press stops as soon as a modal window blocks
// the bar's window, and its end is reported once that window has returned.
// There is no context menu and the wheel is not followed.
class ScrollBar final : public QScrollBar {
    Q_OBJECT
public:
    explicit ScrollBar(QWidget* parent);

    // What an assistive tool does: one step and its end, or a drag to a position.
    void Step(int code);
    void DragTo(int position);

signals:
    // Handled synchronously; the owner moves the thumb with setValue.
    void Scrolled(int code, int thumbPosition);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct PressEnd {
        bool dragging;
        int position;
    };

    void OnAction(int action);
    void Report(int code, int position);
    void RestoreThumb();
    void WatchWindow(bool watch);
    void InterruptPress();
    void FinishPress(PressEnd end);
    void DeliverInterruptedEnd();

    Qt::MouseButton pressButton_ = Qt::NoButton;
    bool stopping_ = false;
    int reporting_ = 0;
    std::optional<PressEnd> interruptedEnd_;
    QPointer<QWidget> watchedWindow_;
};

}  // namespace lumet::ui
