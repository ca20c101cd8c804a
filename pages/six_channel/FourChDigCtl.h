#pragma once

#include <QFont>
#include <array>
#include <cstdint>
#include <optional>

#include "link/MyComm.h"
#include "ui/Controls.h"
#include "ui/Dialog.h"

namespace lumet {

// The six-channel page reports the end of a stored-configuration read to the
// main window: wParam 1, lParam 1 for success and 0 for a time-out.
inline constexpr unsigned WM_READ_EEPROM_RESULT = 0x0400 + 104;
// It tells the main window that a detection ended early because the line
// stopped taking frames: the device list holds only the IDs found before.
inline constexpr unsigned WM_DETECTION_CUT_SHORT = 0x0400 + 105;

// Progress of the stored-configuration read. The program has one of these,
// shared by every run of the read; a test may give a page its own.
struct StoredConfigurationReadState {
    int toggle = 0;  // 1: the next tick reads; 0: it only arms the timer again
    int ticks = 0;   // ticks of the current read that did not end it with success
    static StoredConfigurationReadState& Program();
};

// The page for one six-channel point-light controller at a time: detection
// and selection of the controllers on the line, each channel's work mode,
// delays and brightness, the ID assignment and the stored-configuration read.
class CFourChDigCtl : public ui::Dialog {
public:
    static constexpr int IDD = 130;
    static constexpr int kChannels = 6;
    // The device ID of a page on which no controller has been selected yet.
    static constexpr std::int32_t kNoDevice = 5;

    explicit CFourChDigCtl(ui::Host& host, StoredConfigurationReadState& readState =
                                               StoredConfigurationReadState::Program());

    std::array<std::int16_t, kChannels> m_nOnDelay{};
    std::array<std::int16_t, kChannels> m_nOffDelay{};
    std::array<ui::CComboBox, kChannels> m_comboMode{};
    ui::CComboBox m_comboDevice;
    std::int32_t m_nDeviceId = kNoDevice;
    std::array<std::int32_t, kChannels> m_nMode{};
    std::array<std::int32_t, kChannels> m_bEnable{};
    CMyComm* m_pComm = nullptr;
    ui::Dialog* m_hMainWnd = nullptr;
    QFont m_fontCount;
    std::int32_t m_bIdSetEnable = 0;
    std::int32_t m_bLogo = 0;
    std::int32_t m_bFan = 0;
    std::array<ui::CScrollBar, kChannels> m_scrollBright{};
    std::array<std::int32_t, kChannels> m_nBright{};
    ui::CComboBox m_comboTargetId;

    // The controller chosen in the device list; nothing while none is.
    std::optional<std::uint8_t> SelectedDeviceId() const;

    // Button 1008 "检测设备": probes device IDs 0 to 3 and lists those that answer.
    void DetectDevices();
    // Device list 1062: makes the listed controller current and loads its parameters.
    void SelectDevice();
    void ReadParameters(int deviceId);
    // Box 1066 "设置使能".
    void EnableIdAssignment();
    // Button 1023 "设置": gives the controller the ID chosen in list 1074.
    void AssignDeviceId();
    // Button 1020 "读取EEPROM配置": listens for the stored configuration on timer 1.
    void StartStoredConfigurationRead();

protected:
    void DoDataExchange(ui::DataExchange& exchange) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, ui::Notification notification) override;
    void OnHScroll(int code, int position, int barId) override;
    void OnTimer(int id) override;

private:
    enum class ChannelCommand { WorkMode, OnDelay, OffDelay, Enable, Fan };
    void SendChannelCommand(ChannelCommand command, int channel);
    void SendLogoLamp();
    bool HandleChannelControl(int id);

    StoredConfigurationReadState& readState_;
};

}  // namespace lumet
