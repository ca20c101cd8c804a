// What a controller (or noise) answers, fed to every decoder of the pages and
// the main window: the six-channel parameter block, the stored-configuration
// reply, the product/step block and the connection watch's announcement. The
// widgets are real, on the offscreen platform; serial and host are recording fakes.
#include <QApplication>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "shell/LumetDlg.h"
#include "support/FakeSerialLibrary.h"
#include "support/RecordingHost.h"

namespace {

using lumet::testing::FakeSerialLibrary;
using lumet::testing::RecordingHost;

enum class Decoder { ParameterBlock, StoredConfiguration, ProductStepBlock, Announcement };

// One window for the whole run, as building one costs far more than a decode.
struct Fixture {
    Fixture() {
        window.Create(lumet::CLumetDlg::IDD, nullptr);
        window.ShowProductStepPage();
        window.m_comm.OpenPort(1);
    }
    FakeSerialLibrary serial;
    RecordingHost host;
    lumet::ConnectionWatchState watch;
    lumet::CLumetDlg window{serial, host, watch};
};

Fixture& TheFixture() {
    static int argc = 1;
    static char name[] = "lumet-fuzz";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* application = new QApplication(argc, argv);
    static Fixture* fixture = new Fixture;
    static_cast<void>(application);
    return *fixture;
}

void Decode(Decoder decoder, const std::vector<std::uint8_t>& reply) {
    Fixture& fixture = TheFixture();
    // Each input starts from the same progress: no timer, no log, nothing recorded.
    fixture.serial.calls.clear();
    fixture.serial.pending.clear();
    fixture.serial.received = {reply};
    fixture.host.running.clear();
    fixture.host.timerCalls.clear();
    fixture.host.messages.clear();
    fixture.watch = {};
    lumet::StoredConfigurationReadState::Program() = {};
    fixture.window.m_listLog.Widget()->clear();
    lumet::CFourChDigCtl& page = fixture.window.m_pageSixChannel;
    switch (decoder) {
        case Decoder::ParameterBlock:
            page.ReadParameters(0);
            break;
        case Decoder::StoredConfiguration:
            page.StartStoredConfigurationRead();
            fixture.host.Fire(page, 1);
            fixture.host.Fire(page, 1);
            break;
        case Decoder::ProductStepBlock:
            fixture.window.m_pageProductStep.ReadParameters();
            break;
        case Decoder::Announcement:
            fixture.window.DispatchTimer(0);
            fixture.window.DispatchTimer(0);
            break;
    }
}

}  // namespace

// Fonts and styles cache what they load on first use; loading it before the first input
// keeps those caches out of the leak check of each input.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    Decode(Decoder::ParameterBlock, {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    Decode(static_cast<Decoder>(data[0] % 4), std::vector<std::uint8_t>(data + 1, data + size));
    return 0;
}
