// The main window's connection watch: it alternates between arming timer 0
// and reading what has arrived, logs which kind of controller announced
// itself, and gives up at the fifth tick of the program's life.
#include <algorithm>
#include <array>

#include "link/Protocol.h"
#include "link/Replies.h"
#include "link/Reply.h"
#include "resources/MainIds.h"
#include "resources/SixChannelIds.h"
#include "shell/LumetDlg.h"

namespace lumet {

namespace {

constexpr int kTimerId = 0;
constexpr std::chrono::milliseconds kTick{2000};
constexpr int kTimeoutTick = 5;

}  // namespace

ConnectionWatchState& ConnectionWatchState::Program() {
    static ConnectionWatchState state;
    return state;
}

void EnableSixChannelControls(CFourChDigCtl& page) {
    using namespace six_channel;
    const auto enable = [&page](int id) { page.EnableDlgItem(id, true); };
    std::ranges::for_each(kModeList, enable);
    std::for_each_n(kModeSend.begin(), 4, enable);
    enable(kReadStoredConfiguration);
    enable(kSaveToEeprom);
    for (const auto* ids :
         {&kOnDelayEdit, &kOffDelayEdit, &kOnDelaySend, &kOffDelaySend, &kEnableBox}) {
        std::ranges::for_each(*ids, enable);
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
        SetDlgItemText(main_window::kConnectionLabel, "连接设备");
        EnableSixChannelControls(m_pageSixChannel);
    } else if (announcement->kind == protocol::kKindFourChannelUv) {
        Log("-->连接成功(4通道频UV灯控制器)");
        SetDlgItemText(main_window::kConnectionLabel, "连接设备");
    }
}

}  // namespace lumet
