// 导出设置 and 导入设置 on the window's menu, against the simulator's controllers.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <fstream>
#include <sstream>

#include "link/Frames.h"
#include "shell/LumetDlg.h"
#include "sim/ControllerLine.h"
#include "support/FakeSerialLibrary.h"
#include "support/FileFaults.h"
#include "support/RecordingHost.h"
#include "support/TemporaryFolder.h"

namespace lumet::testing {
namespace {

// Expected text of the message shown when values sent during an import do not read back as
// written.
const char* const kReadBackFailed = "部分设置未生效!";

// Wires the window to a fake serial port whose writes are answered by simulated six-channel
// controllers at device IDs 1 and 2, so that export and import run end to end with no hardware.
class SettingsMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Byte 5 of each written frame is compared with dropCommand. A match gets an empty reply
        // and never reaches the controllers, so that one value is not applied, while the write
        // itself still reports success.
        serial.responder = [this](std::span<const std::uint8_t> frame) {
            const bool dropped = dropCommand && frame.size() > 5 && frame[5] == *dropCommand;
            return dropped ? std::vector<std::uint8_t>{} : controllers.Receive(frame);
        };
        // The dialog is built only after the responder is set, so every frame the window sends is
        // answered from the start.
        window.Create(CLumetDlg::IDD, nullptr);
    }
    // Control 1003 is the button that opens the port; clicking it goes through the same path an
    // operator uses.
    void OpenPort() { window.Item<QPushButton>(1003)->click(); }
    void OpenPortAndDetect() {
        OpenPort();
        Detect();
    }
    // Detection picks the first controller found. Clearing the recorded calls and messages
    // afterwards leaves later checks seeing only the traffic and messages of the action under
    // test.
    void Detect() {
        window.m_pageSixChannel.DetectDevices();  // selects device ID 1, the first found
        serial.calls.clear();
        host.messages.clear();
    }
    std::string PathOf(const char* name) const { return (folder.Path() / name).string(); }
    // Reads a controller's parameter block directly from the simulator, bypassing the serial fake.
    // The first three reply bytes are the header, so parsing starts at offset 3.
    SixChannelBlock Controller(std::uint8_t deviceId) {
        const std::vector<std::uint8_t> reply =
            controllers.Receive(ParameterReadFrame(deviceId).Bytes());
        return *SixChannelBlock::Parse(std::span(reply).subspan(3));
    }
    std::vector<std::string> MessageTexts() const {
        std::vector<std::string> texts;
        for (const OperatorMessage& message : host.messages) {
            texts.push_back(message.text);
        }
        return texts;
    }

    // Declaration order matters here: serial and host are constructed before window, which takes
    // references to both.
    sim::ControllerLine controllers = sim::ControllerLine::SixChannel({1, 2});
    std::optional<std::uint8_t> dropCommand;
    FakeSerialLibrary serial;
    RecordingHost host;
    CLumetDlg window{serial, host};
    TemporaryFolder folder{"settings-menu"};
};

// Exports from controller 1, then points the page at controller 2 and imports the same file. This
// shows the file carries every value needed to make the two parameter blocks equal.
TEST_F(SettingsMenuTest, ExportedSettingsImportIntoAnotherController) {
    OpenPortAndDetect();
    host.chosenFiles = {PathOf("one.json")};
    window.ExportSettings();
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(host.fileDialogs, (std::vector<std::pair<ui::Host::FileChoice, std::string>>{
                                    {ui::Host::FileChoice::Save, "导出设置"}}));
    EXPECT_EQ(window.m_listLog.GetText(0), "-->设备ID1设置已导出到 " + PathOf("one.json"));
    std::stringstream text;
    text << std::ifstream(PathOf("one.json")).rdbuf();
    const QJsonObject saved =
        QJsonDocument::fromJson(QByteArray::fromStdString(text.str())).object();
    EXPECT_EQ(saved["controller"], "six-channel");
    EXPECT_EQ(saved["device_id"], 1);

    // The device ID is set on the page directly, in place of a second detection, so the import
    // goes to controller 2.
    window.m_pageSixChannel.m_nDeviceId = 2;
    host.chosenFiles = {PathOf("one.json")};
    window.ImportSettings();
    // The streamed detail is only evaluated if the expectation fails, and in that case the message
    // list is not empty.
    EXPECT_TRUE(host.messages.empty()) << host.messages.front().detail;
    EXPECT_EQ(window.m_listLog.GetText(0), "-->设备ID2导入设置成功");
    EXPECT_EQ(Controller(2), Controller(1));
    // The page shows what the controller now holds.
    EXPECT_EQ(window.m_pageSixChannel.m_nBright[5], Controller(1).channels[5].brightness);
}

