#pragma once

#include "shell/StartOptions.h"

namespace lumet {

// The application: runs the main window modally; the process ends when it closes.
class CLumetApp {
public:
    // Always false: there is nothing to run after the main window.
    bool InitInstance(const StartOptions& options = {});
};

}  // namespace lumet
