// The reply locator and the payload-kind tests on whatever a line delivers, in
// every buffer size the program reads into.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "link/Reply.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (const std::size_t capacity : {10, 64, 100, 1024}) {
        // What did not arrive reads as '0', as the callers fill their buffers.
        std::vector<std::uint8_t> buffer(capacity, '0');
        std::copy_n(data, std::min(size, capacity), buffer.begin());
        if (lumet::LocateReply(buffer)) {
            lumet::IsAcknowledgement(buffer);
            lumet::IsParameterBlock(buffer);
            lumet::IsAnnouncement(buffer);
        }
    }
    return 0;
}
