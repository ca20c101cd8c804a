#include "shell/LumetApp.h"

#include "serial/QtSerialLibrary.h"
#include "shell/LumetDlg.h"
#include "ui/QtHost.h"

namespace lumet {

bool CLumetApp::InitInstance() {
    QtSerialLibrary serial;
    ui::QtHost host;
    CLumetDlg dialog(serial, host);
    dialog.DoModal();
    return false;
}

}  // namespace lumet
