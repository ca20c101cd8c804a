#pragma once

#include <QIcon>

#include "link/MyComm.h"
#include "link/SerialLibrary.h"
#include "pages/six_channel/FourChDigCtl.h"
#include "shell/TabSheet.h"
#include "ui/Controls.h"
#include "ui/Dialog.h"

namespace lumet {

// The main window: the port list and its open/close button, the status
// icon, the event log and the tab sheet with the six-channel page. It owns
// the port object and is the only one that opens and closes it.
class CLumetDlg : public ui::Dialog {
public:
    static constexpr int IDD = 102;
    // The about command, as the system menu numbers it.
    static constexpr unsigned IDM_ABOUTBOX = 0x0010;

    CLumetDlg(SerialLibrary& serial, ui::Host& host);

    // Members are destroyed in reverse order: the port object first, which closes an open port.
    QIcon m_hAppIcon;
    QIcon m_hIconOpen;
    QIcon m_hIconClosed;
    ui::CComboBox m_comboPort;
    CFourChDigCtl m_pageSixChannel;
    CTabSheet m_tabSheet;
    ui::CListBox m_listLog;
    CMyComm m_comm;

    // Button 1003: opens the chosen port or closes the open one, by its caption.
    void OnBnClickedOpenPort();
    void OnSysCommand(unsigned id);
    std::intptr_t OnReadEepromResult(std::uintptr_t wParam, std::intptr_t lParam);

protected:
    void DoDataExchange(ui::DataExchange& exchange) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, ui::Notification notification) override;
    std::intptr_t OnMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override;
    // Linux desktops give a program no place in the window menu; the about
    // command is offered on the window's context menu instead.
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void ShowStatusIcon(const QIcon& icon);
    void Log(const std::string& line) { m_listLog.InsertString(0, line); }
};

}  // namespace lumet
