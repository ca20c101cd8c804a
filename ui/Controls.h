#pragma once

#include <QComboBox>
#include <QListWidget>
#include <string>

#include "ui/ScrollBar.h"

namespace lumet::ui {

// Control objects: a page's handle on one control of its window, bound by
// control number during data exchange. Before binding they do nothing and
// report an empty control.

class CComboBox {
public:
    using WidgetType = QComboBox;
    void Attach(QComboBox* box) { box_ = box; }
    QComboBox* Widget() const { return box_; }

    void ResetContent();
    // Inserts at the index given; the list is never sorted.
    void InsertString(int index, const std::string& text);
    int GetCount() const;
    // -1 when no entry is selected.
    int GetCurSel() const;
    // Any index outside the list clears the selection.
    void SetCurSel(int index);
    std::string GetLBText(int index) const;
    void EnableWindow(bool enable);

private:
    QComboBox* box_ = nullptr;
};

class CListBox {
public:
    using WidgetType = QListWidget;
    void Attach(QListWidget* list) { list_ = list; }
    QListWidget* Widget() const { return list_; }

    void InsertString(int index, const std::string& text);
    int GetCount() const;
    std::string GetText(int index) const;

private:
    QListWidget* list_ = nullptr;
};

class CScrollBar {
public:
    using WidgetType = ScrollBar;
    void Attach(ScrollBar* bar) { bar_ = bar; }
    ScrollBar* Widget() const { return bar_; }

    void SetScrollRange(int minimum, int maximum);
    void SetScrollPos(int position);
    int GetScrollPos() const;

private:
    ScrollBar* bar_ = nullptr;
};

}  // namespace lumet::ui
