#pragma once

#include <algorithm>
#include <deque>
#include <optional>
#include <vector>

#include "link/SerialLibrary.h"

namespace lumet::testing {

// Records every serial operation and plays back scripted results and received bytes.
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
        return writeResult.value_or(length);
    }
    // Each read hands over the next scripted chunk (nothing once they are used up).
    std::int32_t Read(std::int32_t port, std::uint8_t* data, std::int32_t size) override {
        calls.push_back({Op::Read, port, size});
        if (received.empty()) {
            return 0;
        }
        std::vector<std::uint8_t> chunk = std::move(received.front());
        received.pop_front();
        const auto count = std::min<std::size_t>(chunk.size(), static_cast<std::size_t>(size));
        std::copy_n(chunk.begin(), count, data);
        return static_cast<std::int32_t>(count);
    }
    std::int32_t Flush(std::int32_t port, std::int32_t code) override {
        calls.push_back({Op::Flush, port, code});
        return 0;
    }
    std::int32_t Close(std::int32_t port) override {
        calls.push_back({Op::Close, port});
        return 0;
    }
    std::string LastError() const override { return lastError; }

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
    std::deque<std::vector<std::uint8_t>> received;
    std::string lastError;
};

}  // namespace lumet::testing
