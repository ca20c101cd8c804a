/*
 * Tests how CTabSheet shows pages inside a tab control. Pages are registered with AppendPage and
 * built by CreatePages, after which one page is visible and the others are hidden. A mouse press
 * on a tab switches pages, but a keyboard focus change or a wheel over the tab row does not. At
 * most sixteen pages are kept, and CreatePages with none registered creates nothing.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTabBar>
#include <QWheelEvent>

#include "shell/TabSheet.h"
#include "support/RecordingHost.h"

namespace lumet::testing {
namespace {

class PageDialog : public ui::Dialog {
public:
    // Both test pages use template ID 130, matching the ID passed to AppendPage.
    explicit PageDialog(ui::Host& host) : ui::Dialog(130, host) {}
};

class TabSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The control is given a size before attaching, so the pages have a non-empty area to be
        // laid out in.
        control.resize(600, 400);
        sheet.Attach(&control);
    }
    void ClickTab(int index) {
        QTabBar* bar = control.findChild<QTabBar*>();
        // The press goes to the centre of the tab's rectangle. No release is sent, so the switch
        // is expected to happen on the press alone.
        const QPoint at = bar->tabRect(index).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, bar->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &press);
    }

    RecordingHost host;
    ui::TabControl control{nullptr};
    CTabSheet sheet;
    PageDialog first{host};
    PageDialog second{host};
};

TEST_F(TabSheetTest, AClickOnAnotherTabSwitchesPages) {
    sheet.AppendPage("one", &first, 130);
    sheet.AppendPage("two", &second, 130);
    sheet.CreatePages();
    EXPECT_FALSE(first.isHidden());
    EXPECT_TRUE(second.isHidden());
    // All pages share one rectangle, so switching only changes which page is visible.
    EXPECT_EQ(first.geometry(), second.geometry());

    ClickTab(1);
    EXPECT_EQ(sheet.m_nActivePage, 1);
    EXPECT_TRUE(first.isHidden());
    EXPECT_FALSE(second.isHidden());
    // A press on the tab that is already active leaves that page shown.
    ClickTab(1);
    EXPECT_EQ(sheet.m_nActivePage, 1);
    EXPECT_FALSE(second.isHidden());
}

TEST_F(TabSheetTest, TheActivePageIsThePageInFront) {
    EXPECT_EQ(sheet.ActivePage(), nullptr);
    sheet.AppendPage("one", &first, 130);
    sheet.AppendPage("two", &second, 130);
    sheet.CreatePages();
    EXPECT_EQ(sheet.ActivePage(), &first);
    ClickTab(1);
    EXPECT_EQ(sheet.ActivePage(), &second);
    // m_nPageCount is one past the last index, so it names no page and is ignored.
    sheet.ActivatePage(sheet.m_nPageCount);
    EXPECT_EQ(sheet.ActivePage(), &second) << "an index without a page changes nothing";
}

TEST_F(TabSheetTest, AKeyboardChangeOfTabLeavesThePage) {
    sheet.AppendPage("one", &first, 130);
    sheet.AppendPage("two", &second, 130);
    sheet.CreatePages();
    // Moving the tab focus from code changes neither m_nActivePage nor which page is visible.
    control.SetCurFocus(1);
    EXPECT_EQ(sheet.m_nActivePage, 0);
    EXPECT_FALSE(first.isHidden());
    EXPECT_TRUE(second.isHidden());
}

TEST_F(TabSheetTest, TheWheelOverTheTabRowChangesNothing) {
    sheet.AppendPage("one", &first, 130);
    sheet.AppendPage("two", &second, 130);
    sheet.CreatePages();
    QTabBar* bar = control.findChild<QTabBar*>();
    const QPointF at = bar->tabRect(0).center();
    // Both wheel directions are tried. Neither the bar's current index nor the active page may
    // move.
    for (const int delta : {-120, 120}) {
        QWheelEvent wheel(at, bar->mapToGlobal(at), {}, {0, delta}, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(bar, &wheel);
        EXPECT_EQ(bar->currentIndex(), 0);
        EXPECT_EQ(sheet.m_nActivePage, 0);
        EXPECT_FALSE(first.isHidden());
    }
}

TEST_F(TabSheetTest, TakesSixteenPagesAtMost) {
    for (int i = 0; i < 17; ++i) {
        // Seventeen pages are appended. The sixteenth, ID 115 titled "page 15", is the last one
        // kept, and the seventeenth is dropped.
        sheet.AppendPage("page " + std::to_string(i), i == 16 ? &second : &first, 100 + i);
    }
    EXPECT_EQ(sheet.m_nPageCount, 16);
    EXPECT_EQ(sheet.m_nTemplateIds[15], 115);
    EXPECT_EQ(sheet.m_pszTitles[15], "page 15");
}

TEST_F(TabSheetTest, WithoutPagesCreatesNothing) {
    sheet.CreatePages();
    // Without pages, the control gets no tabs and the page dialogs are not created.
    EXPECT_EQ(control.ItemCount(), 0);
    EXPECT_FALSE(first.IsCreated());
}

}  // namespace
}  // namespace lumet::testing
