#include "link/Reply.h"

#include <algorithm>

#include "link/Protocol.h"

namespace lumet {

bool LocateReply(std::span<std::uint8_t> buffer) {
    const std::size_t n = buffer.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        if (buffer[i] != protocol::kReplyStart0 || buffer[i + 1] != protocol::kReplyStart1) {
            continue;
        }
        for (std::size_t j = 0; i + protocol::kReplyHeaderSize + j < n; ++j) {
            buffer[j] = buffer[i + protocol::kReplyHeaderSize + j];
        }
        return true;
    }
    return false;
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
