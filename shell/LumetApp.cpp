#include "shell/LumetApp.h"

#include "serial/QtSerialLibrary.h"
#include "shell/LumetDlg.h"
#include "shell/QtTranslation.h"
#include "ui/QtHost.h"

namespace lumet {

bool CLumetApp::InitInstance(const StartOptions& options) {
    InstallQtChineseTranslation();
    QtSerialLibrary serial;
    ui::QtHost host;
    CLumetDlg dialog(serial, host);
    dialog.Create(CLumetDlg::IDD, nullptr);
    if (options.productStepPage) {
        dialog.ShowProductStepPage();
    }
    dialog.DoModal();
    return false;
}

}  // namespace lumet
