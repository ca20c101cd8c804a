#pragma once

#include <string>

namespace lumet {

enum class MessageIcon { None, Warning };

struct OperatorMessage {
    std::string text;
    MessageIcon icon = MessageIcon::None;
    // Optional background for the operator (why a device could not be opened), shown on request.
    std::string detail{};
    bool operator==(const OperatorMessage&) const = default;
};

// Shows the operator a modal message with an OK button.
class Notifier {
public:
    virtual ~Notifier() = default;
    virtual void ShowMessage(const OperatorMessage& message) = 0;
};

}  // namespace lumet
