// The whole program on the real serial backend, talking to lumet-sim on a
// pseudo-terminal with the controllers' real waits: an operator's session.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "link/TraceFile.h"
#include "link/TrafficTrace.h"
#include "serial/QtSerialLibrary.h"
#include "shell/LumetDlg.h"
#include "support/RecordingHost.h"
#include "support/SimulatorProcess.h"
#include "support/TemporaryFolder.h"
#include "ui/ScrollBar.h"

namespace lumet::testing {
namespace {

constexpr int kPort = 5;

class OperatorSession : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("LUMET_COM5", simulator.LinkPath().c_str(), 1);
        window.Create(CLumetDlg::IDD, nullptr);
    }
    void TearDown() override { ::unsetenv("LUMET_COM5"); }

    CFourChDigCtl& Page() { return window.m_pageSixChannel; }
    void Click(ui::Dialog& dialog, int id) { dialog.Item<QAbstractButton>(id)->click(); }
    void Choose(int listId, int index) {
        auto* box = Page().Item<QComboBox>(listId);
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    std::vector<std::string> Devices() {
        std::vector<std::string> entries;
        for (int i = 0; i < Page().m_comboDevice.GetCount(); ++i) {
            entries.push_back(Page().m_comboDevice.GetLBText(i));
        }
        return entries;
    }

    SimulatorProcess simulator{{"--ids", "0,2"}};
    QtSerialLibrary serial;
    RecordingHost host{true};
    ConnectionWatchState watch;
    CLumetDlg window{serial, host, watch};
};

TEST_F(OperatorSession, DetectSetAndReassignAControllerThenClose) {
    window.m_comboPort.SetCurSel(kPort);
    Click(window, 1003);
    ASSERT_EQ(window.m_listLog.GetText(0), "-->通信端口打开成功") << serial.LastError();

    Click(Page(), 1008);
    EXPECT_EQ(Devices(), (std::vector<std::string>{"设备ID0", "设备ID2"}));
    EXPECT_EQ(Page().GetDlgItemText(1075), "2");
    EXPECT_EQ(Page().m_nDeviceId, 0);
    // Controller 0 as the simulator starts it.
    EXPECT_EQ(Page().GetDlgItemText(1068), "20");
    EXPECT_EQ(Page().GetDlgItemText(1030), "10");
    EXPECT_EQ(Page().m_comboMode[1].GetCurSel(), 1);

    Choose(1000, 1);
    Click(Page(), 1007);
    Page().Item<ui::ScrollBar>(1034)->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(Page().GetDlgItemText(1068), "30");

    // Reading controller 0 back shows what it now holds.
    Page().m_comboMode[0].SetCurSel(0);
    Page().SetDlgItemText(1068, "0");
    Choose(1062, 0);
    EXPECT_EQ(Page().m_comboMode[0].GetCurSel(), 1);
    EXPECT_EQ(Page().GetDlgItemText(1068), "30");

    Page().Item<QCheckBox>(1066)->click();
    Choose(1074, 3);
    Click(Page(), 1023);
    ASSERT_FALSE(host.messages.empty());
    EXPECT_EQ(host.messages.front().text, "设置成功");
    EXPECT_EQ(Devices(), (std::vector<std::string>{"设备ID2", "设备ID3"}));
    EXPECT_EQ(Page().m_nDeviceId, 2);

    Click(window, 1003);
    EXPECT_EQ(window.m_listLog.GetText(0), "-->通信端口已关闭!");
    EXPECT_EQ(window.m_comm.m_bOpen, 0);
    EXPECT_EQ(host.messages.size(), 1u) << host.messages.back().text;
}

// The descriptors of this process that are open on `device` (a canonical path),
// whether or not the device still exists.
int DescriptorsOn(const std::string& device) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        if (target == device || target.starts_with(device + " ")) {
            ++count;
        }
    }
    return count;
}

