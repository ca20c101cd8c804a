/*
 * Tests the six-channel page through the fixture's page, fake serial library and recording host.
 * Each test works the page's controls by clicks, list choices, emitted signals or scroll
 * notifications. It then checks the frames written to the fake port and the messages shown to the
 * operator. The cases cover the page's starting state, the guards on each send (port object,
 * selected device, open port, chosen mode), the scroll-bar stepping rules and which IDs count as a
 * selected device.
 */
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <optional>

#include "SixChannelFixture.h"
#include "ui/ScrollBar.h"

namespace lumet::testing {
namespace {

// Control IDs named where a test refers to them more than once; the tables below use bare IDs.
constexpr int kModeSendChannel0 = 1007;
constexpr int kBarChannel0 = 1034;
constexpr int kBarChannel3 = 1049;

TEST_F(SixChannelPageTest, StartsEmptyWithTheHiddenControlsHidden) {
    // The six mode lists each offer the same two entries and start with nothing chosen (index -1).
    for (const int list : {1000, 1001, 1002, 1003, 1004, 1005}) {
        auto* box = page.Item<QComboBox>(list);
        ASSERT_EQ(box->count(), 2);
        EXPECT_EQ(box->itemText(0), "常亮模式");
        EXPECT_EQ(box->itemText(1), "触发模式");
        EXPECT_EQ(box->currentIndex(), -1);
    }
    for (const int bar : {1034, 1039, 1044, 1049, 1056, 1061}) {
        auto* scroll = page.Item<ui::ScrollBar>(bar);
        EXPECT_EQ(scroll->value(), 0);
        EXPECT_EQ(scroll->maximum(), 255);
    }
    // Every value label and delay edit shows "0" before any command or reply.
    for (const int label : {1068, 1069, 1070, 1071, 1072, 1073, 1030, 1032, 1057, 1059, 1075}) {
        EXPECT_EQ(Text(label), "0") << label;
    }
    // The delay send buttons start disabled; the delay test enables them by hand before clicking.
    for (const int send :
         {1031, 1033, 1036, 1038, 1041, 1043, 1046, 1048, 1053, 1055, 1058, 1060}) {
        EXPECT_FALSE(page.GetDlgItem(send)->isEnabled()) << send;
    }
    EXPECT_EQ(page.Item<QComboBox>(1062)->count(), 0);
    auto* targets = page.Item<QComboBox>(1074);
    ASSERT_EQ(targets->count(), 4);
    EXPECT_EQ(targets->itemText(3), "设备ID3");
    EXPECT_EQ(targets->currentIndex(), -1);
    EXPECT_FALSE(targets->isEnabled());
    EXPECT_FALSE(page.GetDlgItem(1023)->isEnabled());
    // These include the channel enable boxes, the logo lamp and the fan, which later tests still
    // drive by emitting clicked().
    for (const int hidden : {1024, 1025, 1026, 1027, 1028, 1029, 1063, 1064, 1067}) {
        EXPECT_TRUE(page.GetDlgItem(hidden)->isHidden()) << hidden;
    }
    // The starting ID 5 is what the mode-send guard treats as no device selected.
    EXPECT_EQ(page.m_nDeviceId, 5);
    EXPECT_EQ(page.GetDlgItem(1075)->font().pixelSize(), 22);
}

TEST_F(SixChannelPageTest, ModeSendHasItsGuards) {
    // With no port object the click has no effect at all, not even a warning.
    page.m_pComm = nullptr;
    Click(kModeSendChannel0);
    EXPECT_TRUE(serial.calls.empty());
    EXPECT_TRUE(host.messages.empty());

    // A port object but the starting ID: the send is dropped silently.
    page.m_pComm = &comm;
    Click(kModeSendChannel0);
    EXPECT_TRUE(serial.calls.empty()) << "no device selected yet (ID 5)";
    EXPECT_TRUE(host.messages.empty());

    // With device 2 selected and a mode chosen, only the closed port is left, and that gives
    // exactly one warning.
    page.m_nDeviceId = 2;
    Choose(1000, 1);
    Click(kModeSendChannel0);
    EXPECT_TRUE(serial.calls.empty());
    EXPECT_EQ(host.messages, std::vector<OperatorMessage>{OpenPortFirst()});

    // OpenPort clears the recorded calls, and the messages are cleared too, so only this click's
    // effects are checked.
    OpenPort();
    host.messages.clear();
    Click(kModeSendChannel0);
    EXPECT_EQ(LastWrite(), (ByteList{0xAB, 0xBA, 0x05, 0x11, 0x02, 0x32, 0x00, 0x01}));
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(SixChannelPageTest, ModeSendWithoutAChosenModeAsksForOne) {
    OpenPort();
    page.m_nDeviceId = 0;
    // Button 1051 is clicked with device 0 selected but no entry chosen in its list.
    Click(1051);
    EXPECT_TRUE(serial.calls.empty()) << "no mode byte FF goes out";
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "请先选择工作模式!");
}

// The delay sends (enabled by the connection watch), the channel enables and
// the fan: one frame each for the selected controller, values as their low byte.
TEST_F(SixChannelPageTest, DelayEnableAndFanCommandsSendTheirFrames) {
    const struct {
        const char* name;
        int control;
        int edit;  // the delay edit, or 0 for a check box
        const char* value;
        ByteList frame;
    } cases[] = {
        {"on-delay 6", 1058, 1057, "300", {0xAB, 0xBA, 0x05, 0x11, 0x01, 0x33, 0x05, 0x2C}},
        {"off-delay 3", 1043, 1042, "200", {0xAB, 0xBA, 0x05, 0x11, 0x01, 0x34, 0x02, 0xC8}},
        {"off-delay 1", 1033, 1032, "7", {0xAB, 0xBA, 0x05, 0x11, 0x01, 0x34, 0x00, 0x07}},
        {"enable 5", 1028, 0, nullptr, {0xAB, 0xBA, 0x05, 0x11, 0x01, 0x36, 0x04, 0x01}},
        {"enable 1", 1024, 0, nullptr, {0xAB, 0xBA, 0x05, 0x11, 0x01, 0x36, 0x00, 0x01}},
        {"fan", 1064, 0, nullptr, {0xAB, 0xBA, 0x04, 0x11, 0x01, 0x38, 0x01}},
    };
    OpenPort();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case first runs with ID 5 to show the guard, then with ID 1 to show the frame.
        page.m_nDeviceId = 5;
        page.EnableDlgItem(c.control, true);
        if (c.edit != 0) {
            page.SetDlgItemText(c.edit, c.value);
        } else {
            // The box is checked here and clicked() is emitted below rather than calling click(),
            // which would toggle it back off.
            page.Item<QCheckBox>(c.control)->setChecked(true);
        }
        // Cleared so that Writes() counts only this case's frame.
        serial.calls.clear();
        emit page.Item<QAbstractButton>(c.control)->clicked();
        EXPECT_TRUE(serial.calls.empty()) << "no controller selected yet";
        page.m_nDeviceId = 1;
        emit page.Item<QAbstractButton>(c.control)->clicked();
        ASSERT_EQ(serial.Writes().size(), 1u);
        EXPECT_EQ(LastWrite(), c.frame);
    }
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(SixChannelPageTest, LogoLampGoesToTheCurrentIdWhateverItIs) {
    OpenPort();
    // The lamp is sent at the starting ID 5, with no selection guard.
    page.Item<QCheckBox>(1063)->setChecked(true);
    emit page.Item<QCheckBox>(1063)->clicked();
    EXPECT_EQ(LastWrite(), (ByteList{0xAB, 0xBA, 0x04, 0x11, 0x05, 0x37, 0x01}));
}

TEST_F(SixChannelPageTest, BrightnessBarStepsByItsScrollCode) {
    OpenPort();
    // Every case follows the same rule. A page step that would leave 0..255 keeps the value, so 9
    // stays 9 and 246 stays 246, while 10 goes to 0 and 245 to 255. Line steps stop at the ends.
    // THUMBTRACK takes the thumb position (133). THUMBPOSITION, ENDSCROLL and LEFT keep the start.
    page.m_nDeviceId = 0;
    const struct {
        int start;
        int code;
        int thumb;
        int expected;
    } cases[] = {
        {9, ui::SB_PAGELEFT, 0, 9},        {10, ui::SB_PAGELEFT, 0, 0},
        {245, ui::SB_PAGERIGHT, 0, 255},   {246, ui::SB_PAGERIGHT, 0, 246},
        {255, ui::SB_LINERIGHT, 0, 255},   {0, ui::SB_LINELEFT, 0, 0},
        {1, ui::SB_LINELEFT, 0, 0},        {254, ui::SB_LINERIGHT, 0, 255},
        {20, ui::SB_THUMBTRACK, 133, 133}, {20, ui::SB_THUMBPOSITION, 133, 20},
        {20, ui::SB_ENDSCROLL, 0, 20},     {20, ui::SB_LEFT, 0, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "from " << c.start << " code " << c.code);
        // The start is set through label 1071, which the handler steps from; the bar itself is not
        // set first.
        page.SetDlgItemText(1071, std::to_string(c.start));
        serial.calls.clear();
        page.DispatchHScroll(c.code, c.thumb, kBarChannel3);
        EXPECT_EQ(Text(1071), std::to_string(c.expected));
        EXPECT_EQ(page.Item<ui::ScrollBar>(kBarChannel3)->value(), c.expected);
        ASSERT_EQ(serial.Writes().size(), 1u) << "every notification sends";
        // The last byte of each frame is the resulting value.
        EXPECT_EQ(LastWrite(), (ByteList{0xAB, 0xBA, 0x05, 0x11, 0x00, 0x31, 0x03,
                                         static_cast<std::uint8_t>(c.expected)}));
    }
}

TEST_F(SixChannelPageTest, BrightnessBarBeforeSelectionGoesToDeviceFive) {
    OpenPort();
    // Goes through the bar's own action rather than DispatchHScroll, and still sends at the
    // starting ID 5.
    page.Item<ui::ScrollBar>(kBarChannel0)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(LastWrite(), (ByteList{0xAB, 0xBA, 0x05, 0x11, 0x05, 0x31, 0x00, 0x01}));
    EXPECT_EQ(page.Item<ui::ScrollBar>(kBarChannel0)->value(), 1);
}

TEST_F(SixChannelPageTest, BrightnessBarWithThePortClosedStillMoves) {
    // Each notification with the port closed, ENDSCROLL included, moves the label and gives its
    // own warning.
    page.DispatchHScroll(ui::SB_LINERIGHT, 0, kBarChannel0);
    page.DispatchHScroll(ui::SB_ENDSCROLL, 0, kBarChannel0);
    EXPECT_EQ(Text(1068), "1");
    EXPECT_EQ(host.messages, (std::vector<OperatorMessage>{OpenPortFirst(), OpenPortFirst()}));
    EXPECT_TRUE(serial.calls.empty());
}

TEST_F(SixChannelPageTest, ButtonsWithoutACommandDoNothing) {
    OpenPort();
    // Neither button sends a frame or shows a message, even with the port open.
    Click(1021);
    Click(1065);
    EXPECT_TRUE(serial.calls.empty());
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(SixChannelPageTest, OnlyAnIdOnTheLineCountsAsSelected) {
    const struct {
        std::int32_t deviceId;
        std::optional<std::uint8_t> selected;
    } cases[] = {
        {-1, std::nullopt},
        {0, 0},
        {3, 3},
        {4, std::nullopt},
        {CFourChDigCtl::kNoDevice, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deviceId);
        page.m_nDeviceId = c.deviceId;
        EXPECT_EQ(page.SelectedDeviceId(), c.selected);
    }
}

}  // namespace
}  // namespace lumet::testing
