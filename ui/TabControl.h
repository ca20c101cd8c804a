#pragma once

#include <QTabBar>
#include <QWidget>
#include <functional>

namespace lumet::ui {

// A tab control: a row of tabs over a framed client area in which its owner
// places page windows. Selecting a tab moves the selection only; which page
// shows is the owner's business, told after each mouse press.
class TabControl final : public QWidget {
    Q_OBJECT
public:
    explicit TabControl(QWidget* parent);

    void InsertItem(int index, const QString& text);
    int ItemCount() const;
    // Tabs are at least this wide, in pixels.
    void SetMinTabWidth(int pixels);
    // Fixed-width tabs are not used, so only the height applies.
    void SetItemSize(int width, int height);
    // The rectangle of a tab in client coordinates; empty for an index without a tab.
    QRect ItemRect(int index) const;
    QRect ClientRect() const { return rect(); }
    // The tab with the keyboard focus: the current one; -1 when there is none.
    int CurFocus() const;
    void SetCurFocus(int index);

    // Runs after the tab row has handled a mouse press.
    void SetMousePressHandler(std::function<void()> handler);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    class Bar;
    void Relayout();
    Bar* bar_;
};

}  // namespace lumet::ui
