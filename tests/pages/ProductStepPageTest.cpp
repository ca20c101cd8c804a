/*
 * Tests the product-step page, which keeps a table of brightness and time for 4 channels × 6
 * products × 6 steps. Radio groups choose the product and step for each channel. The scroll bars
 * edit the selected step, and every change goes out at once as a step frame. Reading parameters
 * fills the table and the product selection from a 584-byte block. Without an open port every
 * frame is refused with a warning, while the page's own copy still changes.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>

#include "link/Frames.h"
#include "pages/PortMessages.h"
#include "pages/product_step/PsTwoChCtl.h"
#include "sim/ControllerLine.h"
#include "support/FakeSerialLibrary.h"
#include "support/RecordingHost.h"
#include "ui/ScrollBar.h"

namespace lumet::testing {
namespace {

// These are the bar IDs for each channel. Time bars run 0 to 999 and brightness bars 0 to 100, as
// the first test checks.
constexpr std::array<int, 4> kTimeBar{1034, 1036, 1038, 1040};
constexpr std::array<int, 4> kBrightnessBar{1035, 1037, 1039, 1041};

// A parameter block with the given bytes set, everything else 0.
ByteList Block(std::initializer_list<std::pair<std::size_t, std::uint8_t>> bytes) {
    // The block is 584 bytes. The header ends at byte 7, and then step [c][p][s] takes four bytes
    // at 8 + ((c × 6 + p) × 6 + s) × 4, brightness first.
    ByteList block(584, 0);
    block[0] = 'Q';
    for (const auto& [at, value] : bytes) {
        block[at] = value;
    }
    return sim::EncodeReply(block);
}

class ProductStepPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        page.Create(CPsTwoChCtl::IDD, nullptr);
        page.m_pComm = &comm;
        // Every write is answered by the simulated line.
        serial.responder = [this](std::span<const std::uint8_t> bytes) {
            return line.Receive(bytes);
        };
    }
    void OpenPort() {
        // calls is cleared so that tests see only the traffic they cause.
        ASSERT_EQ(comm.OpenPort(0), 1);
        serial.calls.clear();
    }
    void Click(int id) { page.Item<QAbstractButton>(id)->click(); }
    bool Checked(int id) { return page.Item<QAbstractButton>(id)->isChecked(); }
    std::string Text(int id) { return page.GetDlgItemText(id); }
    int Thumb(int bar) { return page.Item<ui::ScrollBar>(bar)->value(); }

    FakeSerialLibrary serial;
    RecordingHost host;
    PortMessages portMessages{host};
    CMyComm comm{serial, portMessages};
    CPsTwoChCtl page{host};
    sim::ControllerLine line = sim::ControllerLine::ProductStep();
};

TEST_F(ProductStepPageTest, StartsOnProductAStepOneWithEmptyValues) {
    for (const int first : {1076, 1081, 1100, 1112, 1083, 1094, 1106, 1118}) {
        EXPECT_TRUE(Checked(first)) << first;
    }
    for (const int label : {1068, 1069, 1070, 1071, 1072, 1073, 1074, 1075}) {
        EXPECT_EQ(Text(label), "0") << label;
    }
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(page.Item<ui::ScrollBar>(kTimeBar[c])->maximum(), 999);
        EXPECT_EQ(page.Item<ui::ScrollBar>(kBrightnessBar[c])->maximum(), 100);
        EXPECT_EQ(Thumb(kTimeBar[c]), 0);
    }
    EXPECT_TRUE(page.GetDlgItem(1063)->isHidden());
    EXPECT_TRUE(page.GetDlgItem(1064)->isHidden());
}

TEST_F(ProductStepPageTest, RadioGroupsHoldTheirSixButtonsInCaptionOrder) {
    const auto products = page.RadioGroup(1076);
    ASSERT_EQ(products.size(), 6u);
    // Captions are compared exactly, trailing space included.
    EXPECT_EQ(products[4]->text(), "产品E ");
    EXPECT_EQ(products[5]->text(), "产品F");
    const auto channel1 = page.RadioGroup(1081);
    ASSERT_EQ(channel1.size(), 6u);
    EXPECT_EQ(channel1[2]->text(), "产品C");
    const auto steps = page.RadioGroup(1118);
    ASSERT_EQ(steps.size(), 6u);
    EXPECT_EQ(steps[5]->text(), "步骤6");

    // UpdateData(true) reads the radio state into m_nProduct, and the sixth product of channel 1
    // gives 5.
    Click(1093);
    page.UpdateData(true);
    EXPECT_EQ(page.m_nProduct[1], 5);
    EXPECT_FALSE(Checked(1081)) << "one selection per group";
    EXPECT_TRUE(Checked(1094)) << "the step group is a group of its own";
}

TEST_F(ProductStepPageTest, SelectingSendsTheEntryEvenWhenAlreadySelected) {
    OpenPort();
    Click(1090);  // 产品C of channel 1 (通道2)
    // Selecting a product sends its current step's brightness and then its time. The arguments are
    // channel, product, step and value.
    const std::vector<ByteList> selection{Frame(StepBrightnessFrame(1, 2, 0, 0)),
                                          Frame(StepTimeFrame(1, 2, 0, 0))};
    EXPECT_EQ(serial.Writes(), selection);
    serial.calls.clear();
    // A second click on the already checked button sends both frames again.
    Click(1090);
    EXPECT_EQ(serial.Writes(), selection);
}

TEST_F(ProductStepPageTest, BarsStepWithinTheirOwnLimits) {
    OpenPort();
    // A line step moves by 1 and stops at the limit. A page step moves by 10 and is dropped whole
    // if it would leave the range, so 5 stays 5 and 990 stays 990. A thumb track takes the
    // position 77, and an end-scroll keeps the value. Every case still sends the resulting value.
    const struct {
        int bar;
        int start;
        int code;
        int expected;
    } cases[] = {
        {1034, 999, ui::SB_LINERIGHT, 999}, {1035, 100, ui::SB_LINERIGHT, 100},
        {1034, 15, ui::SB_PAGELEFT, 5},     {1035, 5, ui::SB_PAGELEFT, 5},
        {1034, 985, ui::SB_PAGERIGHT, 995}, {1034, 990, ui::SB_PAGERIGHT, 990},
        {1035, 90, ui::SB_PAGERIGHT, 100},  {1035, 95, ui::SB_PAGERIGHT, 95},
        {1034, 0, ui::SB_LINELEFT, 0},      {1035, 40, ui::SB_THUMBTRACK, 77},
        {1034, 40, ui::SB_ENDSCROLL, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.bar << " from " << c.start << " code " << c.code);
        const bool time = c.bar == 1034;
        // The label sets the bar's starting value.
        page.SetDlgItemText(time ? 1068 : 1069, std::to_string(c.start));
        serial.calls.clear();
        page.DispatchHScroll(c.code, 77, c.bar);
        EXPECT_EQ(Text(time ? 1068 : 1069), std::to_string(c.expected));
        EXPECT_EQ(Thumb(c.bar), c.expected);
        const StepEntry& entry = page.m_StepTable[0][0][0];
        EXPECT_EQ(time ? entry.time : entry.brightness, c.expected);
        const auto value = static_cast<std::uint16_t>(c.expected);
        EXPECT_EQ(serial.Writes(),
                  std::vector<ByteList>{Frame(time ? StepTimeFrame(0, 0, 0, value)
                                                   : StepBrightnessFrame(0, 0, 0, value))});
    }
}

TEST_F(ProductStepPageTest, ABarWritesIntoTheNewlySelectedStep) {
    OpenPort();
    // Bar 1038 is channel 2's time. It writes into whichever step is selected when it moves.
    page.DispatchHScroll(ui::SB_THUMBTRACK, 300, 1038);
    Click(1108);  // 步骤3 of channel 2
    page.DispatchHScroll(ui::SB_THUMBTRACK, 500, 1038);
    EXPECT_EQ(page.m_StepTable[2][0][0].time, 300);
    EXPECT_EQ(page.m_StepTable[2][0][2].time, 500);
    // Going back to step 1 shows the 300 stored there.
    Click(1106);
    EXPECT_EQ(Text(1072), "300");
    EXPECT_EQ(Thumb(1038), 300);
}

TEST_F(ProductStepPageTest, ParameterBlockFillsTheTableAndProducts) {
    OpenPort();
    // Bytes 8 to 11 are step [0][0][0]: brightness 0 × 255 + 50 and time 3 × 255 + 234 = 999.
    // Bytes 580 to 583 are step [3][5][5]: 1 × 255 + 0 = 255 and 1 × 255 + 45 = 300. Byte 1 is the
    // logo, and byte 7, channel 3's product, is 2.
    serial.received = {Block({{1, 1},
                              {7, 2},
                              {8, 0x00},
                              {9, 0x32},
                              {10, 0x03},
                              {11, 0xEA},
                              {580, 0x01},
                              {581, 0x00},
                              {582, 0x01},
                              {583, 0x2D}})};
    // The bar is moved first to show that the read leaves labels and thumbs as they were.
    page.DispatchHScroll(ui::SB_THUMBTRACK, 7, 1034);
    serial.calls.clear();
    Click(1007);
    EXPECT_EQ(serial.Writes().front(), Frame(ParameterReadFrame(0)));
    // The read waits 1500 before taking the reply.
    EXPECT_EQ(host.sleeps, std::vector<int>{1500});
    EXPECT_EQ(page.m_StepTable[0][0][0].brightness, 50);
    EXPECT_EQ(page.m_StepTable[0][0][0].time, 999);
    EXPECT_EQ(page.m_StepTable[3][5][5].brightness, 255);
    EXPECT_EQ(page.m_StepTable[3][5][5].time, 300);
    EXPECT_TRUE(Checked(1114)) << "产品C of channel 3";
    EXPECT_EQ(page.m_bLogo, 1);
    EXPECT_EQ(Text(1068), "7") << "labels wait for the next selection";
    EXPECT_EQ(Thumb(1034), 7);
    Click(1083);
    EXPECT_EQ(Text(1068), "999");
    EXPECT_EQ(Text(1069), "50");
}

TEST_F(ProductStepPageTest, AProductOutsideAToFIsShownAsNoSelection) {
    OpenPort();
    // Byte 5 is channel 1's product, and 9 lies past A to F. Bytes 154 and 155 give step [1][0][0]
    // a time of 1 × 255 + 0.
    serial.received = {Block({{5, 9}, {152 + 2, 0x01}})};
    Click(1007);
    EXPECT_EQ(page.m_nProduct[1], -1);
    for (const int button : {1081, 1089, 1090, 1091, 1092, 1093}) {
        EXPECT_FALSE(Checked(button)) << button;
    }
    EXPECT_EQ(page.m_StepTable[1][0][0].time, 255) << "the rest of the block is taken";
    serial.calls.clear();
    Click(1095);
    // With no product selected, choosing a step and paging the bar send nothing and leave the
    // label at 0.
    page.DispatchHScroll(ui::SB_PAGERIGHT, 0, 1036);
    EXPECT_TRUE(serial.calls.empty());
    EXPECT_EQ(Text(1070), "0");
    Click(1090);
    EXPECT_EQ(serial.Writes().size(), 2u) << "picking a product resumes the channel";
}

TEST_F(ProductStepPageTest, ABlockCutShortChangesNothing) {
    OpenPort();
    ByteList cut = Block({{1, 1}, {8, 0x01}, {9, 0x2D}});
    cut.resize(cut.size() - 4);  // the last step did not arrive
    serial.received = {cut};
    Click(1007);
    EXPECT_EQ(page.m_StepTable[0][0][0].brightness, 0);
    EXPECT_EQ(page.m_bLogo, 0);
}

TEST_F(ProductStepPageTest, WithThePortClosedEveryFrameIsRefused) {
    // Selecting a product sends two frames, and each is refused with its own warning.
    Click(1077);
    EXPECT_EQ(host.messages.size(), 2u) << "both step frames";
    page.DispatchHScroll(ui::SB_LINERIGHT, 0, 1035);
    EXPECT_EQ(host.messages.size(), 3u);
    EXPECT_EQ(page.m_StepTable[0][1][0].brightness, 1) << "the page's own copy still changes";
    // Save and read add one warning each. The read still waits 1500 and, with no reply, leaves the
    // table as it was.
    Click(1008);
    Click(1007);
    EXPECT_EQ(host.messages.size(), 5u);
    EXPECT_EQ(host.sleeps, std::vector<int>{1500});
    EXPECT_EQ(page.m_StepTable[0][1][0].brightness, 1);
    EXPECT_TRUE(serial.Writes().empty());
    for (const auto& message : host.messages) {
        EXPECT_EQ(message, (OperatorMessage{"请先打开通信端口!", MessageIcon::Warning}));
    }
}

TEST_F(ProductStepPageTest, LogoFanAndSaveFramesGoToDeviceZero) {
    OpenPort();
    // Clicking the hidden checkboxes still sends their frames.
    page.Item<QCheckBox>(1063)->click();
    page.Item<QCheckBox>(1064)->click();
    Click(1008);
    EXPECT_EQ(serial.Writes(),
              (std::vector<ByteList>{Frame(LogoLampFrame(0, 1)), Frame(FanFrame(0, 1)),
                                     Frame(SaveParametersFrame(0))}));
    EXPECT_TRUE(host.sleeps.empty()) << "the save awaits nothing";
}

}  // namespace
}  // namespace lumet::testing
