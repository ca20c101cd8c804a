#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace lumet {

// Finds the lowest CD DC pair within the buffer and moves the payload that
// follows its three header bytes to the buffer's start, forward byte by byte;
// the buffer's last (pair position + 3) bytes keep what they held. Returns
// whether a pair was found. Never touches memory outside the buffer.
bool LocateReply(std::span<std::uint8_t> buffer);
// The same, for a buffer of which the first `received` bytes arrived from the
// line: how many payload bytes arrived (now at the buffer's start), or nothing
// when there is no reply.
std::optional<std::size_t> LocateReplyPayload(std::span<std::uint8_t> buffer, std::size_t received);

// The first reply frame in `bytes`, once all of it has arrived as its length
// byte gives it: where its payload lies and where the frame ends.
struct WholeReply {
    std::size_t payloadBegin;
    std::size_t payloadSize;
    std::size_t end;
};
std::optional<WholeReply> FindWholeReply(std::span<const std::uint8_t> bytes);

// Tests of the payload's first bytes, after LocateReply (or on the bytes as read).
bool IsAcknowledgement(std::span<const std::uint8_t> payload);
bool IsParameterBlock(std::span<const std::uint8_t> payload);
bool IsAnnouncement(std::span<const std::uint8_t> payload);

}  // namespace lumet
