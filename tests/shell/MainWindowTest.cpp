/*
 * Tests CLumetDlg's main window against a fake serial library and a recording host: the open/close
 * button 1003, the port list 1000, the status icon 1019, the log list, loss and plug
 * notifications, read-result messages, trace-file failures, the tab layout and the about box. The
 * window is held in a std::optional. A test can therefore destroy it with reset() partway through
 * and check what destruction does, such as closing an open port or dropping the loss handler.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <optional>

#include "link/Frames.h"
#include "resources/Icons.h"
#include "shell/LumetDlg.h"
#include "sim/ControllerLine.h"
#include "support/FakeSerialLibrary.h"
#include "support/RecordingHost.h"

namespace lumet::testing {
namespace {

using Op = FakeSerialLibrary::Op;

// Renders the icon at 32x32 so it can be compared pixel for pixel with StatusPicture, which scales
// the label's pixmap to the same size.
QImage Picture(const QIcon& icon) {
    return icon.pixmap(32, 32).toImage();
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override { window->Create(CLumetDlg::IDD, nullptr); }

    // The same button opens the port when it is closed and closes it when it is open; its caption
    // shows which.
    void PressOpenClose() { window->Item<QPushButton>(1003)->click(); }
    std::vector<std::string> Log() const {
        std::vector<std::string> lines;
        for (int i = 0; i < window->m_listLog.GetCount(); ++i) {
            lines.push_back(window->m_listLog.GetText(i));
        }
        return lines;
    }
    QImage StatusPicture() const {
        return window->Item<QLabel>(1019)->pixmap().toImage().scaled(32, 32);
    }
    std::string Caption() const { return window->GetDlgItemText(1003); }
    bool PortListEnabled() const { return window->GetDlgItem(1000)->isEnabled(); }

    FakeSerialLibrary serial;
    RecordingHost host;
    // Built in place after serial and host, so it is destroyed before them. reset() destroys it
    // earlier.
    std::optional<CLumetDlg> window{std::in_place, serial, host};
};

TEST_F(MainWindowTest, StartsClosedWithComOneChosen) {
    auto* ports = window->Item<QComboBox>(1000);
    // Twenty entries, Com0 to Com19, with Com1 chosen until the user picks another.
    ASSERT_EQ(ports->count(), 20);
    EXPECT_EQ(ports->itemText(0), "Com0");
    EXPECT_EQ(ports->itemText(19), "Com19");
    EXPECT_EQ(ports->currentIndex(), 1);
    EXPECT_EQ(Caption(), "打开串口");
    EXPECT_EQ(StatusPicture(), Picture(resources::PortClosedIcon()));
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(window->windowTitle(), "光源控制器上位机软件(2017-6-13)");
    EXPECT_EQ(window->m_pageSixChannel.m_pComm, &window->m_comm);
    // &*window is the address of the window inside the optional.
    EXPECT_EQ(window->m_pageSixChannel.m_hMainWnd, &*window);
    EXPECT_TRUE(serial.calls.empty());
}

TEST_F(MainWindowTest, OpenAndCloseThePort) {
    // List index equals port number, so choosing index 3 makes Open receive port 3.
    window->m_comboPort.SetCurSel(3);
    PressOpenClose();
    EXPECT_EQ(serial.calls.front(), (FakeSerialLibrary::Call{Op::Open, 3}));
    EXPECT_EQ(Log(), std::vector<std::string>{"-->通信端口打开成功"});
    EXPECT_EQ(StatusPicture(), Picture(resources::PortOpenIcon()));
    EXPECT_EQ(Caption(), "关闭串口");
    EXPECT_FALSE(PortListEnabled());

    PressOpenClose();
    EXPECT_EQ(serial.calls.back(), (FakeSerialLibrary::Call{Op::Close, 3}));
    // The newest line is first: the close line sits above the earlier open line.
    EXPECT_EQ(Log(), (std::vector<std::string>{"-->通信端口已关闭!", "-->通信端口打开成功"}));
    EXPECT_EQ(StatusPicture(), Picture(resources::PortClosedIcon()));
    EXPECT_EQ(Caption(), "打开串口");
    EXPECT_TRUE(PortListEnabled());
    EXPECT_EQ(window->m_comm.m_nPort, 0xFFFF);
    EXPECT_EQ(window->m_comm.m_bOpen, 0);
}

TEST_F(MainWindowTest, AFailedOpenIsReportedAndCanBeTriedAgain) {
    // A nonzero openResult makes the open fail. The warning box carries lastError as its detail
    // text.
    serial.openResult = 1;
    serial.lastError = "/dev/ttyUSB1: no such device";
    PressOpenClose();
    EXPECT_EQ(
        host.messages,
        (std::vector<OperatorMessage>{{"串口1打开失败!", MessageIcon::Warning, serial.lastError}}));
    EXPECT_EQ(Log(), std::vector<std::string>{"-->通信端口打开失败"});
    EXPECT_EQ(Caption(), "打开串口");
    EXPECT_TRUE(PortListEnabled());
    EXPECT_EQ(StatusPicture(), Picture(resources::PortClosedIcon()));

    // The failed open left the window closed, so a second press opens the port normally.
    serial.openResult = 0;
    PressOpenClose();
    EXPECT_EQ(Caption(), "关闭串口");
    EXPECT_EQ(Log().front(), "-->通信端口打开成功");
}

TEST_F(MainWindowTest, APulledAdapterClosesThePortAndSaysSo) {
    PressOpenClose();
    serial.calls.clear();
    // The open port is 1, the default selection, so a loss reported for port 7 changes nothing.
    serial.lossHandler(7);
    EXPECT_EQ(Caption(), "关闭串口") << "another port's loss is not this window's";

    serial.lossHandler(1);
    // The loss of port 1 brings exactly one Close for port 1 and nothing else.
    EXPECT_EQ(serial.calls, (std::vector<FakeSerialLibrary::Call>{{Op::Close, 1}}));
    EXPECT_EQ(Log().front(), "-->通信端口已断开");
    EXPECT_EQ(Caption(), "打开串口");
    EXPECT_EQ(StatusPicture(), Picture(resources::PortClosedIcon()));
    EXPECT_TRUE(PortListEnabled());
    EXPECT_EQ(window->m_comm.m_bOpen, 0);
    EXPECT_TRUE(host.messages.empty()) << "told in the log, not with a box";

    PressOpenClose();
    EXPECT_EQ(Caption(), "关闭串口") << "it opens again";
    window.reset();
    // After destruction the library no longer holds a loss handler for the window.
    EXPECT_FALSE(serial.lossHandler) << "a closed window is not told";
}

// The list then holds the IDs found before the line died, which the log says.
TEST_F(MainWindowTest, ADetectionCutShortByADeadLineIsLogged) {
    const auto bytes = [](const RequestFrame& frame) {
        return std::vector<std::uint8_t>(frame.Bytes().begin(), frame.Bytes().end());
    };
    sim::ControllerLine controllers = sim::ControllerLine::SixChannel({0, 2});
    // The responder answers each written frame. When the probe for ID 1 is written, writeResult
    // becomes -1. From then on every nonzero writeResult yields an empty reply, so ID 2 is never
    // reached.
    serial.responder = [&](std::span<const std::uint8_t> frame) {
        if (bytes(ProbeFrame(1)) == std::vector(frame.begin(), frame.end())) {
            serial.writeResult = -1;
        }
        return serial.writeResult ? std::vector<std::uint8_t>{} : controllers.Receive(frame);
    };
    PressOpenClose();
    CFourChDigCtl& page = window->m_pageSixChannel;
    page.Item<QPushButton>(1008)->click();
    EXPECT_EQ(Log().front(), "-->检测设备中断(通信失败)");
    EXPECT_EQ(page.m_comboDevice.GetCount(), 1);
    EXPECT_EQ(page.GetDlgItemText(1075), "1");
    // Only ID 0 was found before the line died. Its parameter read is still written, but no probe
    // follows the failed one.
    EXPECT_EQ(serial.Writes(), (std::vector{bytes(ProbeFrame(0)), bytes(ProbeFrame(1)),
                                            bytes(ParameterReadFrame(0))}))
        << "no probe after the line died";
    EXPECT_TRUE(host.messages.empty());
}

// Each entry says what stands behind its number; the list follows plug and unplug while the
// port is closed.
TEST_F(MainWindowTest, ThePortListShowsEachPortsDevice) {
    auto* ports = window->Item<QComboBox>(1000);
    const auto ftdi =
        SerialLibrary::PortDescription{true, true, "/dev/ttyUSB0", "FT232R USB UART (A10K3XQZ)"};
    const auto away = SerialLibrary::PortDescription{
        true, false, "/dev/serial/by-id/usb-1a86_USB_Serial-if00-port0", ""};
    // Descriptions are keyed by port number; portsChanged asks the window to relabel its list.
    serial.descriptions = {{1, ftdi}, {3, away}};
    serial.portsChanged();
    // A described port shows its description after two spaces, with the device path as tooltip.
    EXPECT_EQ(ports->itemText(1), "Com1  FT232R USB UART (A10K3XQZ)");
    EXPECT_EQ(ports->itemData(1, Qt::ToolTipRole).toString(), "/dev/ttyUSB0");
    // An entry whose second flag is false gets a suffix and grey text. Com2, which has no
    // description, keeps its bare name.
    EXPECT_EQ(ports->itemText(3), "Com3  (未连接)");
    EXPECT_EQ(ports->itemData(3, Qt::ForegroundRole).value<QColor>(), QColor(Qt::gray));
    EXPECT_EQ(ports->itemText(2), "Com2");
    EXPECT_EQ(ports->currentIndex(), 1) << "the selection stays";

    PressOpenClose();
    serial.descriptions.erase(1);
    serial.portsChanged();
    // With the port open, a change leaves the labels alone; the close below refreshes them, and
    // Com1 drops its description.
    EXPECT_EQ(ports->itemText(1), "Com1  FT232R USB UART (A10K3XQZ)") << "not while it is open";
    PressOpenClose();
    EXPECT_EQ(ports->itemText(1), "Com1");
}

TEST_F(MainWindowTest, ClosingTheWindowClosesAnOpenPortOnce) {
    PressOpenClose();
    serial.calls.clear();
    window.reset();
    // Destroying the window with the port open brings exactly one Close.
    EXPECT_EQ(serial.calls, (std::vector<FakeSerialLibrary::Call>{{Op::Close, 1}}));
}

TEST_F(MainWindowTest, ReadResultsBecomeLogLines) {
    const struct {
        std::uintptr_t wParam;
        std::intptr_t lParam;
        const char* line;
    } cases[] = {
        {1, 1, "-->读取EEPROM成功"},
        {1, 0, "-->读取数据超时"},
        {1, 7, "-->读取EEPROM成功"},
        {2, 1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.wParam << "," << c.lParam);
        const auto before = Log();
        // wParam 1 logs the success line for any nonzero lParam, 1 or 7, and the timeout line for
        // 0. wParam 2 logs nothing. Every case returns 0.
        EXPECT_EQ(window->SendMessage(WM_READ_EEPROM_RESULT, c.wParam, c.lParam), 0);
        const auto after = Log();
        if (c.line == nullptr) {
            EXPECT_EQ(after, before);
        } else {
            ASSERT_EQ(after.size(), before.size() + 1);
            EXPECT_EQ(after.front(), c.line);
        }
    }
}

// The file given with --trace: a disk that takes no more lines is named in the event log once,
// and so is a file that cannot be opened.
TEST_F(MainWindowTest, ATraceFileThatCannotBeWrittenIsLoggedOnce) {
    TrafficTrace line(serial);
    TraceFile full(line, "/dev/full");
    window->WatchTraceFile(full, "/dev/full");
    EXPECT_TRUE(Log().empty());
    const std::uint8_t bytes[] = {0xAB, 0xBA};
    // Writing to /dev/full fails, yet two failing writes give a single log line.
    line.Write(1, bytes, 2);
    line.Write(1, bytes, 2);
    EXPECT_EQ(Log(),
              std::vector<std::string>{"-->通信记录无法写入 /dev/full: No space left on device"});

    TraceFile missing(line, "/no-such-folder/line.log");
    window->WatchTraceFile(missing, "/no-such-folder/line.log");
    // A file that cannot be opened is logged as soon as it is watched, before any write.
    EXPECT_EQ(window->m_listLog.GetText(0),
              "-->通信记录无法写入 /no-such-folder/line.log: No such file or directory");

    TraceFile later(line, "/dev/full");
    window->WatchTraceFile(later, "/dev/full");
    window.reset();
    line.Write(1, bytes, 2);  // told after the window has gone: nobody to tell
    // The write after reset still fails and is kept in Failure, though there is no window left to
    // log it.
    EXPECT_EQ(later.Failure(), "No space left on device");
}

TEST_F(MainWindowTest, TheSixChannelPageIsTheOneTab) {
    auto* bar = window->findChild<QTabBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->count(), 1);
    EXPECT_EQ(bar->tabText(0), "6通道点光控制器");
    EXPECT_GE(bar->tabRect(0).width(), 150);
    EXPECT_EQ(bar->tabRect(0).height(), 30);
    EXPECT_FALSE(window->m_pageSixChannel.isHidden());
    const QRect tab = window->m_tabSheet.Widget()->rect();
    const QRect page = window->m_pageSixChannel.geometry();
    // The page starts 2 pixels below the bar's bottom edge and stops 2 pixels inside the tab
    // widget's right and bottom edges.
    EXPECT_EQ(page.top(), bar->tabRect(0).bottom() + 2);
    EXPECT_EQ(page.right(), tab.right() - 2);
    EXPECT_EQ(page.bottom(), tab.bottom() - 2);
}

TEST_F(MainWindowTest, TheAboutCommandOpensTheAboutBoxModally) {
    std::string title;
    // Runs inside the modal loop that the command starts; it records the title and closes the box.
    // If no box is modal, the title stays empty.
    QTimer::singleShot(0, [&] {
        if (QWidget* about = QApplication::activeModalWidget()) {
            title = about->windowTitle().toStdString();
            about->close();
        }
    });
    window->OnSysCommand(CLumetDlg::IDM_ABOUTBOX);
    EXPECT_EQ(title, "关于 Lumet");
    // The about box leaves the port state and its caption unchanged.
    EXPECT_EQ(Caption(), "打开串口");
}

}  // namespace
}  // namespace lumet::testing
