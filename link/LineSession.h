#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "link/Frames.h"
#include "link/SerialLibrary.h"
#include "link/Waits.h"

namespace lumet {

// How an exchange waits for its reply. Fixed waits sleep each attempt's whole
// interval before one read, as the window does; reply-driven waits read as
// bytes arrive and end once a whole reply is there (its length byte says
// when), so only a silent controller costs the whole wait.
enum class Timing { ReplyDriven, Fixed };

enum class LineFailure {
    None,
    NoAnswer,     // nothing, or nothing acceptable, arrived within the wait
    WriteFailed,  // the line did not take the whole frame
    LineLost,     // the device went away
};

// Exchanges on one open port: frames out, replies in. Time passes only
// through the sleeper, so a test can run a whole wait without waiting.
class LineSession {
public:
    // Blocks for at least the duration and returns the time that passed; a
    // test's sleeper returns the duration at once.
    using Sleeper = std::function<std::chrono::microseconds(std::chrono::milliseconds)>;
    // Whether a reply's payload is the one the exchange waits for; it is given
    // only the payload bytes that arrived.
    using Acceptor = std::function<bool(std::span<const std::uint8_t> payload)>;

    LineSession(SerialLibrary& serial, std::int32_t port, Sleeper sleeper, Timing timing);

    bool Send(const RequestFrame& frame);
    // Drops what has arrived and not been read: nothing that came before a
    // request was written answers it.
    void DiscardInput();
    // The payload of the first reply that `accepts` takes, or nothing when none
    // came within the wait (then Failure() says why). Input left over is flushed.
    std::optional<std::vector<std::uint8_t>> Await(const ReplyWait& wait, const Acceptor& accepts);

    // For the owner's loss handler: from now on every exchange fails as lost.
    void MarkLost() { lost_ = true; }
    LineFailure Failure() const { return failure_; }
    // Bytes that arrived during the last failed wait (a garbled or cut-short reply).
    std::size_t BytesHeard() const { return heard_; }

private:
    std::optional<std::vector<std::uint8_t>> AwaitFixed(const ReplyWait& wait,
                                                        const Acceptor& accepts);
    std::optional<std::vector<std::uint8_t>> AwaitReplyDriven(const ReplyWait& wait,
                                                              const Acceptor& accepts);
    // Appends what has arrived, up to `room` bytes, and counts it as heard;
    // false when the line is gone.
    bool ReadInto(std::vector<std::uint8_t>& bytes, std::size_t room);
    std::optional<std::vector<std::uint8_t>> Fail(LineFailure failure);

    SerialLibrary& serial_;
    std::int32_t port_;
    Sleeper sleep_;
    Timing timing_;
    bool lost_ = false;
    LineFailure failure_ = LineFailure::None;
    std::size_t heard_ = 0;
};

// A sleeper over a function that blocks (a plain sleep, the window host's
// wait) that reports the time which really passed, at least the duration
// asked for: a reply-driven wait polls often, and each poll oversleeps a little.
LineSession::Sleeper TimedSleeper(std::function<void(std::chrono::milliseconds)> sleep);

}  // namespace lumet
