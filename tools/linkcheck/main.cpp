// lumet-linkcheck: opens a port, probes device IDs 0 to 3 and prints each
// answering controller's parameter block. A quick check of the cable, the
// port mapping and the controllers' addresses from a terminal.
#include <QCoreApplication>
#include <array>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

#include "link/Frames.h"
#include "link/MyComm.h"
#include "link/Replies.h"
#include "link/Reply.h"
#include "serial/PortPath.h"
#include "serial/QtSerialLibrary.h"

namespace {

using namespace std::chrono_literals;

// Writes operator messages to stderr, with the detail on its own line when there is one.
class ConsoleNotifier final : public lumet::Notifier {
public:
    void ShowMessage(const lumet::OperatorMessage& message) override {
        std::cerr << message.text << (message.detail.empty() ? "" : "\n" + message.detail) << "\n";
    }
};

// The controllers answer well within these waits; they match the program's own.
constexpr auto kProbeWait = 300ms;
// The probe wait comes before each of up to kProbeAttempts reads, so an ID that stays silent costs
// about 3 × 300ms = 900ms. The parameter block gets a single wait.
constexpr auto kParameterWait = 100ms;
constexpr int kProbeAttempts = 3;

// Sends one probe, then reads up to three times, so a late acknowledgement is still seen. The
// buffer is reset before each read.
bool Probe(lumet::CMyComm& comm, std::uint8_t deviceId) {
    comm.WriteFrame(lumet::ProbeFrame(deviceId));
    std::array<std::uint8_t, 10> buffer{};
    for (int attempt = 0; attempt < kProbeAttempts; ++attempt) {
        std::this_thread::sleep_for(kProbeWait);
        buffer.fill('0');
        comm.ReadReply(buffer);
        if (lumet::IsAcknowledgement(buffer)) {
            return true;
        }
    }
    return false;
}

// Reads once after a single wait. A missing payload and one that Parse rejects print the same
// line; otherwise the block is printed, re-encoded, as hex bytes.
void PrintParameters(lumet::CMyComm& comm, std::uint8_t deviceId) {
    std::array<std::uint8_t, 64> buffer{};
    buffer.fill('0');
    comm.WriteFrame(lumet::ParameterReadFrame(deviceId));
    std::this_thread::sleep_for(kParameterWait);
    const auto payload = comm.ReadReplyPayload(buffer);
    const auto block = payload ? lumet::SixChannelBlock::Parse(*payload) : std::nullopt;
    if (!block) {
        std::cout << "  no whole parameter block\n";
        return;
    }
    std::cout << "  parameter block:";
    for (const std::uint8_t byte : block->Encode()) {
        std::printf(" %02X", byte);
    }
    std::cout << std::endl;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    // The first argument is the Com number, 1 when none is given. atoi gives 0 for text that is
    // not a number.
    const std::int32_t port = argc > 1 ? std::atoi(argv[1]) : 1;
    lumet::QtSerialLibrary serial;
    ConsoleNotifier notifier;
    lumet::CMyComm comm(serial, notifier);
    std::cout << "Com" << port << " -> " << serial.DevicePath(port).value_or("no device")
              << std::endl;
    if (!comm.OpenPort(port)) {
        return 1;
    }
    int found = 0;
    // IDs 0 to 3 are probed one after another, and only the answering ones are read.
    for (std::uint8_t deviceId = 0; deviceId < 4; ++deviceId) {
        const bool answers = Probe(comm, deviceId);
        std::cout << "设备ID" << int{deviceId} << (answers ? ": answers" : ": silent") << std::endl;
        if (answers) {
            ++found;
            PrintParameters(comm, deviceId);
        }
    }
    std::cout << found << " controller(s) found" << std::endl;
    // Exits with 0 when any controller answered, 3 when none did, and 1 when the port did not
    // open.
    return found > 0 ? 0 : 3;
}
