/*
 * Runs the product/step page. Data exchange ties the bars, radio buttons, labels and check boxes
 * to the member arrays, and the handlers keep the step table and the controller in line with them.
 * Clicking a step radio reads the controls, then shows and sends the selected entry. Moving a bar
 * computes the new value, stores it in the selected entry and sends it. Every send goes through
 * m_pComm and is skipped while it is null.
 */
#include "pages/product_step/PsTwoChCtl.h"

#include "link/Frames.h"
#include "resources/ProductStepIds.h"
#include "ui/DataExchange.h"
#include "ui/ScrollBar.h"

namespace lumet {

using namespace product_step;

namespace {

constexpr std::uint8_t kDeviceId = protocol::kProductStepDeviceId;
// Upper ends of the time and brightness bars; OnHScroll passes the matching one as the value's
// maximum.
constexpr int kMaxTime = 999;
constexpr int kMaxBrightness = 100;
// True for 0 to count-1, so it rejects the -1 that ReadParameters stores for an unknown product.
bool IsIndex(std::int32_t value, int count) {
    return value >= 0 && value < count;
}

// The channel whose bar in `bars` is `id`, or -1.
int BarChannel(const std::array<int, 4>& bars, int id) {
    for (int c = 0; c < 4; ++c) {
        if (bars[c] == id) {
            return c;
        }
    }
    return -1;
}

}  // namespace

CPsTwoChCtl::CPsTwoChCtl(ui::Host& host) : ui::Dialog(IDD, host) {}

void CPsTwoChCtl::DoDataExchange(ui::DataExchange& dx) {
    for (int c = 0; c < kChannels; ++c) {
        // Bar order per channel: time at 2c and brightness at 2c+1, the indices OnHScroll and
        // SelectStep use.
        dx.Control(kTimeBar[c], m_scrollBars[2 * c]);
        dx.Control(kBrightnessBar[c], m_scrollBars[2 * c + 1]);
    }
    for (int c = 0; c < kChannels; ++c) {
        dx.Radio(kProductButtons[c][0], m_nProduct[c]);
    }
    for (int c = 0; c < kChannels; ++c) {
        dx.Radio(kFirstStep[c], m_nStep[c]);
    }
    for (int c = 0; c < kChannels; ++c) {
        dx.Text(kTimeLabel[c], m_nTime[c]);
    }
    for (int c = 0; c < kChannels; ++c) {
        dx.Text(kBrightnessLabel[c], m_nBright[c]);
    }
    dx.Check(kLogoBox, m_bLogo);
    dx.Check(kFanBox, m_bFan);
}

bool CPsTwoChCtl::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    // Every entry starts at zero until parameters are read.
    m_StepTable = {};
    for (int c = 0; c < kChannels; ++c) {
        m_scrollBars[2 * c].SetScrollRange(0, kMaxTime);
        m_scrollBars[2 * c + 1].SetScrollRange(0, kMaxBrightness);
    }
    for (ui::CScrollBar& bar : m_scrollBars) {
        bar.SetScrollPos(0);
    }
    UpdateData(false);
    // The logo lamp and the fan are not offered on this page.
    ShowDlgItem(kLogoBox, false);
    ShowDlgItem(kFanBox, false);
    return true;
}

bool CPsTwoChCtl::OnCommand(int id, ui::Notification notification) {
    // Only clicks are handled; other notifications are returned as unhandled.
    if (notification != ui::Notification::Clicked) {
        return false;
    }
    if (const int channel = RadioChannel(id); channel >= 0) {
        // Pulls the radio selection into m_nProduct and m_nStep before SelectStep reads them.
        UpdateData(true);
        SelectStep(channel);
        return true;
    }
    switch (id) {
        case kLogoBox:
            UpdateData(true);
            // UpdateData(true) comes first, so the frame carries the box's new state.
            SendFrame(LogoLampFrame(kDeviceId, static_cast<std::uint8_t>(m_bLogo)));
            return true;
        case kFanBox:
            UpdateData(true);
            SendFrame(FanFrame(kDeviceId, static_cast<std::uint8_t>(m_bFan)));
            return true;
        case kReadParameters:
            ReadParameters();
            return true;
        case kSaveParameters:
            SaveParameters();
            return true;
        default:
            return false;
    }
}

