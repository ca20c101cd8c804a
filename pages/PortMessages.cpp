/*
 * Turns port refusals into warning messages; a failed open names the port number and carries the
 * reason.
 */
#include "pages/PortMessages.h"

namespace lumet {

void PortMessages::OpenFailed(std::int32_t port, const std::string& reason) {
    notifier_.ShowMessage(
        {"串口" + std::to_string(port) + "打开失败!", MessageIcon::Warning, reason});
}

void PortMessages::PortClosed() {
    notifier_.ShowMessage({"请先打开通信端口!", MessageIcon::Warning});
}

}  // namespace lumet
