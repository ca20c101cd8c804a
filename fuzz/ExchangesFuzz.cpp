// The tool's exchanges on whatever a line delivers, chunk by chunk: the
// reply-driven and the fixed waits, the whole-reply search and every decoder
// they hand a payload to. Each input byte n starts a chunk of the next n % 48
// bytes, which one read hands over.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "link/ControllerClient.h"
#include "link/Reply.h"
#include "support/FakeSerialLibrary.h"

namespace {

std::deque<std::vector<std::uint8_t>> Chunks(const std::uint8_t* data, std::size_t size) {
    std::deque<std::vector<std::uint8_t>> chunks;
    for (std::size_t at = 0; at < size;) {
        const std::size_t length = std::min<std::size_t>(data[at] % 48, size - at - 1);
        chunks.emplace_back(data + at + 1, data + at + 1 + length);
        at += 1 + length;
    }
    return chunks;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lumet::FindWholeReply({data, size});
    for (const lumet::Timing timing : {lumet::Timing::ReplyDriven, lumet::Timing::Fixed}) {
        lumet::testing::FakeSerialLibrary serial;
        serial.received = Chunks(data, size);
        lumet::LineSession line(
            serial, 1, [](std::chrono::milliseconds d) { return std::chrono::microseconds(d); },
            timing);
        lumet::ControllerClient client(line);
        client.Detect();
        client.ReadSixChannel(2);
        if (const auto block = client.ReadParameters(0)) {
            std::visit([](const auto& values) { values.Encode(); }, *block);
        }
        client.AwaitStoredModes(std::chrono::seconds(4));
        client.AssignId(1);
    }
    return 0;
}
