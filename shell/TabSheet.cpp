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
        CreatePage(i);
    }
    for (int i = 0; i < m_nPageCount; ++i) {
        m_pPages[i]->setVisible(i == 0);
    }
    ArrangePages();
}

void CTabSheet::CreatePage(int index) {
    m_pPages[index]->Create(m_nTemplateIds[index], control_);
    control_->InsertItem(index, QString::fromStdString(m_pszTitles[index]));
    control_->SetItemSize(kItemWidth, kItemHeight);
}

// One pixel under the tab row, from the first tab's left edge, keeping 2 pixels to the right
// and bottom edges.
QRect CTabSheet::PageArea() const {
    const QRect client = control_->ClientRect();
    const QRect item = control_->ItemRect(0);
    const int itemBottom = item.y() + item.height();
    return {item.x(), itemBottom + 1, client.width() - item.x() - 2,
            client.height() - itemBottom - 3};
}

void CTabSheet::ArrangePages() {
    if (control_ == nullptr) {
        return;
    }
    const QRect area = PageArea();
    for (int i = 0; i < m_nPageCount; ++i) {
        m_pPages[i]->setGeometry(area);
        m_pPages[i]->raise();
        m_pPages[i]->setVisible(i == 0);
    }
}

bool CTabSheet::AddPage(const std::string& title, ui::Dialog* page, int templateId) {
    if (control_ == nullptr || m_nPageCount == kMaxPages) {
        return false;
    }
    AppendPage(title, page, templateId);
    const int index = m_nPageCount - 1;
    CreatePage(index);
    for (int i = 0; i < m_nPageCount; ++i) {
        m_pPages[i]->setGeometry(PageArea());
    }
    page->raise();
    page->setVisible(index == m_nActivePage);
    return true;
}

// A press that leaves no valid tab current (between tabs, for instance) changes nothing.
void CTabSheet::OnLButtonDown() {
    ActivatePage(control_->CurFocus());
}

void CTabSheet::ActivatePage(int index) {
    if (index == m_nActivePage || index < 0 || index >= m_nPageCount) {
        return;
    }
    ActivePage()->hide();
    m_nActivePage = index;
    control_->SetCurFocus(index);
    ActivePage()->show();
}

}  // namespace lumet
