// The simulator's frame reader and protocol engine fed arbitrary byte streams,
// as a program (or noise) on the line could send them, in arbitrary chunks.
#include <cstddef>
#include <cstdint>
#include <span>

#include "sim/ControllerLine.h"

namespace {

// The first byte picks the line and how the rest is cut into reads.
void Feed(lumet::sim::ControllerLine& line, std::span<const std::uint8_t> bytes,
          std::size_t chunk) {
    while (!bytes.empty()) {
        const std::size_t take = std::min(chunk, bytes.size());
        line.Receive(bytes.first(take));
        bytes = bytes.subspan(take);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::uint8_t control = data[0];
    const std::span<const std::uint8_t> stream(data + 1, size - 1);
    const std::size_t chunk = 1 + (control & 0x3F);
    lumet::sim::ControllerLine line = (control & 0x80) != 0
                                          ? lumet::sim::ControllerLine::ProductStep()
                                          : lumet::sim::ControllerLine::SixChannel({0, 2, 3});
    line.SetTrace([](lumet::sim::ControllerLine::Direction, std::span<const std::uint8_t>) {});
    Feed(line, stream, chunk);
    line.StoredConfigurationReply(std::nullopt);
    return 0;
}
