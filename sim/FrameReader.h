#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace lumet::sim {

using Bytes = std::vector<std::uint8_t>;

// Cuts the byte stream from the host into request frames. A frame is taken
// only when its class and command are known and its length byte matches the
// command; anything else is noise, skipped byte by byte until the next AB BA.
class FrameReader {
public:
    std::vector<Bytes> Feed(std::span<const std::uint8_t> bytes);
    // The bytes skipped as noise since the last call.
    Bytes TakeSkipped();

private:
    // The length the frame at the start of pending_ must have; 0 when it cannot be a frame.
    std::size_t ExpectedSize() const;
    void SkipOne();

    Bytes pending_;
    Bytes skipped_;
};

}  // namespace lumet::sim
