#include "shell/TabSheet.h"

namespace lumet {

namespace {

// Tab item size: the width applies only to fixed-width tabs, which these are not.
constexpr int kItemWidth = 55;
constexpr int kItemHeight = 30;

}  // namespace

void CTabSheet::Attach(ui::TabControl* control) {
    if (control == control_) {
        return;
    }
    control_ = control;
    if (control_ != nullptr) {
        control_->SetMousePressHandler([this] { OnLButtonDown(); });
    }
}

void CTabSheet::AppendPage(const std::string& title, ui::Dialog* page, int templateId) {
    if (m_nPageCount == kMaxPages) {
        return;
    }
    ++m_nPageCount;
    m_pPages[m_nPageCount - 1] = page;
    m_nTemplateIds[m_nPageCount - 1] = templateId;
    m_pszTitles[m_nPageCount - 1] = title;
}

void CTabSheet::CreatePages() {
    if (control_ == nullptr) {
        return;
    }
    for (int i = 0; i < m_nPageCount; ++i) {
        m_pPages[i]->Create(m_nTemplateIds[i], control_);
        control_->InsertItem(i, QString::fromStdString(m_pszTitles[i]));
        control_->SetItemSize(kItemWidth, kItemHeight);
    }
    for (int i = 0; i < m_nPageCount; ++i) {
        m_pPages[i]->setVisible(i == 0);
    }
    ArrangePages();
}

void CTabSheet::ArrangePages() {
    if (control_ == nullptr) {
        return;
    }
    const QRect client = control_->ClientRect();
    const QRect item = control_->ItemRect(0);
    const int itemBottom = item.y() + item.height();
    // One pixel under the tab row, from the first tab's left edge, keeping 2 pixels to the right
    // and bottom edges.
    const QRect area(item.x(), itemBottom + 1, client.width() - item.x() - 2,
                     client.height() - itemBottom - 3);
    for (int i = 0; i < m_nPageCount; ++i) {
        m_pPages[i]->setGeometry(area);
        m_pPages[i]->raise();
        m_pPages[i]->setVisible(i == 0);
    }
}

void CTabSheet::OnLButtonDown() {
    const int focused = control_->CurFocus();
    // A press that leaves no valid tab current (between tabs, for instance) changes nothing.
    if (focused == m_nActivePage || focused < 0 || focused >= m_nPageCount) {
        return;
    }
    m_pPages[m_nActivePage]->hide();
    m_nActivePage = focused;
    m_pPages[m_nActivePage]->show();
}

}  // namespace lumet
