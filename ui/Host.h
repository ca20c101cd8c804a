#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "ui/Notifier.h"

namespace lumet::ui {

class Dialog;

// What the pages ask of the desktop besides their own controls: modal
// messages, fixed waits on the user-interface thread, and window timers.
// One replaceable object, so that tests record instead of blocking.
class Host : public Notifier {
public:
    // Blocks the calling (user-interface) thread.
    virtual void Sleep(std::chrono::milliseconds duration) = 0;
    // Starts timer `id` of the dialog; setting a running timer again restarts its period.
    virtual void SetTimer(Dialog& dialog, int id, std::chrono::milliseconds period) = 0;
    virtual void KillTimer(Dialog& dialog, int id) = 0;

    // The desktop's file dialog over `parent`, modal; nothing when the operator cancels.
    enum class FileChoice { Save, Open };
    virtual std::optional<std::string> ChooseFile(Dialog& parent, FileChoice choice,
                                                  const std::string& title,
                                                  const std::string& suggestion) = 0;
};

}  // namespace lumet::ui
