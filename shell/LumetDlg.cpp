/*
 * Runs the main window: a list of ports Com0 to Com19, one button that opens or closes the
 * selected port through m_comm, a log, and a tab sheet. The sheet has the six-channel page from
 * the start and the product/step page on request. The serial library reports lost ports and
 * changed device lists through handlers set in the constructor and OnInitDialog, and cleared in
 * the destructor. A right-click menu reaches the product/step page, settings export and import,
 * the traffic trace window and the about box.
 */
#include "shell/LumetDlg.h"

#include <QAbstractItemView>
#include <QColor>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTimer>

#include "resources/Icons.h"
#include "resources/MainIds.h"
#include "resources/Strings.h"
#include "shell/AboutDlg.h"
#include "ui/DataExchange.h"

namespace lumet {

using namespace main_window;

namespace {

constexpr int kPorts = 20;
constexpr int kDefaultPort = 1;
constexpr int kMinTabWidth = 150;

const char* const kOpenCaption = "打开串口";
const char* const kCloseCaption = "关闭串口";
const char* const kSixChannelTitle = "6通道点光控制器";
// After the number of a port whose device is not plugged in.
const char* const kAbsentDevice = "(未连接)";
// The tab of the four-channel product/step controller, and its entry on the window's menu.
const char* const kProductStepTitle = "产品/步进控制器";
const char* const kTraceEntry = "通信记录...";

}  // namespace

CLumetDlg::CLumetDlg(SerialLibrary& serial, ui::Host& host, ConnectionWatchState& watch)
    : ui::Dialog(IDD, host),
      portMessages_(host),
      m_hAppIcon(resources::AppIcon()),
      m_hIconOpen(resources::PortOpenIcon()),
      m_hIconClosed(resources::PortClosedIcon()),
      m_pageSixChannel(host),
      m_pageProductStep(host),
      m_comm(serial, portMessages_),
      serial_(serial),
      watch_(watch) {
    // Set here so that a port lost at any time closes it; the lambda holds this, so the destructor
    // clears the handler again.
    serial_.SetLossHandler([this](std::int32_t port) { OnPortLost(port); });
}

CLumetDlg::~CLumetDlg() {
    serial_.SetLossHandler({});
    serial_.SetPortsChangedHandler({});
}

void CLumetDlg::DoDataExchange(ui::DataExchange& dx) {
    dx.Control(kPortList, m_comboPort);
    dx.Control(kTabControl, m_tabSheet);
    dx.Control(kEventLog, m_listLog);
}

bool CLumetDlg::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    setWindowIcon(m_hAppIcon);
    ShowStatusIcon(m_hIconClosed);

    m_comboPort.ResetContent();
    // Index and port number agree: entry 3 reads Com3 and is the port 3 that OpenPort gets.
    for (int port = 0; port < kPorts; ++port) {
        m_comboPort.InsertString(port, "Com" + std::to_string(port));
    }
    m_comboPort.SetCurSel(kDefaultPort);
    // Looking at the system's serial devices waits until the window is up.
    QTimer::singleShot(0, this, [this] { ShowPortDevices(); });
    serial_.SetPortsChangedHandler([this] { OnPortsChanged(); });

    m_tabSheet.AppendPage(kSixChannelTitle, &m_pageSixChannel, CFourChDigCtl::IDD);
    m_tabSheet.Widget()->SetMinTabWidth(kMinTabWidth);
    m_tabSheet.CreatePages();
    // Only now that the page window exists do the pages get the port and this window.
    m_pageSixChannel.m_pComm = &m_comm;
    m_pageSixChannel.m_hMainWnd = this;
    m_pageProductStep.m_pComm = &m_comm;
    m_pageProductStep.m_hMainWnd = this;
    return true;
}

bool CLumetDlg::OnCommand(int id, ui::Notification notification) {
    if (id == kOpenButton && notification == ui::Notification::Clicked) {
        OnBnClickedOpenPort();
        return true;
    }
    return false;
}

void CLumetDlg::OnBnClickedOpenPort() {
    const int port = m_comboPort.GetCurSel();
    if (!m_comm.IsOpen()) {
        if (m_comm.OpenPort(port)) {
            // The list is locked while a port is open, so the selection cannot change under it;
            // ClosePort unlocks it.
            m_comboPort.EnableWindow(false);
            Log("-->通信端口打开成功");
            ShowStatusIcon(m_hIconOpen);
            SetDlgItemText(kOpenButton, kCloseCaption);
        } else {
            Log("-->通信端口打开失败");
        }
        return;
    }
    ClosePort("-->通信端口已关闭!");
}

void CLumetDlg::OnPortLost(std::int32_t port) {
    if (m_comm.IsOpen() && m_comm.m_nPort == port) {
        ClosePort("-->通信端口已断开");
    }
}

void CLumetDlg::OnPortsChanged() {
    // While a port is open the locked list keeps its entries as they were; ClosePort refreshes
    // them.
    if (!m_comm.IsOpen()) {
        ShowPortDevices();
    }
}

