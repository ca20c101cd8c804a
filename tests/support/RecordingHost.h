#pragma once

#include <chrono>
#include <functional>
#include <set>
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
        int milliseconds;
        bool operator==(const TimerCall&) const = default;
    };

    explicit RecordingHost(bool sleepForReal = false) : sleepForReal_(sleepForReal) {}

    void ShowMessage(const OperatorMessage& message) override { messages.push_back(message); }

    void Sleep(int milliseconds) override {
        sleeps.push_back(milliseconds);
        if (sleepForReal_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        }
    }

    void SetTimer(ui::Dialog& dialog, int id, int milliseconds) override {
        timerCalls.push_back({true, &dialog, id, milliseconds});
        running.insert({&dialog, id});
    }

    void KillTimer(ui::Dialog& dialog, int id) override {
        timerCalls.push_back({false, &dialog, id, 0});
        running.erase({&dialog, id});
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
    std::vector<int> sleeps;
    std::vector<TimerCall> timerCalls;
    std::set<std::pair<ui::Dialog*, int>> running;

private:
    bool sleepForReal_;
};

}  // namespace lumet::testing
