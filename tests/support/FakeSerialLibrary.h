#pragma once

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "link/Frames.h"
#include "link/SerialLibrary.h"

namespace lumet::testing {

using ByteList = std::vector<std::uint8_t>;

// A request's bytes, as the fake records a write of it.
inline ByteList Frame(const RequestFrame& frame) {
    return {frame.Bytes().begin(), frame.Bytes().end()};
}

// Records every serial operation and plays back scripted results and received
// bytes. Bytes arrive either as scripted chunks, one per read, or from a
// responder that answers each write (such as the simulator's protocol engine);
// a scripted chunk, where one is queued, takes the read's place.
class FakeSerialLibrary final : public SerialLibrary {
public:
    enum class Op { Open, Configure, Write, Read, Flush, Close };
    struct Call {
        Op op;
        std::int32_t port;
        std::int32_t first = 0;             // configure's baud code, read's size, flush's code
        std::int32_t second = 0;            // configure's mode code, write's length
        std::vector<std::uint8_t> bytes{};  // what was written
        bool operator==(const Call&) const = default;
    };

    std::int32_t Open(std::int32_t port) override {
        calls.push_back({Op::Open, port});
        return openResult;
    }
    std::int32_t Configure(std::int32_t port, std::int32_t baud, std::int32_t mode) override {
        calls.push_back({Op::Configure, port, baud, mode});
        return 0;
    }
    std::int32_t Write(std::int32_t port, const std::uint8_t* data, std::int32_t length) override {
        calls.push_back(
            {Op::Write, port, 0, length, std::vector<std::uint8_t>(data, data + length)});
        if (responder) {
            const std::vector<std::uint8_t> reply = responder(calls.back().bytes);
            pending.insert(pending.end(), reply.begin(), reply.end());
        }
        return writeResult.value_or(length);
    }
    // A read hands over the next scripted chunk, else what the responder sent.
    std::int32_t Read(std::int32_t port, std::uint8_t* data, std::int32_t size) override {
        calls.push_back({Op::Read, port, size});
        if (readResult) {
            return *readResult;
        }
        std::vector<std::uint8_t> chunk;
        if (!received.empty()) {
            chunk = std::move(received.front());
            received.pop_front();
        } else {
            chunk = std::exchange(pending, {});
        }
        const auto count = std::min<std::size_t>(chunk.size(), static_cast<std::size_t>(size));
        std::copy_n(chunk.begin(), count, data);
        pending.insert(pending.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(count),
                       chunk.end());
        return static_cast<std::int32_t>(count);
    }
    std::int32_t Flush(std::int32_t port, std::int32_t code) override {
        calls.push_back({Op::Flush, port, code});
        pending.clear();
        return 0;
    }
    std::int32_t Close(std::int32_t port) override {
        calls.push_back({Op::Close, port});
        return 0;
    }
    std::string LastError() const override { return lastError; }
    void SetLossHandler(LossHandler handler) override { lossHandler = std::move(handler); }
    PortDescription Describe(std::int32_t port) override {
        const auto it = descriptions.find(port);
        return it == descriptions.end() ? PortDescription{} : it->second;
    }
    void SetPortsChangedHandler(std::function<void()> handler) override {
        portsChanged = std::move(handler);
    }

    std::vector<std::vector<std::uint8_t>> Writes() const {
        std::vector<std::vector<std::uint8_t>> writes;
        for (const Call& call : calls) {
            if (call.op == Op::Write) {
                writes.push_back(call.bytes);
            }
        }
        return writes;
    }

    std::vector<Call> calls;
    std::int32_t openResult = 0;
    std::optional<std::int32_t> writeResult;  // default: the whole frame went out
    std::optional<std::int32_t> readResult;   // a failing read; default: the bytes below
    std::deque<std::vector<std::uint8_t>> received;
    std::function<std::vector<std::uint8_t>(std::span<const std::uint8_t>)> responder;
    // What has arrived and not been read or flushed.
    std::vector<std::uint8_t> pending;
    std::string lastError;
    // Call it to pull the adapter out.
    LossHandler lossHandler;
    std::map<std::int32_t, PortDescription> descriptions;
    // Call it after changing `descriptions`, as a plug-in would.
    std::function<void()> portsChanged;
};

}  // namespace lumet::testing