StepEntry* CPsTwoChCtl::SelectedEntry(int channel) {
    const std::int32_t product = m_nProduct[channel];
    const std::int32_t step = m_nStep[channel];
    // After ReadParameters saw an unknown product, the product is -1; the indices used below
    // always stay inside the table.
    if (!IsIndex(product, kProducts) || !IsIndex(step, kSteps)) {
        return nullptr;
    }
    return &m_StepTable[channel][product][step];
}

// Also run when the clicked button was already selected: the entry is sent again.
void CPsTwoChCtl::SelectStep(int channel) {
    const StepEntry* entry = SelectedEntry(channel);
    // A channel without a selected product (the controller reported one
    // outside A to F) waits until the operator picks one.
    if (entry == nullptr) {
        return;
    }
    const auto product = static_cast<std::uint16_t>(m_nProduct[channel]);
    const auto step = static_cast<std::uint16_t>(m_nStep[channel]);
    m_nBright[channel] = entry->brightness;
    m_nTime[channel] = entry->time;
    m_scrollBars[2 * channel].SetScrollPos(entry->time);
    m_scrollBars[2 * channel + 1].SetScrollPos(entry->brightness);
    if (m_pComm != nullptr) {
        const auto index = static_cast<std::uint16_t>(channel);
        // Brightness is sent before time.
        m_pComm->SendStepBrightness(index, product, step, entry->brightness);
        m_pComm->SendStepTime(index, product, step, entry->time);
    }
    UpdateData(false);
}

void CPsTwoChCtl::OnHScroll(int code, int position, int barId) {
    UpdateData(true);
    // A bar id not in kTimeBar is looked up among the brightness bars; an id in neither is
    // ignored.
    const bool isTime = BarChannel(kTimeBar, barId) >= 0;
    const int channel = isTime ? BarChannel(kTimeBar, barId) : BarChannel(kBrightnessBar, barId);
    if (channel < 0) {
        return;
    }
    std::int32_t& value = isTime ? m_nTime[channel] : m_nBright[channel];
    StepEntry* entry = SelectedEntry(channel);
    if (entry != nullptr) {
        // StepScrollValue takes the scroll code, the current value, the bar's maximum and the
        // thumb position, and the result is written into the step table.
        value = ui::StepScrollValue(code, value, isTime ? kMaxTime : kMaxBrightness, position);
        (isTime ? entry->time : entry->brightness) = static_cast<std::uint16_t>(value);
    }
    // This also runs without a selected entry, snapping the bar back to the unchanged value.
    m_scrollBars[2 * channel + (isTime ? 0 : 1)].SetScrollPos(value);
    if (entry != nullptr && m_pComm != nullptr) {
        const auto index = static_cast<std::uint16_t>(channel);
        const auto product = static_cast<std::uint16_t>(m_nProduct[channel]);
        const auto step = static_cast<std::uint16_t>(m_nStep[channel]);
        const auto word = static_cast<std::uint16_t>(value);
        if (isTime) {
            m_pComm->SendStepTime(index, product, step, word);
        } else {
            m_pComm->SendStepBrightness(index, product, step, word);
        }
    }
    UpdateData(false);
}

void CPsTwoChCtl::SendFrame(const RequestFrame& frame) {
    if (m_pComm != nullptr) {
        m_pComm->Send(frame);
    }
}

void CPsTwoChCtl::SaveParameters() {
    // Only asks the controller to store its parameters; the page's table is not sent here.
    SendFrame(SaveParametersFrame(kDeviceId));
}

}  // namespace lumet
