/*
 * Drives CLumetDlg's connection watch through timer 0. A RecordingHost records timer calls and
 * fires running timers on demand, and a FakeSerialLibrary's received bytes stand in for whatever
 * the controller answers. Each test creates the window, delivers the first tick by hand, queues a
 * reply, then lets the host fire the later ticks. The watch's counters live in a
 * ConnectionWatchState that is handed to the window, so the tests read s_nTicks and s_bReadPhase
 * straight from it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "shell/LumetDlg.h"
#include "sim/ControllerLine.h"
#include "support/FakeSerialLibrary.h"
#include "support/RecordingHost.h"

namespace lumet::testing {
namespace {

// Used both to dispatch the hand tick and to ask the host whether the timer is running or to fire
// it.
constexpr int kTimer = 0;
// Every watch tick shown here adds this line, including the tick that times out.
const char* const kTrying = "-->正在建立连接...";

// The 42 controls the watch enables; the twelve delay sends start disabled.
constexpr int kDelaySends[] = {1031, 1033, 1036, 1038, 1041, 1043,
                               1046, 1048, 1053, 1055, 1058, 1060};

// Gives each test one created window with its own fake serial library, recording host and watch
// state.
class ConnectionWatchTest : public ::testing::Test {
protected:
    void SetUp() override { window.Create(CLumetDlg::IDD, nullptr); }

    // Nothing in the program starts timer 0, so the first tick is delivered by hand.
    void Tick() { window.DispatchTimer(kTimer); }
    // Copies the list box in index order. Index 0 holds the newest line, as the timeout test shows
    // with its timeout line ahead of the five kTrying lines.
    std::vector<std::string> Log() const {
        std::vector<std::string> lines;
        for (int i = 0; i < window.m_listLog.GetCount(); ++i) {
            lines.push_back(window.m_listLog.GetText(i));
        }
        return lines;
    }
    // Reports false as soon as any of the twelve delay sends is disabled, so true means all of
    // them are enabled.
    bool DelaySendsEnabled() {
        for (const int id : kDelaySends) {
            if (!window.m_pageSixChannel.GetDlgItem(id)->isEnabled()) {
                return false;
            }
        }
        return true;
    }

    // These are declared before the window, so they are built first and destroyed after it.
    FakeSerialLibrary serial;
    RecordingHost host;
    ConnectionWatchState watch;
    CLumetDlg window{serial, host, watch};
};

TEST_F(ConnectionWatchTest, TheFirstTickArmsTheTimer) {
    Tick();
    EXPECT_EQ(Log(), std::vector<std::string>{kTrying});
    EXPECT_TRUE(host.IsRunning(window, kTimer));
    // The last timer call names this window, timer 0 and a two-second interval.
    EXPECT_EQ(host.timerCalls.back(),
              (RecordingHost::TimerCall{true, &window, 0, std::chrono::seconds(2)}));
    EXPECT_EQ(watch.s_bReadPhase, 1);
    EXPECT_EQ(watch.s_nTicks, 1);
    EXPECT_TRUE(serial.calls.empty()) << "the arming tick reads nothing";
}

// Every reply kind ends the watch. Only announcement 1 logs a success line and enables the delay
// sends, and announcement 2 logs its own success line. Another kind, a parameter block and a
// header without payload leave only the kTrying line.
TEST_F(ConnectionWatchTest, AnAnnouncementEndsTheWatchByItsKind) {
    const struct {
        const char* name;
        sim::Bytes reply;
        std::vector<std::string> lines;
        bool enables;
    } cases[] = {
        {"six-channel",
         sim::ControllerLine::Announcement(1),
         {"-->连接成功(6通道点光源控制器)", kTrying},
         true},
        {"four-channel UV",
         sim::ControllerLine::Announcement(2),
         {"-->连接成功(4通道频UV灯控制器)", kTrying},
         false},
        {"another kind", sim::ControllerLine::Announcement(3), {kTrying}, false},
        {"a parameter block", sim::EncodeReply(sim::Bytes{'Q', 1}), {kTrying}, false},
        {"a reply whose payload never came", {0xCD, 0xDC, 0x02}, {kTrying}, false},
    };
    // Each case builds its own serial library, host, watch and window, so an ended watch or log
    // line from one case cannot leak into the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSerialLibrary caseSerial;
        RecordingHost caseHost;
        ConnectionWatchState caseWatch;
        CLumetDlg caseWindow(caseSerial, caseHost, caseWatch);
        caseWindow.Create(CLumetDlg::IDD, nullptr);
        caseWindow.DispatchTimer(kTimer);
        // The reply is queued after the arming tick, which reads nothing, so the fired second tick
        // is the one that reads it.
        caseSerial.received = {c.reply};
        // Fire reports whether the timer was running, so it fails here if the arming tick did not
        // start it.
        ASSERT_TRUE(caseHost.Fire(caseWindow, kTimer));
        std::vector<std::string> lines;
        for (int i = 0; i < caseWindow.m_listLog.GetCount(); ++i) {
            lines.push_back(caseWindow.m_listLog.GetText(i));
        }
        EXPECT_EQ(lines, c.lines);
        EXPECT_FALSE(caseHost.IsRunning(caseWindow, kTimer)) << "the watch has ended";
        // 1031 and 1060 are the first and last of the twelve delay sends.
        EXPECT_EQ(caseWindow.m_pageSixChannel.GetDlgItem(1031)->isEnabled(), c.enables);
        EXPECT_EQ(caseWindow.m_pageSixChannel.GetDlgItem(1060)->isEnabled(), c.enables);
    }
}

TEST_F(ConnectionWatchTest, TheSixChannelAnnouncementEnablesTheDelayCommands) {
    EXPECT_FALSE(DelaySendsEnabled());
    Tick();
    serial.received = {sim::ControllerLine::Announcement(1)};
    host.Fire(window, kTimer);
    EXPECT_TRUE(DelaySendsEnabled());
    // 1024 is one of the channel-enable boxes that EnableSixChannelControls enables; enabling
    // leaves it hidden.
    EXPECT_TRUE(window.m_pageSixChannel.GetDlgItem(1024)->isHidden())
        << "the channel-enable boxes stay hidden";
}

TEST_F(ConnectionWatchTest, TimesOutOnceAtTheFifthTickOfTheProgramsLife) {
    Tick();
    // Fire returns false once the watch has stopped the timer. The hand tick plus the fired ones
    // then come to five.
    while (host.Fire(window, kTimer)) {
    }
    EXPECT_EQ(watch.s_nTicks, 5);
    const std::vector<std::string> expected{"-->建立连接超时", kTrying, kTrying,
                                            kTrying,           kTrying, kTrying};
    EXPECT_EQ(Log(), expected);
    EXPECT_FALSE(host.IsRunning(window, kTimer));

    // A later watch never times out again.
    for (int tick = 6; tick <= 12; ++tick) {
        Tick();
    }
    const auto lines = Log();
    // The earlier kTrying lines may grow, but the timeout line must still appear once.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "-->建立连接超时"), 1);
}

TEST_F(ConnectionWatchTest, TheWindowOwnsTheProductStepPageWithoutATab) {
    EXPECT_EQ(window.m_pageProductStep.m_pComm, &window.m_comm);
    EXPECT_EQ(window.m_pageProductStep.m_hMainWnd, &window);
    EXPECT_FALSE(window.m_pageProductStep.IsCreated());
    // The product-step page is wired to the window's comm and the window itself, yet it is neither
    // created nor given a tab.
    EXPECT_EQ(window.m_tabSheet.m_nPageCount, 1);
}

TEST_F(ConnectionWatchTest, EnablesExactlyTheSixChannelControlsItLists) {
    CFourChDigCtl& page = window.m_pageSixChannel;
    std::vector<int> controls;
    // Every control found in 1000 to 1099 is disabled first, so afterwards the set holds only what
    // the call turned on. IDs without a control are skipped by the null check.
    for (int id = 1000; id < 1100; ++id) {
        if (QWidget* control = page.GetDlgItem(id)) {
            control->setEnabled(false);
            controls.push_back(id);
        }
    }
    EnableSixChannelControls(page);
    std::set<int> enabled;
    for (const int id : controls) {
        if (page.GetDlgItem(id)->isEnabled()) {
            enabled.insert(id);
        }
    }
    // 42 IDs in all: 6 + 4 + 2 + 12 + 12 + 6.
    EXPECT_EQ(enabled, (std::set<int>{
                           1000, 1001, 1002, 1003, 1004, 1005,  // work-mode lists
                           1007, 1010, 1013, 1016,              // mode sends, channels 1-4
                           1020, 1021,                          // stored configuration
                           1030, 1032, 1035, 1037, 1040, 1042,  // delay fields
                           1045, 1047, 1052, 1054, 1057, 1059,  //
                           1031, 1033, 1036, 1038, 1041, 1043,  // delay sends
                           1046, 1048, 1053, 1055, 1058, 1060,  //
                           1024, 1025, 1026, 1027, 1028, 1029,  // channel enables
                       }));
}

}  // namespace
}  // namespace lumet::testing
