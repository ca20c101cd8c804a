#pragma once

#include <string>
#include <vector>

#include "link/Notifier.h"

namespace lumet::testing {

class RecordingNotifier final : public Notifier {
public:
    struct Message {
        std::string text;
        MessageIcon icon;
        bool operator==(const Message&) const = default;
    };

    void ShowMessage(const std::string& text, MessageIcon icon) override {
        messages.push_back({text, icon});
    }

    std::vector<Message> messages;
};

}  // namespace lumet::testing
