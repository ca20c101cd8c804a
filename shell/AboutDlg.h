#pragma once

#include "ui/Dialog.h"

namespace lumet {

// The about box: the program's name and version.
class CAboutDlg : public ui::Dialog {
public:
    static constexpr int IDD = 100;
    explicit CAboutDlg(ui::Host& host) : ui::Dialog(IDD, host) {}
};

}  // namespace lumet
