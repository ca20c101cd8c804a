#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <span>
#include <string>

#include "link/SerialLibrary.h"

namespace lumet {

// One observer of the serial line: every frame the program writes and every
// byte it reads, as a line of hex with a millisecond time stamp and the
// direction ("12:34:56.789 tx AB BA 03 10 FC 00"). It stands between the
// program and its serial library; with nobody listening it only passes the
// operations on, so it costs nothing while the trace is off.
class TrafficTrace final : public SerialLibrary {
public:
    using Listener = std::function<void(const std::string& line)>;
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    explicit TrafficTrace(SerialLibrary& line, Clock clock = std::chrono::system_clock::now);

    // Returns a key for Unlisten.
    int Listen(Listener listener);
    void Unlisten(int key);

    std::int32_t Open(std::int32_t port) override { return line_.Open(port); }
    std::int32_t Configure(std::int32_t port, std::int32_t baudCode,
                           std::int32_t modeCode) override {
        return line_.Configure(port, baudCode, modeCode);
    }
    std::int32_t Write(std::int32_t port, const std::uint8_t* data, std::int32_t length) override;
    std::int32_t Read(std::int32_t port, std::uint8_t* data, std::int32_t size) override;
    std::int32_t Flush(std::int32_t port, std::int32_t code) override {
        return line_.Flush(port, code);
    }
    std::int32_t Close(std::int32_t port) override { return line_.Close(port); }
    std::string LastError() const override { return line_.LastError(); }
    void SetLossHandler(LossHandler handler) override { line_.SetLossHandler(std::move(handler)); }
    PortDescription Describe(std::int32_t port) override { return line_.Describe(port); }
    void SetPortsChangedHandler(std::function<void()> handler) override {
        line_.SetPortsChangedHandler(std::move(handler));
    }

private:
    void Tell(const char* direction, std::span<const std::uint8_t> bytes);

    SerialLibrary& line_;
    Clock clock_;
    std::map<int, Listener> listeners_;
    int nextKey_ = 0;
};

// "12:34:56.789 tx AB BA 03": local time with milliseconds, direction, bytes in hex.
std::string TraceLine(std::chrono::system_clock::time_point time, const char* direction,
                      std::span<const std::uint8_t> bytes);

}  // namespace lumet
