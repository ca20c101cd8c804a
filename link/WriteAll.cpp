/*
 * Loops write until every byte is out, retrying on EINTR and resuming after a short write from the
 * first byte not taken.
 */
#include "link/WriteAll.h"

#include <unistd.h>

#include <cerrno>

namespace lumet {

int WriteAll(int descriptor, std::span<const char> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return written == 0 ? ENOSPC : errno;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return 0;
}

}  // namespace lumet
