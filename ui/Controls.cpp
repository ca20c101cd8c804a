/*
 * Each control object forwards to the Qt widget it was attached to and does nothing while none is,
 * reading back 0, -1 or an empty string. CComboBox keeps the list-control behaviour of leaving the
 * selection empty when entries are added.
 */
#include "ui/Controls.h"

namespace lumet::ui {

void CComboBox::ResetContent() {
    if (box_ != nullptr) {
        box_->clear();
    }
}

void CComboBox::InsertString(int index, const std::string& text) {
    if (box_ == nullptr) {
        return;
    }
    // QComboBox selects the first entry put into an empty list; a list control does not.
    const int selected = box_->currentIndex();
    box_->insertItem(index, QString::fromStdString(text));
    // Only a list that had no selection is reset; an existing selection is left as Qt keeps it.
    if (selected < 0) {
        box_->setCurrentIndex(-1);
    }
}

int CComboBox::GetCount() const {
    return box_ != nullptr ? box_->count() : 0;
}

int CComboBox::GetCurSel() const {
    return box_ != nullptr ? box_->currentIndex() : -1;
}

void CComboBox::SetCurSel(int index) {
    if (box_ != nullptr) {
        // With 3 entries, both 3 and -5 clear the selection.
        box_->setCurrentIndex(index >= 0 && index < box_->count() ? index : -1);
    }
}

std::string CComboBox::GetLBText(int index) const {
    // An index outside the list gives an empty string.
    if (box_ == nullptr || index < 0 || index >= box_->count()) {
        return {};
    }
    return box_->itemText(index).toStdString();
}

void CComboBox::EnableWindow(bool enable) {
    if (box_ != nullptr) {
        box_->setEnabled(enable);
    }
}

void CListBox::InsertString(int index, const std::string& text) {
    if (list_ != nullptr) {
        list_->insertItem(index, QString::fromStdString(text));
    }
}

int CListBox::GetCount() const {
    return list_ != nullptr ? list_->count() : 0;
}

std::string CListBox::GetText(int index) const {
    // QListWidget::item returns null for a row outside the list, so a bad index also gives an
    // empty string.
    const QListWidgetItem* item = list_ != nullptr ? list_->item(index) : nullptr;
    return item != nullptr ? item->text().toStdString() : std::string();
}

void CScrollBar::SetScrollRange(int minimum, int maximum) {
    if (bar_ != nullptr) {
        bar_->setRange(minimum, maximum);
    }
}

void CScrollBar::SetScrollPos(int position) {
    if (bar_ != nullptr) {
        bar_->setValue(position);
    }
}

int CScrollBar::GetScrollPos() const {
    return bar_ != nullptr ? bar_->value() : 0;
}

}  // namespace lumet::ui
