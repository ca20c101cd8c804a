/*
 * Checks that each port refusal reported through PortRefusals reaches the notifier as exactly one
 * warning. OpenFailed puts the port number in the text, even -1 when none is selected. It carries
 * the reason as a detail only when one is given. PortClosed gives the open-the-port-first warning.
 */
#include <gtest/gtest.h>

#include <functional>

#include "pages/PortMessages.h"
#include "support/RecordingNotifier.h"

namespace lumet::testing {
namespace {

TEST(PortMessagesTest, EachRefusalIsOneWarningForTheOperator) {
    const struct {
        const char* name;
        std::function<void(PortRefusals&)> report;
        OperatorMessage shown;
    } cases[] = {
        {"failed open, with the reason on request",
         [](PortRefusals& r) { r.OpenFailed(3, "/dev/ttyUSB0: no such device"); },
         {"串口3打开失败!", MessageIcon::Warning, "/dev/ttyUSB0: no such device"}},
        {"failed open without a selected port",
         [](PortRefusals& r) { r.OpenFailed(-1, ""); },
         {"串口-1打开失败!", MessageIcon::Warning}},
        {"frame for a closed port",
         [](PortRefusals& r) { r.PortClosed(); },
         {"请先打开通信端口!", MessageIcon::Warning}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh notifier for each case, so each case sees only its own message.
        RecordingNotifier notifier;
        PortMessages messages(notifier);
        c.report(messages);
        EXPECT_EQ(notifier.messages, std::vector<OperatorMessage>{c.shown});
    }
}

}  // namespace
}  // namespace lumet::testing
