/*
 * Builds a tab control from a QTabBar subclass pinned at the top-left of a plain widget, which
 * paints a tab-widget frame below the bar for the owner's pages. Size settings are stored on the
 * bar, then applied through Relayout, which makes the bar recompute its tab sizes and resize to
 * fit them. A mouse press reaches the owner's handler after QTabBar has updated the current tab.
 */
#include "ui/TabControl.h"

#include <QMouseEvent>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QWheelEvent>
#include <algorithm>

namespace lumet::ui {

class TabControl::Bar final : public QTabBar {
public:
    explicit Bar(QWidget* parent) : QTabBar(parent) {
        // The bar draws no base line and doesn't stretch its tabs, because paintEvent draws the
        // frame beneath it.
        setDrawBase(false);
        setExpanding(false);
        setFocusPolicy(Qt::TabFocus);
    }

    int minWidth = 0;
    int itemHeight = 0;
    std::function<void()> onMousePress;

protected:
    QSize tabSizeHint(int index) const override {
        const QSize natural = QTabBar::tabSizeHint(index);
        // With a natural width of 40 and minWidth 60, the width is 60; an itemHeight of 0 keeps
        // the natural height.
        return {std::max(natural.width(), minWidth),
                itemHeight > 0 ? itemHeight : natural.height()};
    }
    // Making the minimum equal the full hint stops QTabBar from shrinking tabs below those sizes.
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }

    // The wheel would make another tab current without its page showing: the
    // sheet changes pages on a button press only.
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }

    void mousePressEvent(QMouseEvent* event) override {
        // The base handler runs first, so the handler sees the newly current tab.
        QTabBar::mousePressEvent(event);
        if (onMousePress) {
            onMousePress();
        }
    }
};

TabControl::TabControl(QWidget* parent) : QWidget(parent), bar_(new Bar(this)) {
    bar_->move(0, 0);
}

void TabControl::InsertItem(int index, const QString& text) {
    bar_->insertTab(index, text);
    Relayout();
}

// The tab sizes come from tabSizeHint; setting the icon size again makes QTabBar ask anew.
void TabControl::Relayout() {
    bar_->setIconSize(bar_->iconSize());
    // The bar sits in no layout, so it is resized by hand after its tab sizes change.
    bar_->resize(bar_->sizeHint());
}

int TabControl::ItemCount() const {
    return bar_->count();
}

void TabControl::SetMinTabWidth(int pixels) {
    bar_->minWidth = pixels;
    Relayout();
}

void TabControl::SetItemSize(int /*width*/, int height) {
    bar_->itemHeight = height;
    Relayout();
}

QRect TabControl::ItemRect(int index) const {
    // tabRect is in bar coordinates; shifting it by the bar's position gives control coordinates.
    return index >= 0 && index < bar_->count() ? bar_->tabRect(index).translated(bar_->pos())
                                               : QRect();
}

int TabControl::CurFocus() const {
    return bar_->currentIndex();
}

void TabControl::SetCurFocus(int index) {
    bar_->setCurrentIndex(index);
}

void TabControl::SetMousePressHandler(std::function<void()> handler) {
    bar_->onMousePress = std::move(handler);
}

void TabControl::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    // The frame starts one pixel above the bar's bottom, so the tabs overlap its top line. A
    // 24-pixel bar puts the frame top at y=23.
    frame.rect = rect().adjusted(0, bar_->height() - 1, 0, 0);
    frame.tabBarSize = bar_->size();
    painter.drawPrimitive(QStyle::PE_FrameTabWidget, frame);
}

}  // namespace lumet::ui
