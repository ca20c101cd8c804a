// The per-channel commands of the six-channel page: each writes one frame
// for the current device ID and awaits no reply.
#include "link/Frames.h"
#include "pages/six_channel/FourChDigCtl.h"
#include "pages/six_channel/Texts.h"
#include "resources/SixChannelIds.h"
#include "ui/ScrollBar.h"

namespace lumet {

using namespace six_channel;

namespace {

constexpr int kMaxBrightness = 255;

std::uint16_t Word(std::int32_t value) {
    return static_cast<std::uint16_t>(value);
}

}  // namespace

void CFourChDigCtl::SendChannelCommand(ChannelCommand command, int channel) {
    if (m_pComm == nullptr) {
        return;
    }
    UpdateData(true);
    const std::optional<std::uint8_t> selected = SelectedDeviceId();
    if (!selected) {
        return;
    }
    const std::uint16_t device = *selected;
    const std::uint16_t index = Word(channel);
    switch (command) {
        case ChannelCommand::WorkMode:
            // With no mode chosen there is nothing meaningful to send.
            if (m_nMode[channel] < 0) {
                GetHost().ShowMessage({captions::kChooseMode, MessageIcon::Warning});
                return;
            }
            m_pComm->SendWorkMode(device, index, Word(m_nMode[channel]));
            return;
        case ChannelCommand::OnDelay:
            m_pComm->SendOnDelay(device, index, Word(m_nOnDelay[channel]));
            return;
        case ChannelCommand::OffDelay:
            m_pComm->SendOffDelay(device, index, Word(m_nOffDelay[channel]));
            return;
        case ChannelCommand::Enable:
            m_pComm->SendChannelEnable(device, index, Word(m_bEnable[channel]));
            return;
        case ChannelCommand::Fan:
            m_pComm->SendFan(device, Word(m_bFan));
            return;
    }
}

// Unlike the other commands, the logo lamp goes to whatever device ID is current.
void CFourChDigCtl::SendLogoLamp() {
    UpdateData(true);
    if (m_pComm == nullptr) {
        return;
    }
    m_pComm->Send(
        LogoLampFrame(static_cast<std::uint8_t>(m_nDeviceId), static_cast<std::uint8_t>(m_bLogo)));
}

// Every notification sends the bar's value, changed or not, even before a
// device is selected (then to device ID 5).
void CFourChDigCtl::OnHScroll(int code, int position, int barId) {
    UpdateData(true);
    const int channel = ChannelOf(kBrightnessBar, barId);
    if (channel < 0) {
        return;
    }
    m_nBright[channel] = ui::StepScrollValue(code, m_nBright[channel], kMaxBrightness, position);
    m_scrollBright[channel].SetScrollPos(m_nBright[channel]);
    if (m_pComm != nullptr) {
        m_pComm->SendBrightness(Word(m_nDeviceId), Word(channel), Word(m_nBright[channel]));
    }
    UpdateData(false);
}

}  // namespace lumet
