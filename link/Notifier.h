#pragma once

#include <string>

namespace lumet {

enum class MessageIcon { None, Warning };

// Shows the operator a modal message with an OK button.
class Notifier {
public:
    virtual ~Notifier() = default;
    virtual void ShowMessage(const std::string& text, MessageIcon icon) = 0;
};

}  // namespace lumet
