#pragma once

#include "ui/Host.h"

namespace lumet::ui {

// The host on the real desktop: QMessageBox, blocking sleeps under the busy
// cursor, and QTimers owned by their dialog.
class QtHost final : public Host {
public:
    void ShowMessage(const OperatorMessage& message) override;
    void Sleep(std::chrono::milliseconds duration) override;
    void SetTimer(Dialog& dialog, int id, std::chrono::milliseconds period) override;
    void KillTimer(Dialog& dialog, int id) override;
    std::optional<std::string> ChooseFile(Dialog& parent, FileChoice choice,
                                          const std::string& title,
                                          const std::string& suggestion) override;
};

}  // namespace lumet::ui
