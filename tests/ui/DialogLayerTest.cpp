/*
 * Tests the building blocks of the dialog layer. Dialog units are turned into pixels from a font's
 * base units. A ScrollBar reports each action as a scroll code and leaves its value to its owner,
 * whether the action comes from a slider call, a key, the mouse or an assistive tool. DataExchange
 * moves values between dialog members and controls in both directions. The scroll bar fixture
 * plays the owner: on each Scrolled signal it records the code and position, then sets the bar to
 * ownerValue. The exchange tests create template 130, then use UpdateData(false) to push members
 * into controls and UpdateData(true) to read them back.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QStyleFactory>
#include <QTest>
#include <QTimer>

#include "support/RecordingHost.h"
#include "support/ScrollBarPoints.h"
#include "ui/Controls.h"
#include "ui/DataExchange.h"
#include "ui/Dialog.h"
#include "ui/DialogUnits.h"
#include "ui/ScrollBar.h"

namespace lumet::ui {
namespace {

// {4, 8, 40, 16} with base units {6, 13}: x = 4*6/4 = 6, y = 8*13/8 = 13, width = 40*6/4 = 60,
// height = 16*13/8 = 26.
TEST(DialogUnits, ScaleByTheFontsBaseUnits) {
    // 4 horizontal units are one average character, 8 vertical units one line.
    EXPECT_EQ(ToPixels({4, 8, 40, 16}, {6, 13}), QRect(6, 13, 60, 26));
    // 413*7/4 = 722.75 rounds to 723, and 296*16/8 = 592. The 1-unit size gives 1.75 and 2, and
    // both round to 2.
    EXPECT_EQ(ToPixels({413, 296, 1, 1}, {7, 16}), QRect(723, 592, 2, 2)) << "rounded";
    // The base units of a real template font depend on the fonts installed, so only lower bounds
    // are checked.
    const BaseUnits units = BaseUnitsOf(TemplateFont("Microsoft Sans Serif", 10));
    EXPECT_GT(units.x, 3);
    EXPECT_GT(units.y, 10);
}

// One Scrolled signal. The defaulted equality lets whole event sequences be compared at once.
struct ScrollEvent {
    int code;
    int position;
    bool operator==(const ScrollEvent&) const = default;
};

class ScrollBarTest : public ::testing::Test {
protected:
    // The range of 0 to 255 with a value of 100 leaves room to step both ways. Because the handler
    // resets the value to ownerValue, as an owning window would, the owner always sets where the
    // thumb stands.
    void SetUp() override {
        bar.setRange(0, 255);
        bar.setValue(100);
        QObject::connect(&bar, &ScrollBar::Scrolled, [this](int code, int position) {
            events.push_back({code, position});
            bar.setValue(ownerValue);
        });
    }
    ScrollBar bar{nullptr};
    std::vector<ScrollEvent> events;
    int ownerValue = 100;
};

// Each slider action produces exactly one Scrolled signal, carrying the matching code.
TEST_F(ScrollBarTest, ReportsEachUserActionAsItsScrollCode) {
    const struct {
        QAbstractSlider::SliderAction action;
        int code;
    } cases[] = {
        {QAbstractSlider::SliderSingleStepSub, SB_LINELEFT},
        {QAbstractSlider::SliderSingleStepAdd, SB_LINERIGHT},
        {QAbstractSlider::SliderPageStepSub, SB_PAGELEFT},
        {QAbstractSlider::SliderPageStepAdd, SB_PAGERIGHT},
        {QAbstractSlider::SliderToMinimum, SB_LEFT},
        {QAbstractSlider::SliderToMaximum, SB_RIGHT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        events.clear();
        bar.triggerAction(c.action);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].code, c.code);
    }
}

// The page step would move past 42, but the owner's setValue inside the handler decides both the
// value and the slider position. The second step has the owner keep the value it already holds,
// and Qt's own step must still not move it.
TEST_F(ScrollBarTest, TheOwnerDecidesWhereTheThumbStands) {
    ownerValue = 42;
    bar.triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(bar.value(), 42);
    EXPECT_EQ(bar.sliderPosition(), 42);
    ownerValue = 42;
    bar.triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(bar.value(), 42) << "an unchanged value is not overridden by Qt's step";
}

// While the slider is held down, moving it reports SB_THUMBTRACK with the new position.
TEST_F(ScrollBarTest, ADragReportsThumbTrackWithThePosition) {
    bar.setSliderDown(true);
    bar.setSliderPosition(77);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), (ScrollEvent{SB_THUMBTRACK, 77}));
}

// Left and Up share a code, as do Right and Down. Each click sends its code at position 100 and
// then SB_ENDSCROLL, and the value stays at 100 because the owner keeps it there.
TEST_F(ScrollBarTest, KeysSendTheCodesOfAScrollBarControlAndEndOnRelease) {
    const struct {
        Qt::Key key;
        int code;
    } cases[] = {
        {Qt::Key_Left, SB_LINELEFT},   {Qt::Key_Up, SB_LINELEFT},
        {Qt::Key_Right, SB_LINERIGHT}, {Qt::Key_Down, SB_LINERIGHT},
        {Qt::Key_PageUp, SB_PAGELEFT}, {Qt::Key_PageDown, SB_PAGERIGHT},
        {Qt::Key_Home, SB_LEFT},       {Qt::Key_End, SB_RIGHT},
    };
    // The bar takes the focus only when given it, as an assistive tool does.
    bar.show();
    bar.setFocus();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        events.clear();
        QTest::keyClick(&bar, c.key);
        EXPECT_EQ(events, (std::vector<ScrollEvent>{{c.code, 100}, {SB_ENDSCROLL, 0}}));
        EXPECT_EQ(bar.value(), 100);
    }
    events.clear();
    QTest::keyPress(&bar, Qt::Key_Right);
    // The last argument marks this press and release as autorepeat, so this release is not the
    // key's last one.
    QTest::simulateEvent(&bar, true, Qt::Key_Right, {}, {}, true);
    QTest::simulateEvent(&bar, false, Qt::Key_Right, {}, {}, true);
    EXPECT_EQ(events, (std::vector<ScrollEvent>{{SB_LINERIGHT, 100}, {SB_LINERIGHT, 100}}))
        << "a held key repeats its code and ends only on its last release";
}

// The zero-delay timer fires inside processEvents and closes any popup that opened, so a failing
// run does not hang on a menu.
TEST_F(ScrollBarTest, HasNoContextMenu) {
    bar.show();
    bool menuShown = false;
    QTimer::singleShot(0, [&] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            menuShown = true;
            popup->close();
        }
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), bar.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&bar, &event);
    QApplication::processEvents();
    EXPECT_FALSE(menuShown);
    EXPECT_TRUE(event.isAccepted()) << "the click does not reach the window's menu either";
    EXPECT_TRUE(events.empty());
}

// An increase or decrease action sends a line code at the current position, then SB_ENDSCROLL.
// Setting a value sends track, position and end. A value above the maximum is clamped to 255
// before it is reported.
TEST_F(ScrollBarTest, AssistiveToolsStepAndDragThroughScrollCodes) {
    QAccessible::setActive(true);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&bar);
    ASSERT_NE(accessible, nullptr);
    ASSERT_NE(accessible->valueInterface(), nullptr);
    ASSERT_NE(accessible->actionInterface(), nullptr);

    accessible->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(events, (std::vector<ScrollEvent>{{SB_LINERIGHT, 100}, {SB_ENDSCROLL, 0}}));
    events.clear();
    accessible->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
    EXPECT_EQ(events, (std::vector<ScrollEvent>{{SB_LINELEFT, 100}, {SB_ENDSCROLL, 0}}));

    events.clear();
    ownerValue = 77;
    accessible->valueInterface()->setCurrentValue(77);
    EXPECT_EQ(events, (std::vector<ScrollEvent>{
                          {SB_THUMBTRACK, 77}, {SB_THUMBPOSITION, 77}, {SB_ENDSCROLL, 0}}));
    EXPECT_EQ(accessible->valueInterface()->currentValue().toInt(), 77);
    events.clear();
    accessible->valueInterface()->setCurrentValue(999);
    EXPECT_EQ(events.front(), (ScrollEvent{SB_THUMBTRACK, 255})) << "kept within the range";
    // Turned off again, so the following tests run without accessibility.
    QAccessible::setActive(false);
}

// A drag with either button ends with the thumb's position and SB_ENDSCROLL.
TEST_F(ScrollBarTest, LeftAndMiddleDragsEndAlike) {
    // A style with the middle-button drag; it outlives every bar that uses it.
    static QStyle* const fusion = QStyleFactory::create("Fusion");
    bar.setStyle(fusion);
    bar.resize(300, 20);
    bar.show();
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::MiddleButton}) {
        SCOPED_TRACE(button);
        bar.setValue(100);
        ownerValue = 100;
        // PointOn locates the thumb in the current style and size, so each press lands on the
        // thumb.
        const QPoint thumb = testing::PointOn(bar, QStyle::SC_ScrollBarSlider);
        events.clear();
        QTest::mousePress(&bar, button, {}, thumb);
        QTest::mouseMove(&bar, thumb + QPoint(30, 0));
        QTest::mouseRelease(&bar, button, {}, thumb + QPoint(30, 0));
        // A drag gives at least a track, a position and an end. Only the first, the second-to-last
        // and the last event are checked, because the number of track events in between can vary.
        ASSERT_GE(events.size(), 3u);
        EXPECT_EQ(events[0].code, SB_THUMBTRACK);
        EXPECT_EQ(events[events.size() - 2].code, SB_THUMBPOSITION);
        EXPECT_EQ(events.back(), (ScrollEvent{SB_ENDSCROLL, 0}));
    }
}

TEST_F(ScrollBarTest, ARightClickReportsNothing) {
    bar.show();
    QTest::mousePress(&bar, Qt::RightButton, {}, QPoint(5, 5));
    QTest::mouseRelease(&bar, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_TRUE(events.empty());
}

// A dialog on the six-channel template, with members for each kind of exchange.
class ExchangeDialog : public Dialog {
public:
    explicit ExchangeDialog(Host& host) : Dialog(130, host) {}
    std::int32_t check = 0;
    std::int32_t index = 0;
    std::int32_t number = 0;
    std::int16_t shortNumber = 0;
    CComboBox list;

protected:
    // Control attaches list to control 1000, which ComboIndex then selects by the same ID. The
    // 32-bit and 16-bit Text members test range checks for each member type.
    void DoDataExchange(DataExchange& dx) override {
        dx.Check(1066, check);
        dx.Control(1000, list);
        dx.ComboIndex(1000, index);
        dx.Text(1068, number);
        dx.Text(1030, shortNumber);
    }
};

class DataExchangeTest : public ::testing::Test {
protected:
    // Two entries, at indexes 0 and 1, so an index of 2 lies outside the list.
    void SetUp() override {
        dialog.Create(130, nullptr);
        dialog.list.InsertString(0, "a");
        dialog.list.InsertString(1, "b");
    }
    testing::RecordingHost host;
    ExchangeDialog dialog{host};
};

// 1 and 2 show as checked and partially checked, and both survive a round trip. 5 and -1 are out
// of range, so writing them shows unchecked and also resets the member to 0.
TEST_F(DataExchangeTest, CheckStatesOutsideTheirRangeBecomeUnchecked) {
    auto* box = dialog.Item<QCheckBox>(1066);
    for (const auto& [member, state, after] :
         {std::tuple{1, Qt::Checked, 1}, std::tuple{2, Qt::PartiallyChecked, 2},
          std::tuple{0, Qt::Unchecked, 0}, std::tuple{5, Qt::Unchecked, 0},
          std::tuple{-1, Qt::Unchecked, 0}}) {
        SCOPED_TRACE(member);
        dialog.check = member;
        dialog.UpdateData(false);
        EXPECT_EQ(box->checkState(), state);
        EXPECT_EQ(dialog.check, after);
        dialog.UpdateData(true);
        EXPECT_EQ(dialog.check, after);
    }
}

// An index past the last entry clears the selection, and reading the list back then stores -1.
TEST_F(DataExchangeTest, ComboIndexOutsideTheListClearsTheSelection) {
    EXPECT_EQ(dialog.list.GetCurSel(), -1) << "inserting selects nothing";
    dialog.index = 1;
    dialog.UpdateData(false);
    EXPECT_EQ(dialog.list.GetCurSel(), 1);
    dialog.index = 2;
    dialog.UpdateData(false);
    EXPECT_EQ(dialog.list.GetCurSel(), -1);
    dialog.UpdateData(true);
    EXPECT_EQ(dialog.index, -1);
}

// Text that is not a number ("x1"), or that does not fit 16 bits (70000 is above 32767), leaves
// the member unchanged. Surrounding spaces are accepted, so " 17 " reads as 17.
TEST_F(DataExchangeTest, NumbersRoundTripAndBadTextKeepsTheMember) {
    dialog.number = -56;
    dialog.shortNumber = 200;
    dialog.UpdateData(false);
    EXPECT_EQ(dialog.Item<QLabel>(1068)->text(), "-56");
    EXPECT_EQ(dialog.GetDlgItemText(1030), "200");
    dialog.SetDlgItemText(1068, "x1");
    dialog.SetDlgItemText(1030, "70000");
    dialog.UpdateData(true);
    EXPECT_EQ(dialog.number, -56);
    EXPECT_EQ(dialog.shortNumber, 200) << "out of range for 16 bits";
    dialog.SetDlgItemText(1068, " 17 ");
    dialog.UpdateData(true);
    EXPECT_EQ(dialog.number, 17);
}

}  // namespace
}  // namespace lumet::ui
