/*
 * Starts the program: installs the Chinese translation and builds a traffic trace over the serial
 * library, which can also go to a trace file and to Qt's debug log. It then builds the main window
 * on that trace and runs it modally.
 */
#include "shell/LumetApp.h"

#include <QLoggingCategory>
#include <optional>

#include "link/TraceFile.h"
#include "link/TrafficTrace.h"
#include "serial/QtSerialLibrary.h"
#include "shell/LumetDlg.h"
#include "shell/QtTranslation.h"
#include "ui/QtHost.h"

namespace lumet {

Q_LOGGING_CATEGORY(lcLine, "lumet.line", QtWarningMsg)

bool CLumetApp::InitInstance(const StartOptions& options) {
    InstallQtChineseTranslation();
    QtSerialLibrary serial;
    TrafficTrace line(serial);
    std::optional<TraceFile> traceFile;
    if (!options.traceFile.empty()) {
        traceFile.emplace(line, options.traceFile);
    }
    // QT_LOGGING_RULES="lumet.line.debug=true" turns it on, like any Qt logging category.
    if (lcLine().isDebugEnabled()) {
        line.Listen([](const std::string& text) { qCDebug(lcLine).noquote() << text.c_str(); });
    }
    ui::QtHost host;
    // Declared last, the dialog is destroyed first, before the host, the trace file and the trace
    // it refers to.
    CLumetDlg dialog(line, host);
    dialog.SetTrafficTrace(&line);
    dialog.Create(CLumetDlg::IDD, nullptr);
    if (traceFile) {
        dialog.WatchTraceFile(*traceFile, options.traceFile);
    }
    if (options.productStepPage) {
        dialog.ShowProductStepPage();
    }
    dialog.DoModal();
    return false;
}

}  // namespace lumet
