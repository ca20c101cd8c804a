/*
 * Writes request frames to one open port and waits for the reply that answers each, by one of two
 * timings chosen at construction. Await resets the per-wait state (heard_, failure_) and hands off
 * to AwaitFixed or AwaitReplyDriven. Both read through ReadInto, which counts heard bytes and
 * reports a lost line, and both end through Fail, which records why nothing came. Once MarkLost
 * has set lost_, every later Send, read and flush is refused. Time passes only through the
 * sleeper, and the reply-driven wait counts the time the sleeper reports against its budget.
 */
#include "link/LineSession.h"

#include <algorithm>

#include "link/Reply.h"

namespace lumet {

namespace {

// How often a reply-driven wait looks for new bytes: a byte takes about
// 0.5 ms at 19200 baud, so a reply is seen within a few bytes' time.
constexpr std::chrono::milliseconds kPollInterval{2};

// The reply's offsets must come from FindWholeReply on these same bytes, so that both ends of the
// copy fall inside them.
std::vector<std::uint8_t> PayloadOf(std::span<const std::uint8_t> bytes, const WholeReply& reply) {
    const auto begin = bytes.begin() + static_cast<std::ptrdiff_t>(reply.payloadBegin);
    return {begin, begin + static_cast<std::ptrdiff_t>(reply.payloadSize)};
}

// The first reply, whole as its length byte gives it, or else as far as it arrived.
std::optional<std::vector<std::uint8_t>> FirstReply(std::vector<std::uint8_t> bytes) {
    if (const std::optional<WholeReply> reply = FindWholeReply(bytes)) {
        return PayloadOf(bytes, *reply);
    }
    // With no whole reply, the bytes are cut to the length LocateReplyPayload gives and returned
    // as a payload that may be short; the acceptor decides whether it will do.
    if (const std::optional<std::size_t> length = LocateReplyPayload(bytes, bytes.size())) {
        bytes.resize(*length);
        return bytes;
    }
    return std::nullopt;
}

}  // namespace

LineSession::LineSession(SerialLibrary& serial, std::int32_t port, Sleeper sleeper, Timing timing)
    : serial_(serial), port_(port), sleep_(std::move(sleeper)), timing_(timing) {}

// A lost line is refused before anything is written.
bool LineSession::Send(const RequestFrame& frame) {
    if (lost_) {
        failure_ = LineFailure::LineLost;
        return false;
    }
    const auto length = static_cast<std::int32_t>(frame.Size());
    if (serial_.Write(port_, frame.Bytes().data(), length) != length) {
        // lost_ is read again because MarkLost may have run while Write was under way; then the
        // failure is reported as a lost line, not a short write.
        failure_ = lost_ ? LineFailure::LineLost : LineFailure::WriteFailed;
        return false;
    }
    failure_ = LineFailure::None;
    return true;
}

void LineSession::DiscardInput() {
    if (!lost_) {
        serial_.Flush(port_, SerialLibrary::kFlushInput);
    }
}

// heard_ and failure_ start from zero, so after a failed wait they describe that wait alone.
std::optional<std::vector<std::uint8_t>> LineSession::Await(const ReplyWait& wait,
                                                            const Acceptor& accepts) {
    heard_ = 0;
    failure_ = LineFailure::None;
    auto payload =
        timing_ == Timing::Fixed ? AwaitFixed(wait, accepts) : AwaitReplyDriven(wait, accepts);
    // The fixed wait already flushes after every read. The flush is skipped once the line is lost.
    if (timing_ == Timing::ReplyDriven && failure_ != LineFailure::LineLost) {
        DiscardInput();
    }
    return payload;
}

std::optional<std::vector<std::uint8_t>> LineSession::AwaitFixed(const ReplyWait& wait,
                                                                 const Acceptor& accepts) {
    // Each attempt sleeps before its read, so a reply is never seen sooner than one interval. The
    // buffer is fresh each attempt and the input is flushed after every read, so a reply split
    // across two reads is lost. With 3 attempts of 100 ms, NoAnswer comes after at least 300 ms.
    for (int attempt = 0; attempt < wait.attempts; ++attempt) {
        sleep_(wait.interval);
        std::vector<std::uint8_t> bytes;
        if (!ReadInto(bytes, wait.capacity)) {
            return Fail(LineFailure::LineLost);
        }
        DiscardInput();
        if (std::optional<std::vector<std::uint8_t>> payload = FirstReply(bytes);
            payload && accepts(*payload)) {
            return payload;
        }
    }
    return Fail(LineFailure::NoAnswer);
}

std::optional<std::vector<std::uint8_t>> LineSession::AwaitReplyDriven(const ReplyWait& wait,
                                                                       const Acceptor& accepts) {
    const auto budget = wait.interval * wait.attempts;
    std::vector<std::uint8_t> bytes;
    // The increment runs after the body, so the first read happens at once, before any sleep. The
    // time the sleeper reports, not the 2 ms asked for, moves the loop toward the budget.
    for (std::chrono::microseconds slept{0};; slept += sleep_(kPollInterval)) {
        // The room is what is left of the capacity; min keeps it from wrapping below zero. With a
        // capacity of 16 and 10 bytes held, 6 more are read.
        if (!ReadInto(bytes, wait.capacity - std::min(bytes.size(), wait.capacity))) {
            return Fail(LineFailure::LineLost);
        }
        while (const std::optional<WholeReply> reply = FindWholeReply(bytes)) {
            std::vector<std::uint8_t> payload = PayloadOf(bytes, *reply);
            if (accepts(payload)) {
                return payload;
            }
            // Another kind of reply (an answer meant for an earlier request): skip it.
            bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(reply->end));
        }
        // Without this step the room would stay 0 and nothing more would be read until the budget
        // ran out.
        if (bytes.size() >= wait.capacity) {
            // No frame fits: keep only a last byte that may begin the next one.
            bytes.erase(bytes.begin(), bytes.end() - 1);
        }
        // The budget is checked after the reading and parsing, so bytes from the last poll are
        // still examined.
        if (slept >= budget) {
            return Fail(LineFailure::NoAnswer);
        }
    }
}

