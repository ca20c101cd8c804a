#pragma once

#include <QIcon>
#include <memory>
#include <optional>
#include <span>

#include "link/MyComm.h"
#include "link/SerialLibrary.h"
#include "link/TraceFile.h"
#include "pages/PortMessages.h"
#include "pages/product_step/PsTwoChCtl.h"
#include "pages/six_channel/FourChDigCtl.h"
#include "shell/TabSheet.h"
#include "shell/TraceWindow.h"
#include "ui/Controls.h"
#include "ui/Dialog.h"

namespace lumet {

// Progress of the connection watch. The program has one, kept for its whole
// life; a test may give a window its own.
struct ConnectionWatchState {
    int s_bReadPhase = 0;  // 1: the next tick reads the port; 0: it arms the timer
    int s_nTicks = 0;      // ticks handled since the program started; never reset
    static ConnectionWatchState& Program();
};

// Enables the six-channel page's mode lists, the mode sends of channels 1 to 4
// (not 5 and 6), the stored-configuration buttons, the delay fields and sends,
// and the channel-enable boxes (42 controls).
void EnableSixChannelControls(CFourChDigCtl& page);

// The main window: the port list and its open/close button, the status
// icon, the event log and the tab sheet with the six-channel page. It owns
// the port object and is the only one that opens and closes it.
class CLumetDlg : public ui::Dialog {
    // Before the port object, which reports its refusals through it.
    PortMessages portMessages_;

public:
    static constexpr int IDD = 102;
    // The about command, as the system menu numbers it.
    static constexpr unsigned IDM_ABOUTBOX = 0x0010;

    CLumetDlg(SerialLibrary& serial, ui::Host& host,
              ConnectionWatchState& watch = ConnectionWatchState::Program());
    ~CLumetDlg() override;

    // Members are destroyed in reverse order: the port object first, which closes an open port.
    QIcon m_hAppIcon;
    QIcon m_hIconOpen;
    QIcon m_hIconClosed;
    ui::CComboBox m_comboPort;
    CFourChDigCtl m_pageSixChannel;
    // Owned and wired like the six-channel page, but not hosted as a tab.
    CPsTwoChCtl m_pageProductStep;
    CTabSheet m_tabSheet;
    ui::CListBox m_listLog;
    CMyComm m_comm;

    // Button 1003: opens the chosen port or closes the open one.
    void OnBnClickedOpenPort();
    // Adds the product/step page as the next tab and shows it; once only.
    void ShowProductStepPage();
    // The line's trace, which the window's menu then offers to show.
    void SetTrafficTrace(TrafficTrace* trace) { trace_ = trace; }
    void ShowTraceWindow();
    // The file given with --trace: the event log says once when it cannot be written, for as
    // long as the window lives (which must be created).
    void WatchTraceFile(TraceFile& file, const std::string& path);
    void OnSysCommand(unsigned id);
    // The selected controller's settings to a file the operator names, and back.
    void ExportSettings();
    void ImportSettings();
    static constexpr const char* kExportEntry = "导出设置";
    static constexpr const char* kImportEntry = "导入设置";
    // A device was plugged in or pulled out.
    void OnPortsChanged();
    // The open port's device went away (its adapter was pulled out): the
    // port is closed as by the button, and the log says it was lost.
    void OnPortLost(std::int32_t port);
    std::intptr_t OnReadEepromResult(std::uintptr_t wParam, std::intptr_t lParam);

protected:
    void DoDataExchange(ui::DataExchange& exchange) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, ui::Notification notification) override;
    std::intptr_t OnMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override;
    // The connection watch: listens for a controller's announcement on timer 0.
    void OnTimer(int id) override;
    // Linux desktops give a program no place in the window menu; the about
    // command is offered on the window's context menu instead.
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void ShowStatusIcon(const QIcon& icon);
    void ClosePort(const char* logLine);
    // Each port-list entry says what stands behind its number; kept while the port is open.
    void ShowPortDevices();
    void GrowTabAreaTo(QSize pageSize);
    void Log(const std::string& line) { m_listLog.InsertString(0, line); }
    void ActOnAnnouncement(std::span<const std::uint8_t> payload);
    // The device ID that export and import address: the product/step
    // controller's when its page is in front, else the six-channel page's.
    // Nothing (and the operator told why) while the port is closed or no
    // controller is selected.
    std::optional<std::uint8_t> SelectedController();

    SerialLibrary& serial_;
    TrafficTrace* trace_ = nullptr;
    std::unique_ptr<TraceWindow> traceWindow_;
    ConnectionWatchState& watch_;
};

}  // namespace lumet
