// The main window's connection watch: it alternates between arming timer 0
// and reading what has arrived, logs which kind of controller announced
// itself, and gives up at the fifth tick of the program's life.
#include <array>

#include "link/Protocol.h"
#include "link/Replies.h"
#include "link/Reply.h"
#include "shell/LumetDlg.h"

namespace lumet {

namespace {

constexpr int kTimerId = 0;
constexpr std::chrono::milliseconds kTick{2000};
constexpr int kTimeoutTick = 5;
// Not in the window's template: setting its text changes nothing to be seen.
constexpr int kConnectionLabel = 1002;

constexpr std::array<int, 42> kSixChannelControls{
    1000, 1001, 1002, 1003, 1004, 1005,  // work-mode lists
    1007, 1010, 1013, 1016,              // mode sends, channels 1-4
    1020, 1021,                          // stored configuration
    1030, 1032, 1035, 1037, 1040, 1042, 1045, 1047, 1052, 1054, 1057, 1059,  // delay fields
    1031, 1033, 1036, 1038, 1041, 1043, 1046, 1048, 1053, 1055, 1058, 1060,  // delay sends
    1024, 1025, 1026, 1027, 1028, 1029,                                      // channel enables
};

}  // namespace

ConnectionWatchState& ConnectionWatchState::Program() {
    static ConnectionWatchState state;
    return state;
}

void EnableSixChannelControls(CFourChDigCtl& page) {
    for (const int id : kSixChannelControls) {
        page.EnableDlgItem(id, true);
    }
}

void CLumetDlg::OnTimer(int /*id*/) {
    KillTimer(kTimerId);
    if (watch_.s_bReadPhase == 1) {
        watch_.s_bReadPhase = 0;
        // Filled first, so that bytes that never arrived cannot be taken for an announcement.
        std::array<std::uint8_t, 100> buffer{};
        buffer.fill('0');
        if (const auto payload = m_comm.ReadReplyPayload(buffer)) {
            ActOnAnnouncement(*payload);
        } else {
            SetTimer(kTimerId, kTick);
            Log("-->正在建立连接...");
        }
    } else {
        watch_.s_bReadPhase = 1;
        SetTimer(kTimerId, kTick);
        Log("-->正在建立连接...");
    }
    if (++watch_.s_nTicks == kTimeoutTick) {
        KillTimer(kTimerId);
        Log("-->建立连接超时");
    }
}

// Any reply ends the watch; only an announcement of a known kind is logged.
void CLumetDlg::ActOnAnnouncement(std::span<const std::uint8_t> payload) {
    const std::optional<Announcement> announcement = Announcement::Parse(payload);
    if (!announcement) {
        return;
    }
    if (announcement->kind == protocol::kKindSixChannel) {
        Log("-->连接成功(6通道点光源控制器)");
        SetDlgItemText(kConnectionLabel, "连接设备");
        EnableSixChannelControls(m_pageSixChannel);
    } else if (announcement->kind == protocol::kKindFourChannelUv) {
        Log("-->连接成功(4通道频UV灯控制器)");
        SetDlgItemText(kConnectionLabel, "连接设备");
    }
}

}  // namespace lumet