// The adapter is pulled out while the port is open and the window left alone:
// the window closes the port by itself, stops listening, and opens again once
// the adapter is back.
TEST_F(OperatorSession, APulledAdapterClosesThePortAndItOpensAgainLater) {
    window.show();
    window.m_comboPort.SetCurSel(kPort);
    Click(window, 1003);
    ASSERT_EQ(window.m_listLog.GetText(0), "-->通信端口打开成功") << serial.LastError();
    const std::string device = std::filesystem::canonical(simulator.LinkPath());
    ASSERT_EQ(DescriptorsOn(device), 1);

    simulator.Stop(SIGKILL);
    EXPECT_TRUE(QTest::qWaitFor([this] { return window.m_comm.m_bOpen == 0; }, 5000));
    EXPECT_EQ(window.m_listLog.GetText(0), "-->通信端口已断开");
    EXPECT_EQ(window.GetDlgItemText(1003), "打开串口");
    EXPECT_TRUE(window.GetDlgItem(1000)->isEnabled());
    EXPECT_EQ(DescriptorsOn(device), 0) << "the dead device is no longer watched";
    EXPECT_TRUE(host.messages.empty());

    SimulatorProcess replugged{{"--ids", "0,2"}};
    ::setenv("LUMET_COM5", replugged.LinkPath().c_str(), 1);
    Click(window, 1003);
    ASSERT_EQ(window.m_listLog.GetText(0), "-->通信端口打开成功") << serial.LastError();
    Click(Page(), 1008);
    EXPECT_EQ(Devices(), (std::vector<std::string>{"设备ID0", "设备ID2"}));
}

// 读取EEPROM配置 listens on timer 1 (ticked here by the test) while the controller
// sends its stored work modes unasked.
TEST_F(OperatorSession, TheStoredConfigurationReadHearsTheController) {
    window.m_comboPort.SetCurSel(kPort);
    Click(window, 1003);
    Click(Page(), 1020);
    ASSERT_TRUE(host.Fire(Page(), 1));
    simulator.Type("eeprom 0");
    ASSERT_TRUE(simulator.WaitForTrace("tx CD DC 09 51"));
    // The next tick reads: every other tick does, and the first one only armed the timer.
    ASSERT_TRUE(host.Fire(Page(), 1));
    EXPECT_EQ(window.m_listLog.GetText(0), "-->读取EEPROM成功");
    EXPECT_FALSE(host.IsRunning(Page(), 1));
    // Controller 0 as the simulator starts it: constant, triggered, constant, triggered. The
    // reply has no fifth and sixth channel: their lists show the page's own modes, 0 from the
    // start.
    const std::vector<int> expected = {0, 1, 0, 1, 0, 0};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(Page().m_comboMode[k].GetCurSel(), expected[k]) << "channel " << k + 1;
    }
}

TEST_F(OperatorSession, TheStoredConfigurationReadTimesOutOnASilentLine) {
    window.m_comboPort.SetCurSel(kPort);
    Click(window, 1003);
    Click(Page(), 1020);
    int ticks = 0;
    while (host.Fire(Page(), 1)) {
        ++ticks;
    }
    EXPECT_EQ(ticks, 10);
    EXPECT_EQ(window.m_listLog.GetText(0), "-->读取数据超时");
    EXPECT_EQ(Page().m_comboMode[0].GetCurSel(), -1);
}

// A pseudo-terminal stands in for a USB adapter: udev's by-id link in a folder of the
// test's own. Seen for the first time it becomes Com1, the port preselected, and it is
// Com1 again after a restart of the program; pulled out, the list marks it.
TEST(StableComNumbers, TheFirstAdapterIsComOneAndStaysSo) {
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / ("lumet-by-id-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "by-id");
    const PortSources sources{(folder / "by-id").string(), "", "",
                              (folder / "lumet.conf").string()};
    SimulatorProcess adapter{{"--ids", "0,2"}};
    const auto link = folder / "by-id" / "usb-Lumet_Test_Adapter_0001-if00-port0";
    std::filesystem::create_symlink(adapter.LinkPath(), link);
    ::unsetenv("LUMET_COM1");
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start == 0 ? "first start" : "after a restart");
        QtSerialLibrary serial(sources);
        RecordingHost host(true);
        ConnectionWatchState watch;
        CLumetDlg window(serial, host, watch);
        window.Create(CLumetDlg::IDD, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&window] {
            return window.m_comboPort.GetLBText(1) ==
                   "Com1  usb-Lumet_Test_Adapter_0001-if00-port0";
        })) << window.m_comboPort.GetLBText(1);
        window.Item<QAbstractButton>(1003)->click();
        ASSERT_EQ(window.m_listLog.GetText(0), "-->通信端口打开成功") << serial.LastError();
        if (start == 1) {
            window.m_pageSixChannel.Item<QAbstractButton>(1008)->click();
            EXPECT_EQ(window.m_pageSixChannel.m_comboDevice.GetCount(), 2);
        }
        window.Item<QAbstractButton>(1003)->click();
        if (start == 1) {
            std::filesystem::remove(link);
            EXPECT_TRUE(QTest::qWaitFor(
                [&window] { return window.m_comboPort.GetLBText(1) == "Com1  (未连接)"; }, 5000));
        }
    }
    std::filesystem::remove_all(folder);
}