// Each missing precondition produces its own message before any file dialog opens. With no port
// open, both commands report the same message and no dialog is recorded.
TEST_F(SettingsMenuTest, NothingIsSentWithoutAPortAControllerOrAFitFile) {
    window.ExportSettings();
    window.ImportSettings();
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"请先打开通信端口!", "请先打开通信端口!"}));
    EXPECT_TRUE(host.fileDialogs.empty());

    OpenPort();
    host.messages.clear();
    window.ImportSettings();
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"请先检测并选择设备!"});

    Detect();
    // chosenFiles is empty here, so the dialog returns nothing. A cancelled import adds no
    // message, which is why only one message is expected below.
    window.ImportSettings();  // the operator cancels the file dialog
    // A file declaring format version 9 is rejected while it is read. The detail names the version
    // and states that no frame was written.
    std::ofstream(PathOf("broken.json")) << "{\"format_version\": 9}";
    host.chosenFiles = {PathOf("broken.json")};
    window.ImportSettings();
    ASSERT_EQ(MessageTexts(), std::vector<std::string>{"导入设置失败!"});
    EXPECT_NE(host.messages[0].detail.find("settings format 9"), std::string::npos);
    EXPECT_NE(host.messages[0].detail.find("nothing was sent"), std::string::npos);
    EXPECT_TRUE(serial.Writes().empty());
}

// Each unwritable target produces the same headline, with the path and the system's reason in the
// detail.
TEST_F(SettingsMenuTest, AFileThatCannotBeWrittenIsShownWithItsReason) {
    OpenPortAndDetect();
    ASSERT_TRUE(MakeFifo(PathOf("fifo")));
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {PathOf("no-such-folder/one.json"), "No such file or directory"},
        {PathOf("fifo"), "is a FIFO"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        host.messages.clear();
        host.chosenFiles = {c.path};
        window.ExportSettings();
        ASSERT_EQ(MessageTexts(), std::vector<std::string>{"无法写入设置文件!"});
        EXPECT_EQ(host.messages[0].detail, c.path + ": " + c.reason);
    }
    // The failed export left the FIFO in place rather than replacing it with a regular file.
    EXPECT_TRUE(std::filesystem::is_fifo(PathOf("fifo")));
}

// A FIFO would hold the window until something writes to it.
TEST_F(SettingsMenuTest, AFifoIsRefusedWithoutWaitingOnIt) {
    OpenPortAndDetect();
    ASSERT_TRUE(MakeFifo(PathOf("fifo")));
    host.chosenFiles = {PathOf("fifo")};
    window.ImportSettings();
    ASSERT_EQ(MessageTexts(), std::vector<std::string>{"导入设置失败!"});
    EXPECT_EQ(host.messages[0].detail,
              "cannot read " + PathOf("fifo") + ": is a FIFO; nothing was sent");
    EXPECT_TRUE(serial.Writes().empty());
}

// Exports controller 1, then imports into controller 2 while every brightness frame is dropped.
// Controller 2 keeps its own brightness, so the read-back reports, for example, 30 wanted against
// 40 still held for channel 1.
TEST_F(SettingsMenuTest, ValuesThatDidNotTakeAreNamed) {
    OpenPortAndDetect();
    host.chosenFiles = {PathOf("one.json")};
    window.ExportSettings();
    window.m_pageSixChannel.m_nDeviceId = 2;
    dropCommand = static_cast<std::uint8_t>(protocol::Command::Brightness);
    host.chosenFiles = {PathOf("one.json")};
    window.ImportSettings();
    ASSERT_EQ(MessageTexts(), std::vector<std::string>{kReadBackFailed});
    EXPECT_NE(host.messages[0].detail.find("channel 1 brightness: 30 wanted, 40 read\n"),
              std::string::npos)
        << host.messages[0].detail;
}

TEST_F(SettingsMenuTest, AnImportCutShortSaysHowManyValuesWereSent) {
    OpenPortAndDetect();
    host.chosenFiles = {PathOf("one.json")};
    window.ExportSettings();
    // The counter lives in the lambda. Frame 1 is the parameter read and frames 2 to 9 are eight
    // values. On frame 10, writeResult is set to -1 before Write returns, so that frame's write
    // fails even though the controller still receives it.
    serial.responder = [this, frames = 0](std::span<const std::uint8_t> frame) mutable {
        if (++frames == 10) {  // the parameter read, then eight of the values
            serial.writeResult = -1;
        }
        return controllers.Receive(frame);
    };
    host.chosenFiles = {PathOf("one.json")};
    window.ImportSettings();
    // The warning gives 8 of 32 values sent, matching the eight successful value frames counted
    // above.
    ASSERT_EQ(MessageTexts(),
              std::vector<std::string>{"导入设置中断!已发送32项中的8项,设备中可能新旧设置混杂!"});
    EXPECT_EQ(host.messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(host.messages[0].detail, "设备ID1: the line stopped taking frames");
}

}  // namespace
}  // namespace lumet::testing
