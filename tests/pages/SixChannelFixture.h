#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>

#include "pages/PortMessages.h"
#include "pages/six_channel/FourChDigCtl.h"
#include "sim/ControllerLine.h"
#include "support/FakeSerialLibrary.h"
#include "support/RecordingHost.h"

namespace lumet::testing {

// The six-channel page in its own window, wired to a recording serial fake
// whose writes are answered by simulated controllers at device IDs 0 and 2.
class SixChannelPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        page.Create(CFourChDigCtl::IDD, nullptr);
        page.m_pComm = &comm;
        serial.responder = [this](std::span<const std::uint8_t> bytes) {
            return line.Receive(bytes);
        };
    }

    void OpenPort() {
        ASSERT_EQ(comm.OpenPort(1), 1);
        serial.calls.clear();
    }
    void Click(int id) {
        auto* button = page.Item<QAbstractButton>(id);
        ASSERT_NE(button, nullptr) << id;
        button->click();
    }
    // The operator picks an entry of a list.
    void Choose(int listId, int index) {
        auto* box = page.Item<QComboBox>(listId);
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    std::string Text(int id) const { return page.GetDlgItemText(id); }
    ByteList LastWrite() const {
        const auto writes = serial.Writes();
        return writes.empty() ? ByteList{} : writes.back();
    }

    FakeSerialLibrary serial;
    RecordingHost host;
    PortMessages portMessages{host};
    CMyComm comm{serial, portMessages};
    StoredConfigurationReadState readState;
    CFourChDigCtl page{host, readState};
    sim::ControllerLine line = sim::ControllerLine::SixChannel({0, 2});
};

inline OperatorMessage OpenPortFirst() {
    return {"请先打开通信端口!", MessageIcon::Warning};
}

}  // namespace lumet::testing