// 导出设置 and 导入设置 on the real serial backend: controller 0's settings given to controller 2.
TEST_F(OperatorSession, OneControllersSettingsGoToAnother) {
    window.m_comboPort.SetCurSel(kPort);
    Click(window, 1003);
    Click(Page(), 1008);
    ASSERT_EQ(Page().m_nDeviceId, 0);
    TemporaryFolder folder("settings-e2e");
    const std::string path = (folder.Path() / "zero.json").string();
    host.chosenFiles = {path};
    window.ExportSettings();
    ASSERT_EQ(window.m_listLog.GetText(0), "-->设备ID0设置已导出到 " + path);

    Page().m_nDeviceId = 2;
    host.chosenFiles = {path};
    window.ImportSettings();
    EXPECT_TRUE(host.messages.empty()) << host.messages.front().detail;
    EXPECT_EQ(window.m_listLog.GetText(0), "-->设备ID2导入设置成功");
    EXPECT_TRUE(simulator.WaitForTrace("rx AB BA 05 11 02 31 00 14"))
        << "controller 0's brightness of channel 1 sent to controller 2";
    EXPECT_EQ(Page().GetDlgItemText(1068), "20") << "the page shows controller 2 as it is now";
}

// What lumet --trace FILE writes: every frame and every byte read during a
// detection, in order, with its direction.
TEST(TrafficTraceOnSimulator, ADetectionIsTracedFrameByFrame) {
    SimulatorProcess simulator({"--ids", "0"});
    ::setenv("LUMET_COM5", simulator.LinkPath().c_str(), 1);
    QtSerialLibrary serial;
    TrafficTrace line(serial);
    TemporaryFolder folder("trace-file");
    const std::filesystem::path path = folder.Path() / "line.log";
    std::optional<TraceFile> file(std::in_place, line, path.string());
    RecordingHost host(true);
    ConnectionWatchState watch;
    CLumetDlg window(line, host, watch);
    window.Create(CLumetDlg::IDD, nullptr);
    window.m_comboPort.SetCurSel(kPort);
    window.Item<QAbstractButton>(1003)->click();
    window.m_pageSixChannel.Item<QAbstractButton>(1008)->click();
    ::unsetenv("LUMET_COM5");
    file.reset();

    std::vector<std::string> lines;
    std::ifstream written(path);
    for (std::string text; std::getline(written, text);) {
        lines.push_back(text);
    }
    std::vector<std::string> traffic;
    for (const std::string& text : lines) {
        traffic.push_back(text.substr(13));  // after "HH:MM:SS.mmm "
    }
    const std::vector<std::string> expected = {"tx AB BA 03 10 FC 00", "rx CD DC 03 52 6F 6B",
                                               "tx AB BA 03 10 FC 01", "tx AB BA 03 10 FC 02",
                                               "tx AB BA 03 10 FC 03", "tx AB BA 03 11 00 FD"};
    ASSERT_GE(traffic.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(traffic.begin(), traffic.begin() + 6), expected);
    EXPECT_EQ(traffic[6].substr(0, 15), "rx CD DC 27 51 ") << "the parameter block";
    EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end())) << "time stamps in order";
}

TEST_F(OperatorSession, TheConnectionWatchHearsAnAnnouncement) {
    window.m_comboPort.SetCurSel(kPort);
    Click(window, 1003);
    window.DispatchTimer(0);
    simulator.Type("announce 1");
    ASSERT_TRUE(simulator.WaitForTrace("tx CD DC 02 50 01"));
    window.DispatchTimer(0);
    EXPECT_EQ(window.m_listLog.GetText(0), "-->连接成功(6通道点光源控制器)");
    EXPECT_TRUE(Page().GetDlgItem(1031)->isEnabled());
}

}  // namespace
}  // namespace lumet::testing
