#pragma once

#include <array>
#include <cstdint>

#include "link/MyComm.h"
#include "ui/Controls.h"
#include "ui/Dialog.h"

namespace lumet {

// One step of one product of one channel.
struct StepEntry {
    std::uint16_t brightness = 0;  // the brightness bars run 0..100
    std::uint16_t time = 0;        // the time bars run 0..999
};

// The page for the four-channel product/step controller (always device ID 0):
// per channel six products of six steps, each with a time and a brightness.
// The page keeps a copy of the whole step table; selecting a product and step
// shows and sends its entry, moving a bar changes and sends it.
class CPsTwoChCtl : public ui::Dialog {
public:
    static constexpr int IDD = 129;
    static constexpr int kChannels = 4;
    static constexpr int kProducts = 6;
    static constexpr int kSteps = 6;

    explicit CPsTwoChCtl(ui::Host& host);

    std::array<std::array<std::array<StepEntry, kSteps>, kProducts>, kChannels> m_StepTable{};
    CMyComm* m_pComm = nullptr;
    ui::Dialog* m_hMainWnd = nullptr;
    // Time and brightness bar of channel 0, then of channels 1, 2 and 3.
    std::array<ui::CScrollBar, 2 * kChannels> m_scrollBars{};
    std::array<std::int32_t, kChannels> m_nProduct{};
    std::array<std::int32_t, kChannels> m_nStep{};
    std::array<std::int32_t, kChannels> m_nTime{};
    std::array<std::int32_t, kChannels> m_nBright{};
    std::int32_t m_bLogo = 0;
    std::int32_t m_bFan = 0;

    // Shows and sends the entry of the product and step selected in channel c.
    void SelectStep(int channel);
    // Button 1007 "读取控制器参数".
    void ReadParameters();
    // Button 1008 "保存控制器参数".
    void SaveParameters();

protected:
    void DoDataExchange(ui::DataExchange& exchange) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, ui::Notification notification) override;
    void OnHScroll(int code, int position, int barId) override;

private:
    // The entry selected in channel c; null while its product or step is not one of the six.
    StepEntry* SelectedEntry(int channel);
    // Sends a frame the page builds itself; with the port closed the operator is told instead.
    void SendFrame(const RequestFrame& frame);
};

}  // namespace lumet
