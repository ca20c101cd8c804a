#pragma once

#include <array>
#include <string>

#include "ui/Dialog.h"
#include "ui/TabControl.h"

namespace lumet {

// The tab control that hosts page windows: one tab per page, the page of
// the active tab shown in the area under the tabs. Pages switch on a mouse
// click only.
class CTabSheet {
public:
    using WidgetType = ui::TabControl;
    static constexpr int kMaxPages = 16;

    void Attach(ui::TabControl* control);
    ui::TabControl* Widget() const { return control_; }

    // Adds a page to be created later; a seventeenth page is not added.
    void AppendPage(const std::string& title, ui::Dialog* page, int templateId);
    // Creates every page window inside the tab control, one tab each, and shows page 0.
    void CreatePages();
    // Places every page under the tab row; page 0 shown, the others hidden.
    void ArrangePages();
    // Adds a page once the others exist: its window, its tab, its place (every
    // page is placed again, for the control may have grown); hidden.
    // False when the sheet is full or not attached.
    bool AddPage(const std::string& title, ui::Dialog* page, int templateId);
    // Shows page `index` in place of the active one; an index without a page changes nothing.
    void ActivatePage(int index);
    // The page in front; null while the sheet has no page.
    ui::Dialog* ActivePage() const { return m_pPages[static_cast<std::size_t>(m_nActivePage)]; }
    // Where the pages stand: under the tab row.
    QRect PageArea() const;
    // After the tab control has handled a mouse press: show the page of the tab now current.
    void OnLButtonDown();

    int m_nPageCount = 0;
    int m_nActivePage = 0;
    std::array<ui::Dialog*, kMaxPages> m_pPages{};
    std::array<int, kMaxPages> m_nTemplateIds{};
    std::array<std::string, kMaxPages> m_pszTitles{};

private:
    void CreatePage(int index);

    ui::TabControl* control_ = nullptr;
};

}  // namespace lumet