// A negative count from Read keeps no bytes and still returns false.
bool LineSession::ReadInto(std::vector<std::uint8_t>& bytes, std::size_t room) {
    if (lost_) {
        return false;
    }
    if (room == 0) {
        return true;
    }
    const std::size_t before = bytes.size();
    bytes.resize(before + room);
    const std::int32_t read =
        serial_.Read(port_, bytes.data() + before, static_cast<std::int32_t>(room));
    // The clamp keeps a negative count or one beyond the room from resizing past what was read.
    const auto received = static_cast<std::size_t>(
        std::clamp<std::int32_t>(read, 0, static_cast<std::int32_t>(room)));
    bytes.resize(before + received);
    heard_ += received;
    // lost_ is read after the call because MarkLost may run while Read is blocked.
    return read >= 0 && !lost_;
}

// Reporting at least the asked duration keeps the budget moving even if the clock shows less. A 2
// ms sleep that took 3.1 ms returns 3100 µs.
LineSession::Sleeper TimedSleeper(std::function<void(std::chrono::milliseconds)> sleep) {
    return [sleep = std::move(sleep)](std::chrono::milliseconds duration) {
        const auto start = std::chrono::steady_clock::now();
        sleep(duration);
        return std::max<std::chrono::microseconds>(
            duration, std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::steady_clock::now() - start));
    };
}

// It returns nothing so that a wait can end with `return Fail(...)` in one step.
std::optional<std::vector<std::uint8_t>> LineSession::Fail(LineFailure failure) {
    failure_ = failure;
    return std::nullopt;
}

}  // namespace lumet
