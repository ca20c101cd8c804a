/*
 * A Notifier that keeps each message it is asked to show, in arrival order, instead of showing it.
 */
#pragma once

#include <vector>

#include "ui/Notifier.h"

namespace lumet::testing {

class RecordingNotifier final : public Notifier {
public:
    void ShowMessage(const OperatorMessage& message) override { messages.push_back(message); }

    std::vector<OperatorMessage> messages;
};

}  // namespace lumet::testing
