/*
 * Sets up the six-channel page and routes its controls to the handlers in the other page files.
 * The constructor binds the page to a read-progress record, either the program-wide one or one
 * passed in. DoDataExchange ties the member arrays to their controls. UpdateData(true) pulls the
 * controls into the members before a command is built, and UpdateData(false) pushes loaded values
 * back out. OnInitDialog fills the lists, sets the bar ranges and hides the controls the page does
 * not offer. OnCommand sends each click or device-list change to the method that writes the frame.
 */
#include "pages/six_channel/FourChDigCtl.h"

#include "link/Protocol.h"
#include "pages/six_channel/Texts.h"
#include "resources/SixChannelIds.h"
#include "ui/DataExchange.h"

namespace lumet {

using namespace six_channel;

namespace {

// 16.5 points at 96 dpi.
constexpr int kCountFontPixels = 22;

}  // namespace

// A function-local static, created on the first call, so every page built with the default
// argument shares this one toggle and tick count.
StoredConfigurationReadState& StoredConfigurationReadState::Program() {
    static StoredConfigurationReadState state;
    return state;
}

// readState_ is a reference, so a record passed in must outlive the page.
CFourChDigCtl::CFourChDigCtl(ui::Host& host, StoredConfigurationReadState& readState)
    : ui::Dialog(IDD, host), readState_(readState) {
    m_fontCount.setFamily(QStringLiteral("黑体"));
    m_fontCount.setPixelSize(kCountFontPixels);
}

// A detection only ever stores IDs below kDeviceIdCount, so any listed controller passes; the
// starting kNoDevice passes only if it is below that count.
std::optional<std::uint8_t> CFourChDigCtl::SelectedDeviceId() const {
    if (m_nDeviceId < 0 || m_nDeviceId >= protocol::kDeviceIdCount) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(m_nDeviceId);
}

void CFourChDigCtl::DoDataExchange(ui::DataExchange& dx) {
    for (int k = 0; k < kChannels; ++k) {
        dx.Control(kModeList[k], m_comboMode[k]);
    }
    for (int k = 0; k < kChannels; ++k) {
        dx.Text(kOnDelayEdit[k], m_nOnDelay[k]);
    }
    for (int k = 0; k < kChannels; ++k) {
        dx.Text(kOffDelayEdit[k], m_nOffDelay[k]);
    }
    dx.Control(kDeviceList, m_comboDevice);
    for (int k = 0; k < kChannels; ++k) {
        // These index bindings fill m_nMode on UpdateData(true), and SendChannelCommand refuses a
        // negative mode.
        dx.ComboIndex(kModeList[k], m_nMode[k]);
    }
    for (int k = 0; k < kChannels; ++k) {
        dx.Check(kEnableBox[k], m_bEnable[k]);
    }
    dx.Check(kIdSetEnable, m_bIdSetEnable);
    dx.Check(kLogoBox, m_bLogo);
    dx.Check(kFanBox, m_bFan);
    for (int k = 0; k < kChannels; ++k) {
        dx.Control(kBrightnessBar[k], m_scrollBright[k]);
    }
    for (int k = 0; k < kChannels; ++k) {
        dx.Text(kValueLabel[k], m_nBright[k]);
    }
    dx.Control(kTargetIdList, m_comboTargetId);
}

bool CFourChDigCtl::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    // Entry 0 is the constant mode and entry 1 the triggered mode, so a list index is the mode
    // value sent and the value a read selects.
    for (ui::CComboBox& list : m_comboMode) {
        list.ResetContent();
        list.InsertString(0, captions::kConstantMode);
        list.InsertString(1, captions::kTriggeredMode);
    }
    for (int k = 0; k < kChannels; ++k) {
        // The 0..255 range matches the kMaxBrightness limit that OnHScroll steps within.
        m_scrollBright[k].SetScrollRange(0, 255);
        m_scrollBright[k].SetScrollPos(m_nBright[k]);
    }
    m_comboTargetId.ResetContent();
    // AssignDeviceId sends the chosen list index as the new ID, so entry n must stay the entry for
    // ID n.
    for (int id = 0; id < 4; ++id) {
        m_comboTargetId.InsertString(id, captions::kDeviceEntryPrefix + std::to_string(id));
    }
    // Both stay disabled until the ID-set box is checked, which EnableIdAssignment re-reads.
    EnableDlgItem(kTargetIdList, false);
    EnableDlgItem(kAssignId, false);
    if (QWidget* count = GetDlgItem(kCountLabel)) {
        count->setFont(m_fontCount);
    }
    // Channel enables, the logo lamp and the fan are not offered on this page.
    for (const int box : kEnableBox) {
        ShowDlgItem(box, false);
    }
    ShowDlgItem(kLogoBox, false);
    ShowDlgItem(kFanBox, false);
    ShowDlgItem(kFunctionGroup, false);
    return true;
}

bool CFourChDigCtl::OnCommand(int id, ui::Notification notification) {
    // The device list is the only control whose selection change is handled; selection changes
    // from any other control are refused.
    if (notification == ui::Notification::SelectionChanged) {
        if (id != kDeviceList) {
            return false;
        }
        SelectDevice();
        return true;
    }
    // Channel buttons are tried before the page buttons; the two sets of numbers do not overlap.
    if (HandleChannelControl(id)) {
        return true;
    }
    switch (id) {
        case kLogoBox:
            SendLogoLamp();
            return true;
        case kFanBox:
            // The fan frame carries no channel, so the index passed here is ignored.
            SendChannelCommand(ChannelCommand::Fan, 0);
            return true;
        case kDetect:
            DetectDevices();
            return true;
        case kIdSetEnable:
            EnableIdAssignment();
            return true;
        case kAssignId:
            AssignDeviceId();
            return true;
        case kReadStoredConfiguration:
            StartStoredConfigurationRead();
            return true;
        case kSaveToEeprom:
            // The controller stores its settings itself; this button sends nothing.
            return true;
        default:
            return false;
    }
}

// Finds the first group whose array holds id. For example, 1036 is kOnDelaySend[1], so this sends
// OnDelay for channel 1. Returns false when no array has the number.
bool CFourChDigCtl::HandleChannelControl(int id) {
    const struct {
        // Refers to the namespace-scope constexpr arrays, which outlive the table.
        const std::array<int, 6>& ids;
        ChannelCommand command;
    } groups[] = {
        {kModeSend, ChannelCommand::WorkMode},
        {kOnDelaySend, ChannelCommand::OnDelay},
        {kOffDelaySend, ChannelCommand::OffDelay},
        {kEnableBox, ChannelCommand::Enable},
    };
    for (const auto& group : groups) {
        if (const int channel = ChannelOf(group.ids, id); channel >= 0) {
            SendChannelCommand(group.command, channel);
            return true;
        }
    }
    return false;
}

}  // namespace lumet
