#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ui/Dialog.h"
#include "ui/Host.h"

namespace lumet::testing {

// Records message boxes, waits and timers instead of showing, blocking and
// ticking. Tests fire timers themselves; end-to-end tests may ask for real waits.
class RecordingHost final : public ui::Host {
public:
    struct TimerCall {
        bool set;  // false: killed
        ui::Dialog* dialog;
        int id;
        std::chrono::milliseconds period;
        bool operator==(const TimerCall&) const = default;
    };

    explicit RecordingHost(bool sleepForReal = false) : sleepForReal_(sleepForReal) {}

    void ShowMessage(const OperatorMessage& message) override { messages.push_back(message); }

    void Sleep(std::chrono::milliseconds duration) override {
        sleeps.push_back(static_cast<int>(duration.count()));
        if (sleepForReal_) {
            std::this_thread::sleep_for(duration);
        }
    }

    void SetTimer(ui::Dialog& dialog, int id, std::chrono::milliseconds period) override {
        timerCalls.push_back({true, &dialog, id, period});
        running.insert({&dialog, id});
    }

    void KillTimer(ui::Dialog& dialog, int id) override {
        timerCalls.push_back({false, &dialog, id, {}});
        running.erase({&dialog, id});
    }

    // Hands out the next of `chosenFiles`; nothing (a cancelled dialog) when none is left.
    std::optional<std::string> ChooseFile(ui::Dialog&, FileChoice choice, const std::string& title,
                                          const std::string&) override {
        fileDialogs.push_back({choice, title});
        if (chosenFiles.empty()) {
            return std::nullopt;
        }
        std::optional<std::string> chosen = std::move(chosenFiles.front());
        chosenFiles.pop_front();
        return chosen;
    }

    bool IsRunning(ui::Dialog& dialog, int id) const { return running.count({&dialog, id}) > 0; }

    // Delivers one tick of a running timer; false when the timer is not running.
    bool Fire(ui::Dialog& dialog, int id) {
        if (!IsRunning(dialog, id)) {
            return false;
        }
        dialog.DispatchTimer(id);
        return true;
    }

    std::vector<OperatorMessage> messages;
    std::vector<int> sleeps;  // in milliseconds
    std::vector<TimerCall> timerCalls;
    std::set<std::pair<ui::Dialog*, int>> running;
    std::deque<std::optional<std::string>> chosenFiles;
    std::vector<std::pair<FileChoice, std::string>> fileDialogs;  // and their titles

private:
    bool sleepForReal_;
};

}  // namespace lumet::testing
