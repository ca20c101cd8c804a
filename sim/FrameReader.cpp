/*
 * Turns a host byte stream back into request frames. Feed appends new bytes to pending_, then
 * repeatedly looks for the start pair, checks through ExpectedSize that the class, command and
 * length byte agree, and cuts off whole frames. Bytes that cannot begin a frame move one at a time
 * to skipped_, where they wait for TakeSkipped. An incomplete frame stays in pending_ across calls
 * until the rest arrives.
 */
#include "sim/FrameReader.h"

#include <utility>

#include "link/Protocol.h"

namespace lumet::sim {

namespace {

using protocol::Command;
using protocol::FrameClass;

// Every request frame is at least this long: header, class, command, device ID.
constexpr std::size_t kShortestFrame = 6;

// Bytes after the length byte for each command of class 0x11 (class, device ID,
// command, arguments); 0 for unknown commands.
std::uint8_t DeviceFrameLength(std::uint8_t command) {
    const std::optional<std::size_t> arguments = protocol::DeviceArgumentCount(command);
    return arguments ? static_cast<std::uint8_t>(3 + *arguments) : 0;
}

bool IsAddressingCommand(std::uint8_t command) {
    return command == static_cast<std::uint8_t>(Command::Probe) ||
           command == static_cast<std::uint8_t>(Command::AssignId);
}

}  // namespace

std::size_t FrameReader::ExpectedSize() const {
    std::uint8_t length = 0;
    if (pending_[3] == static_cast<std::uint8_t>(FrameClass::Addressing)) {
        // Only probe and ID assignment exist in the addressing class, and both have a length byte
        // of 3.
        length = IsAddressingCommand(pending_[4]) ? 3 : 0;
    } else if (pending_[3] == static_cast<std::uint8_t>(FrameClass::Device)) {
        length = DeviceFrameLength(pending_[5]);
    }
    // A length byte that disagrees with the command's argument count rejects the frame as noise.
    if (length == 0 || pending_[2] != length) {
        return 0;
    }
    return protocol::kRequestHeaderSize + length;
}

std::vector<Bytes> FrameReader::Feed(std::span<const std::uint8_t> bytes) {
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    std::vector<Bytes> frames;
    while (pending_.size() >= 2) {
        if (pending_[0] != protocol::kRequestStart0 || pending_[1] != protocol::kRequestStart1) {
            SkipOne();
            continue;
        }
        // Wait for six bytes, so that ExpectedSize can read indices 2 to 5.
        if (pending_.size() < kShortestFrame) {
            break;
        }
        const std::size_t size = ExpectedSize();
        if (size == 0) {
            // Dropping only the first byte lets the scan still find a real start pair inside the
            // rejected bytes.
            SkipOne();
            continue;
        }
        if (pending_.size() < size) {
            break;
        }
        const auto end = pending_.begin() + static_cast<std::ptrdiff_t>(size);
        frames.emplace_back(pending_.begin(), end);
        pending_.erase(pending_.begin(), end);
    }
    // A lone leftover byte other than the first start byte can never begin a frame, so it is
    // counted as noise now; a lone first start byte is kept for the next call.
    if (pending_.size() == 1 && pending_[0] != protocol::kRequestStart0) {
        SkipOne();
    }
    return frames;
}

void FrameReader::SkipOne() {
    skipped_.push_back(pending_.front());
    pending_.erase(pending_.begin());
}

Bytes FrameReader::TakeSkipped() {
    return std::exchange(skipped_, {});
}

}  // namespace lumet::sim
