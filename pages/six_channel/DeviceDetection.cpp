// Finding the controllers on the line, selecting one, and giving one a new device ID.
#include <array>

#include "link/Frames.h"
#include "link/Replies.h"
#include "link/Reply.h"
#include "link/Waits.h"
#include "pages/six_channel/FourChDigCtl.h"
#include "pages/six_channel/Texts.h"
#include "resources/SixChannelIds.h"

namespace lumet {

using namespace six_channel;

namespace {

constexpr int kDeviceIds = protocol::kDeviceIdCount;

std::string DeviceEntry(int deviceId) {
    return captions::kDeviceEntryPrefix + std::to_string(deviceId);
}

std::int32_t Signed(std::uint8_t byte) {
    return static_cast<std::int8_t>(byte);
}

}  // namespace

void CFourChDigCtl::DetectDevices() {
    if (m_pComm == nullptr) {
        return;
    }
    m_comboDevice.ResetContent();
    int found = 0;
    // One buffer for every ID and attempt; the '0's written before each read keep
    // an earlier ID's acknowledgement from counting for a silent one.
    std::array<std::uint8_t, waits::kProbe.capacity> buffer{};
    bool lineDied = false;
    for (int deviceId = 0; deviceId < kDeviceIds && !lineDied; ++deviceId) {
        // What came before the probe (a reply sent unasked, one that came late)
        // cannot answer it, and would crowd its answer out of the buffer.
        m_pComm->DiscardInput();
        // With the port closed the operator is told, and the attempts run all
        // the same; an open port that does not take the probe has lost its line.
        if (!m_pComm->Send(ProbeFrame(static_cast<std::uint8_t>(deviceId))) && m_pComm->IsOpen()) {
            lineDied = true;
            break;
        }
        for (int attempt = 0; attempt < waits::kProbe.attempts; ++attempt) {
            GetHost().Sleep(waits::kProbe.interval);
            std::fill_n(buffer.begin(), 3, '0');
            m_pComm->ReadReply(buffer);
            if (IsAcknowledgement(buffer)) {
                m_comboDevice.InsertString(found, DeviceEntry(deviceId));
                ++found;
                break;
            }
        }
    }
    SetDlgItemText(kCountLabel, std::to_string(found));
    if (lineDied && m_hMainWnd != nullptr) {
        m_hMainWnd->SendMessage(WM_DETECTION_CUT_SHORT, 0, 0);
    }
    if (found > 0) {
        m_comboDevice.SetCurSel(0);
        SelectDevice();
    }
}

void CFourChDigCtl::SelectDevice() {
    const std::string entry = m_comboDevice.GetLBText(m_comboDevice.GetCurSel());
    for (int deviceId = 0; deviceId < kDeviceIds; ++deviceId) {
        if (entry == DeviceEntry(deviceId)) {
            m_nDeviceId = deviceId;
            ReadParameters(deviceId);
            return;
        }
    }
    GetHost().ShowMessage({captions::kDeviceIdOutOfRange, MessageIcon::None});
}

void CFourChDigCtl::ReadParameters(int deviceId) {
    if (m_pComm == nullptr) {
        return;
    }
    std::array<std::uint8_t, waits::kSixChannelRead.capacity> buffer{};
    buffer.fill('0');
    m_pComm->Send(ParameterReadFrame(static_cast<std::uint8_t>(deviceId)));
    GetHost().Sleep(waits::kSixChannelRead.interval);
    // A block cut short changes nothing: its missing bytes would show values the
    // controller does not have. A block without its envelope counts.
    const auto payload = m_pComm->ReadReplyPayload(buffer, CMyComm::BareBytes::AsPayload);
    const std::optional<SixChannelBlock> block =
        payload ? SixChannelBlock::Parse(*payload) : std::nullopt;
    if (!block) {
        return;
    }
    m_bLogo = Signed(block->logo);
    m_bFan = Signed(block->fan);
    for (int k = 0; k < kChannels; ++k) {
        const SixChannelBlock::Channel& channel = block->channels[static_cast<std::size_t>(k)];
        m_nBright[k] = channel.brightness;
        m_bEnable[k] = Signed(channel.enable);
        // Delays are taken as 0..255, so the edit shows what goes back out.
        m_nOffDelay[k] = channel.offDelay;
        m_nOnDelay[k] = channel.onDelay;
        m_nMode[k] = Signed(channel.mode);
    }
    for (int k = 0; k < kChannels; ++k) {
        m_comboMode[k].SetCurSel(m_nMode[k]);
        m_scrollBright[k].SetScrollPos(m_nBright[k]);
    }
    UpdateData(false);
}

void CFourChDigCtl::EnableIdAssignment() {
    UpdateData(true);
    EnableDlgItem(kTargetIdList, m_bIdSetEnable != 0);
    EnableDlgItem(kAssignId, m_bIdSetEnable != 0);
}

void CFourChDigCtl::AssignDeviceId() {
    if (m_pComm == nullptr) {
        return;
    }
    const int target = m_comboTargetId.GetCurSel();
    // Without a chosen entry the frame would carry ID FF, an address this page can never reach.
    if (target < 0) {
        GetHost().ShowMessage({captions::kChooseNewId, MessageIcon::Warning});
        return;
    }
    m_pComm->Send(IdAssignmentFrame(static_cast<std::uint8_t>(target)));
    std::array<std::uint8_t, waits::kIdAssignment.capacity> buffer{};
    for (int attempt = 0; attempt < waits::kIdAssignment.attempts; ++attempt) {
        GetHost().Sleep(waits::kIdAssignment.interval);
        m_pComm->ReadReply(buffer);
        if (IsAcknowledgement(buffer)) {
            GetHost().ShowMessage({captions::kAssignSucceeded, MessageIcon::None});
            DetectDevices();
            return;
        }
    }
    GetHost().ShowMessage({captions::kAssignFailed, MessageIcon::None});
}

}  // namespace lumet