void CLumetDlg::ShowPortDevices() {
    auto* ports = m_comboPort.Widget();
    const int selected = ports->currentIndex();
    // Also bounded by the list's own count, in case it holds fewer than kPorts entries.
    for (int port = 0; port < kPorts && port < ports->count(); ++port) {
        const SerialLibrary::PortDescription device = serial_.Describe(port);
        QString text = QStringLiteral("Com%1").arg(port);
        if (device.present) {
            text += QStringLiteral("  ") + QString::fromStdString(device.description);
        } else if (device.remembered) {
            text += QStringLiteral("  ") + QString::fromUtf8(kAbsentDevice);
        }
        ports->setItemText(port, text);
        ports->setItemData(port, QString::fromStdString(device.device), Qt::ToolTipRole);
        ports->setItemData(
            port, device.remembered && !device.present ? QVariant(QColor(Qt::gray)) : QVariant(),
            Qt::ForegroundRole);
    }
    ports->setCurrentIndex(selected);
    // Back to the start of the edit field, so the port number stays visible when the text is
    // longer than the field.
    ports->lineEdit()->home(false);
    // The field is narrow; the open list is as wide as its entries.
    ports->view()->setMinimumWidth(ports->view()->sizeHintForColumn(0) +
                                   2 * ports->view()->frameWidth());
}

void CLumetDlg::ClosePort(const char* logLine) {
    m_comm.ClosePort();
    // Entries are refreshed before the list is enabled again, since OnPortsChanged skipped them
    // while the port was open.
    ShowPortDevices();
    m_comboPort.EnableWindow(true);
    Log(logLine);
    SetDlgItemText(kOpenButton, kOpenCaption);
    ShowStatusIcon(m_hIconClosed);
}

std::intptr_t CLumetDlg::OnMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
    if (message == WM_DETECTION_CUT_SHORT) {
        Log("-->检测设备中断(通信失败)");
        return 0;
    }
    return message == WM_READ_EEPROM_RESULT ? OnReadEepromResult(wParam, lParam) : 0;
}

std::intptr_t CLumetDlg::OnReadEepromResult(std::uintptr_t wParam, std::intptr_t lParam) {
    // Only a wParam of 1 is logged: then a nonzero lParam means the EEPROM was read, and zero
    // means the read timed out.
    if (wParam == 1) {
        Log(lParam != 0 ? "-->读取EEPROM成功" : "-->读取数据超时");
    }
    return 0;
}

void CLumetDlg::OnSysCommand(unsigned id) {
    if ((id & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg about(GetHost());
        about.DoModal();
    }
}

void CLumetDlg::ShowProductStepPage() {
    // The page is added once; a second call, from the menu or the start options, does nothing, and
    // the menu entry is disabled once the page exists.
    if (m_pageProductStep.IsCreated()) {
        return;
    }
    // The window grows before the page is added, so the page is created in an area that already
    // fits its template.
    GrowTabAreaTo(ui::TemplateSize(resources::FindDialogTemplate(CPsTwoChCtl::IDD)));
    if (m_tabSheet.AddPage(kProductStepTitle, &m_pageProductStep, CPsTwoChCtl::IDD)) {
        m_tabSheet.ActivatePage(m_tabSheet.m_nPageCount - 1);
    }
}

// The product/step page's template, in its larger font, is taller than the
// six-channel page: the window grows downwards so that all of it can be used.
void CLumetDlg::GrowTabAreaTo(QSize pageSize) {
    // Each dimension the area falls short of the template, floored at zero: a 400×300 page in a
    // 380×320 area gives 20×0.
    const QSize shortfall = (pageSize - m_tabSheet.PageArea().size()).expandedTo(QSize(0, 0));
    if (shortfall == QSize(0, 0)) {
        return;
    }
    ui::TabControl* tabs = m_tabSheet.Widget();
    tabs->resize(tabs->size() + shortfall);
    // A fixed size, so the window grows by exactly the tab control's shortfall and cannot be
    // resized by hand.
    setFixedSize(size() + shortfall);
}

void CLumetDlg::ShowTraceWindow() {
    // Without a traffic trace there is nothing to show, and the menu then offers no entry.
    if (trace_ == nullptr) {
        return;
    }
    if (!traceWindow_) {
        traceWindow_ = std::make_unique<TraceWindow>(*trace_, this);
    }
    traceWindow_->show();
    traceWindow_->raise();
}

void CLumetDlg::WatchTraceFile(TraceFile& file, const std::string& path) {
    // The QPointer goes null once the window is destroyed, so a failure reported after that is
    // dropped instead of being logged to a freed window.
    file.OnFailure([window = QPointer<CLumetDlg>(this), path](const std::string& reason) {
        if (window) {
            window->Log("-->通信记录无法写入 " + path + ": " + reason);
        }
    });
}

void CLumetDlg::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* productStep =
        menu.addAction(QString::fromUtf8(kProductStepTitle), [this] { ShowProductStepPage(); });
    productStep->setEnabled(!m_pageProductStep.IsCreated());
    menu.addAction(QString::fromUtf8(kExportEntry), [this] { ExportSettings(); });
    menu.addAction(QString::fromUtf8(kImportEntry), [this] { ImportSettings(); });
    if (trace_ != nullptr) {
        menu.addAction(QString::fromUtf8(kTraceEntry), [this] { ShowTraceWindow(); });
    }
    menu.addSeparator();
    menu.addAction(QString::fromUtf8(resources::kAboutMenuText),
                   [this] { OnSysCommand(IDM_ABOUTBOX); });
    menu.exec(event->globalPos());
}

void CLumetDlg::ShowStatusIcon(const QIcon& icon) {
    if (auto* status = Item<QLabel>(kStatusIcon)) {
        // At most 32×32 pixels, and smaller if the label is.
        status->setPixmap(icon.pixmap(status->size().boundedTo(QSize(32, 32))));
    }
}

}  // namespace lumet
