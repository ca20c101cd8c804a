/*
 * Passes each serial operation to the wrapped library. After a write, or a read of at least one
 * byte, it turns the bytes into a time-stamped hex line and hands it to every listener. Listeners
 * are kept under increasing keys, so Unlisten removes exactly one.
 */
#include "link/TrafficTrace.h"

#include <cstdio>
#include <ctime>
#include <vector>

namespace lumet {

TrafficTrace::TrafficTrace(SerialLibrary& line, Clock clock)
    : line_(line), clock_(std::move(clock)) {}

int TrafficTrace::Listen(Listener listener) {
    listeners_.emplace(nextKey_, std::move(listener));
    return nextKey_++;
}

void TrafficTrace::Unlisten(int key) {
    listeners_.erase(key);
}

std::int32_t TrafficTrace::Write(std::int32_t port, const std::uint8_t* data, std::int32_t length) {
    const std::int32_t written = line_.Write(port, data, length);
    // A failed write is still traced, marked tx-failed, with the bytes that were meant to go.
    if (!listeners_.empty() && data != nullptr && length > 0) {
        Tell(written == length ? "tx" : "tx-failed",
             std::span(data, static_cast<std::size_t>(length)));
    }
    return written;
}

std::int32_t TrafficTrace::Read(std::int32_t port, std::uint8_t* data, std::int32_t size) {
    const std::int32_t read = line_.Read(port, data, size);
    // Empty or failed reads leave no line.
    if (!listeners_.empty() && data != nullptr && read > 0) {
        Tell("rx", std::span(data, static_cast<std::size_t>(read)));
    }
    return read;
}

void TrafficTrace::Tell(const char* direction, std::span<const std::uint8_t> bytes) {
    const std::string line = TraceLine(clock_(), direction, bytes);
    // A listener may stop listening while it is told.
    std::vector<Listener> listeners;
    // Iterating over copies keeps a listener's erasure from the map during its call from breaking
    // this loop.
    for (const auto& [key, listener] : listeners_) {
        listeners.push_back(listener);
    }
    for (const Listener& listener : listeners) {
        listener(line);
    }
}

std::string TraceLine(std::chrono::system_clock::time_point time, const char* direction,
                      std::span<const std::uint8_t> bytes) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    // Milliseconds within the second: a time 1234567 ms after the epoch gives 567.
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count() %
        1000;
    std::tm local{};
    ::localtime_r(&seconds, &local);
    // Sixteen chars hold HH:MM:SS.mmm plus its terminator.
    char stamp[16];
    std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d.%03d", local.tm_hour, local.tm_min,
                  local.tm_sec, static_cast<int>(millis));
    std::string line = std::string(stamp) + " " + direction;
    for (const std::uint8_t byte : bytes) {
        char hex[4];
        std::snprintf(hex, sizeof hex, " %02X", byte);
        line += hex;
    }
    return line;
}

}  // namespace lumet
