/*
 * Tests controller detection and ID assignment on the six-channel page against a simulated line
 * and a fake serial library. Detection probes IDs 0 to 3, and each probe waits up to three times.
 * The answering IDs are listed, and the first is selected and has its parameter block read into
 * the page. ID assignment unlocks through a checkbox, sends the chosen ID, confirms by
 * acknowledgement and then detects again. Other tests cover a closed port, a missing port object,
 * and replies that are stale, cut short or of another kind.
 */
#include <QCheckBox>
#include <QLineEdit>

#include "SixChannelFixture.h"
#include "link/Frames.h"
#include "ui/ScrollBar.h"

namespace lumet::testing {
namespace {

constexpr int kDetect = 1008;
constexpr int kAssign = 1023;

ByteList Acknowledgement() {
    // An acknowledgement payload wrapped in the reply envelope the line would send.
    return sim::EncodeReply(ByteList{'R', 'o', 'k'});
}

std::vector<std::string> Entries(QComboBox* box) {
    std::vector<std::string> entries;
    for (int i = 0; i < box->count(); ++i) {
        entries.push_back(box->itemText(i).toStdString());
    }
    return entries;
}

class DetectionTest : public SixChannelPageTest {
protected:
    void UseControllersAt(std::vector<std::uint8_t> ids) {
        // Replaces the simulated line so that only the listed IDs answer probes.
        line = sim::ControllerLine::SixChannel(ids);
    }
};

TEST_F(DetectionTest, ListsOnlyTheAnsweringIdsAndSelectsTheFirst) {
    UseControllersAt({2, 3});
    OpenPort();
    Click(kDetect);
    EXPECT_EQ(Entries(page.Item<QComboBox>(1062)),
              (std::vector<std::string>{"设备ID2", "设备ID3"}));
    EXPECT_EQ(Text(1075), "2");
    EXPECT_EQ(page.Item<QComboBox>(1062)->currentIndex(), 0);
    EXPECT_EQ(page.m_nDeviceId, 2);
    // Controller 2's settings: brightness 20 + 40k + 20, on-delay 10 + k, modes 0, 1, 0, ...
    EXPECT_EQ(Text(1068), "40");
    EXPECT_EQ(page.Item<ui::ScrollBar>(1061)->value(), 240);
    EXPECT_EQ(Text(1057), "15");
    EXPECT_EQ(page.Item<QComboBox>(1001)->currentIndex(), 1);
    // Silent IDs get three waits, answering ones one, then the parameter read's.
    EXPECT_EQ(host.sleeps, (std::vector<int>{300, 300, 300, 300, 300, 300, 300, 300, 100}));
    EXPECT_EQ(serial.Writes(), (std::vector<ByteList>{Frame(ProbeFrame(0)), Frame(ProbeFrame(1)),
                                                      Frame(ProbeFrame(2)), Frame(ProbeFrame(3)),
                                                      Frame(ParameterReadFrame(2))}));
}

TEST_F(DetectionTest, AControllerMayAnswerOnTheThirdAttempt) {
    UseControllersAt({});
    OpenPort();
    // Reads queued here take the place of the line: two empty reads, then an acknowledgement on ID
    // 0's third wait.
    serial.received = {{}, {}, Acknowledgement()};
    Click(kDetect);
    EXPECT_EQ(Entries(page.Item<QComboBox>(1062)), std::vector<std::string>{"设备ID0"});
    EXPECT_EQ(Text(1075), "1");
    EXPECT_EQ(page.m_nDeviceId, 0);
}

TEST_F(DetectionTest, AnEarlierAcknowledgementIsNotTakenForASilentId) {
    UseControllersAt({0});
    OpenPort();
    // ID 0's acknowledgement must be used up by its own read, or ID 1's read would see it as well.
    Click(kDetect);
    EXPECT_EQ(Entries(page.Item<QComboBox>(1062)), std::vector<std::string>{"设备ID0"});
}

// A stored-configuration reply a controller sent unasked while the port was idle
// is no answer to the probe written after it.
TEST_F(DetectionTest, BytesThatCameBeforeAProbeDoNotHideItsAnswer) {
    OpenPort();
    // pending bytes already wait on the port before the first probe. Detection must drop them
    // without adding a wait.
    serial.pending = line.StoredConfigurationReply(0);
    Click(kDetect);
    EXPECT_EQ(Entries(page.Item<QComboBox>(1062)),
              (std::vector<std::string>{"设备ID0", "设备ID2"}));
    EXPECT_EQ(host.sleeps, (std::vector<int>{300, 300, 300, 300, 300, 300, 300, 300, 100}))
        << "the waits stay as they are";
}

TEST_F(DetectionTest, NothingAnsweringKeepsTheCurrentDevice) {
    UseControllersAt({});
    OpenPort();
    // The device ID is replaced only when some controller answers.
    page.m_nDeviceId = 3;
    Click(kDetect);
    EXPECT_EQ(page.Item<QComboBox>(1062)->count(), 0);
    EXPECT_EQ(Text(1075), "0");
    EXPECT_EQ(page.m_nDeviceId, 3);
}

TEST_F(DetectionTest, ClosedPortWarnsForEachIdAndStillWaits) {
    Click(kDetect);
    // Each of the four IDs warns once and still waits three times (12 × 300), yet nothing is
    // written.
    EXPECT_EQ(host.messages, std::vector<OperatorMessage>(4, OpenPortFirst()));
    EXPECT_EQ(host.sleeps, std::vector<int>(12, 300));
    EXPECT_EQ(Text(1075), "0");
    EXPECT_TRUE(serial.Writes().empty());
}

TEST_F(DetectionTest, WithoutThePortObjectNothingHappens) {
    // Without a port object the command returns before any wait or message.
    page.m_pComm = nullptr;
    Click(kDetect);
    EXPECT_TRUE(host.sleeps.empty());
    EXPECT_TRUE(host.messages.empty());
}

// A parameter block for device 0 whose every channel has the given six bytes.
ByteList Block(std::uint8_t logo, std::uint8_t fan, ByteList channel) {
    // The block is three header bytes plus six channels of six bytes, 39 in all.
    ByteList block{'Q', logo, fan};
    for (int k = 0; k < 6; ++k) {
        block.insert(block.end(), channel.begin(), channel.end());
    }
    return sim::EncodeReply(block);
}

TEST_F(DetectionTest, ParameterBlockFillsThePage) {
    OpenPort();
    page.Item<QComboBox>(1002)->setCurrentIndex(0);
    // brightness, enable, off-delay, on-delay, reserved, mode
    serial.received = {Block(1, 7, {200, 5, 9, 200, 0, 2})};
    page.ReadParameters(0);
    EXPECT_EQ(page.m_nBright[4], 200);
    EXPECT_EQ(Text(1072), "200");
    EXPECT_EQ(page.Item<ui::ScrollBar>(1056)->value(), 200);
    EXPECT_EQ(Text(1052), "200") << "delays read 0..255";
    EXPECT_EQ(Text(1054), "9");
    // The fan byte 7 is also outside the 0 or 1 the page keeps, and reads as 0.
    EXPECT_EQ(page.m_bEnable[4], 0) << "a check state outside 0..2 becomes unchecked";
    EXPECT_EQ(page.m_bFan, 0);
    EXPECT_EQ(page.m_bLogo, 1);
    EXPECT_EQ(page.Item<QComboBox>(1002)->currentIndex(), -1) << "mode 2 selects nothing";

    page.m_nDeviceId = 0;
    page.EnableDlgItem(1053, true);
    Click(1053);
    // The brightness read from the block goes back out in a device-0 frame.
    EXPECT_EQ(LastWrite(), (ByteList{0xAB, 0xBA, 0x05, 0x11, 0x00, 0x33, 0x04, 200}));
}

TEST_F(DetectionTest, BytesThatAreNotAParameterBlockChangeNothing) {
    OpenPort();
    // An acknowledgement, an empty read and a bare pair are each rejected quietly.
    for (const ByteList& reply : {Acknowledgement(), ByteList{}, ByteList{0xCD, 0xDC}}) {
        serial.received = {reply};
        page.ReadParameters(0);
        EXPECT_EQ(Text(1068), "0");
        EXPECT_EQ(page.Item<QComboBox>(1000)->currentIndex(), -1);
    }
    EXPECT_TRUE(host.messages.empty());
}

// Bytes that never came would show values the controller does not have.
TEST_F(DetectionTest, ABlockCutShortChangesNothing) {
    OpenPort();
    // Losing 1, 6 or 30 bytes leaves fewer bytes than the length byte promises, so the whole block
    // is dropped.
    for (const std::size_t lost : {1u, 6u, 30u}) {
        ByteList cut = Block(1, 1, {77, 1, 9, 200, 0, 1});
        cut.resize(cut.size() - lost);
        serial.received = {cut};
        page.ReadParameters(0);
        EXPECT_EQ(Text(1068), "0") << lost;
        EXPECT_EQ(page.Item<QComboBox>(1000)->currentIndex(), -1) << lost;
    }
}

TEST_F(DetectionTest, ABlockWithoutItsEnvelopeStillCounts) {
    OpenPort();
    ByteList bare = Block(0, 0, {77, 1, 0, 0, 0, 1});
    // Erasing the pair and the length byte leaves a bare 'Q' block. No pair is found, so the bytes
    // as read are parsed instead.
    bare.erase(bare.begin(), bare.begin() + 3);
    serial.received = {bare};
    page.ReadParameters(0);
    EXPECT_EQ(Text(1068), "77");
}

TEST_F(DetectionTest, SelectionOfAnUnknownEntryIsRefused) {
    page.m_comboDevice.InsertString(0, "设备ID7");
    // 7 lies beyond the four IDs that are probed, so the choice is refused and the earlier ID, 5
    // here, remains.
    Choose(1062, 0);
    EXPECT_EQ(host.messages, (std::vector<OperatorMessage>{{"设备ID号超范围", MessageIcon::None}}));
    EXPECT_EQ(page.m_nDeviceId, 5);
    EXPECT_TRUE(serial.calls.empty());
}

class IdAssignmentTest : public DetectionTest {
protected:
    void EnableAndChoose(int target) {
        // The checkbox unlocks the ID list and the button, as the next test checks, before an ID
        // is chosen.
        page.Item<QCheckBox>(1066)->click();
        Choose(1074, target);
    }
};

TEST_F(IdAssignmentTest, TheEnableBoxUnlocksTheListAndButton) {
    page.Item<QCheckBox>(1066)->click();
    EXPECT_TRUE(page.GetDlgItem(1074)->isEnabled());
    EXPECT_TRUE(page.GetDlgItem(kAssign)->isEnabled());
    page.Item<QCheckBox>(1066)->click();
    EXPECT_FALSE(page.GetDlgItem(1074)->isEnabled());
    EXPECT_FALSE(page.GetDlgItem(kAssign)->isEnabled());
}

TEST_F(IdAssignmentTest, SuccessIsShownAndTheLineDetectedAgain) {
    UseControllersAt({0});
    OpenPort();
    EnableAndChoose(3);
    Click(kAssign);
    // The assignment frame goes out first. The detection that follows finds the controller under
    // ID 3.
    EXPECT_EQ(serial.Writes().front(), Frame(IdAssignmentFrame(3)));
    ASSERT_FALSE(host.messages.empty());
    EXPECT_EQ(host.messages[0], (OperatorMessage{"设置成功", MessageIcon::None}));
    EXPECT_EQ(Entries(page.Item<QComboBox>(1062)), std::vector<std::string>{"设备ID3"});
    EXPECT_EQ(page.m_nDeviceId, 3);
}

TEST_F(IdAssignmentTest, NoAcknowledgementFailsAfterTenAttempts) {
    UseControllersAt({});
    OpenPort();
    EnableAndChoose(1);
    Click(kAssign);
    // There are ten attempts, each waiting 100 for an acknowledgement that never comes.
    EXPECT_EQ(host.sleeps, std::vector<int>(10, 100));
    EXPECT_EQ(host.messages, (std::vector<OperatorMessage>{{"设置失败!", MessageIcon::None}}));
}

TEST_F(IdAssignmentTest, ClosedPortWarnsThenFails) {
    EnableAndChoose(1);
    Click(kAssign);
    EXPECT_EQ(host.messages,
              (std::vector<OperatorMessage>{OpenPortFirst(), {"设置失败!", MessageIcon::None}}));
}

TEST_F(IdAssignmentTest, WithoutAChosenIdNothingIsSent) {
    OpenPort();
    page.Item<QCheckBox>(1066)->click();
    Click(kAssign);
    // With no ID chosen, the command stops before any port call and shows one prompt.
    EXPECT_TRUE(serial.calls.empty()) << "no ID FF goes out";
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "请先选择新的设备ID!");
}

}  // namespace
}  // namespace lumet::testing
