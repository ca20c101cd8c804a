#pragma once

#include "link/MyComm.h"
#include "ui/Notifier.h"

namespace lumet {

// The port object's refusals as the operator sees them: modal messages with a
// warning icon; a failed open gives the serial layer's reason on request.
class PortMessages final : public PortRefusals {
public:
    explicit PortMessages(Notifier& notifier) : notifier_(notifier) {}

    void OpenFailed(std::int32_t port, const std::string& reason) override;
    void PortClosed() override;

private:
    Notifier& notifier_;
};

}  // namespace lumet
