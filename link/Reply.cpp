/*
 * Finds a reply frame's start pair in raw bytes from the line, either moving its payload to the
 * buffer's start or reporting where a complete frame lies, and classifies a payload by its first
 * bytes.
 */
#include "link/Reply.h"

#include <algorithm>

#include "link/Protocol.h"

namespace lumet {

bool LocateReply(std::span<std::uint8_t> buffer) {
    return LocateReplyPayload(buffer, buffer.size()).has_value();
}

std::optional<std::size_t> LocateReplyPayload(std::span<std::uint8_t> buffer,
                                              std::size_t received) {
    const std::size_t n = buffer.size();
    // Only the lowest pair counts; the bytes before it are overwritten by the shift.
    for (std::size_t i = 0; i + 1 < n; ++i) {
        if (buffer[i] != protocol::kReplyStart0 || buffer[i + 1] != protocol::kReplyStart1) {
            continue;
        }
        // Copying forward works in place, since each byte is read before anything writes over it.
        for (std::size_t j = 0; i + protocol::kReplyHeaderSize + j < n; ++j) {
            buffer[j] = buffer[i + protocol::kReplyHeaderSize + j];
        }
        const std::size_t payloadStart = i + protocol::kReplyHeaderSize;
        // Counts only arrived bytes past the header: with 10 bytes, 8 received and the pair at 2,
        // a three-byte header puts the payload at 5, so 3 payload bytes arrived.
        return std::min(received, n) > payloadStart ? std::min(received, n) - payloadStart : 0;
    }
    return std::nullopt;
}

std::optional<WholeReply> FindWholeReply(std::span<const std::uint8_t> bytes) {
    const std::uint8_t pair[] = {protocol::kReplyStart0, protocol::kReplyStart1};
    const auto start = std::search(bytes.begin(), bytes.end(), std::begin(pair), std::end(pair));
    // With no pair, start is the end, so begin passes the size and the test below refuses.
    const auto begin = static_cast<std::size_t>(start - bytes.begin()) + protocol::kReplyHeaderSize;
    if (begin > bytes.size()) {
        return std::nullopt;
    }
    const std::uint8_t length = bytes[begin - 1];
    const std::size_t size =
        length == protocol::kLongReplyLength ? protocol::kLongPayloadSize : length;
    if (bytes.size() - begin < size) {
        return std::nullopt;
    }
    return WholeReply{begin, size, begin + size};
}

bool IsAcknowledgement(std::span<const std::uint8_t> payload) {
    const std::span<const std::uint8_t> mark(protocol::kAcknowledgement);
    return payload.size() >= mark.size() && std::equal(mark.begin(), mark.end(), payload.begin());
}

bool IsParameterBlock(std::span<const std::uint8_t> payload) {
    return !payload.empty() && payload[0] == protocol::kParameterBlockMark;
}

bool IsAnnouncement(std::span<const std::uint8_t> payload) {
    return !payload.empty() && payload[0] == protocol::kAnnouncementMark;
}

}  // namespace lumet
