#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace lumet {

// The six serial-line operations, addressed by port number (ComN is port N).
// Every operation on a port that is not open yields nothing and returns a
// negative value; the callers rely only on Open's result being 0 for success.
class SerialLibrary {
public:
    // Marks "no port open" wherever a port number is passed around.
    static constexpr std::int32_t kNoPort = 0xFFFF;
    // Configure codes: 19200 baud; 8 data bits, no parity, 1 stop bit.
    static constexpr std::int32_t kBaud19200 = 13;
    static constexpr std::int32_t kMode8N1 = 3;
    // Flush code: discard received input that has not been read.
    static constexpr std::int32_t kFlushInput = 2;

    virtual ~SerialLibrary() = default;

    // 0 when the port is open; anything else is a failure (see LastError).
    virtual std::int32_t Open(std::int32_t port) = 0;
    virtual std::int32_t Configure(std::int32_t port, std::int32_t baudCode,
                                   std::int32_t modeCode) = 0;
    // The number of bytes that went out, negative when the frame did not.
    virtual std::int32_t Write(std::int32_t port, const std::uint8_t* data,
                               std::int32_t length) = 0;
    // Hands over what has already arrived, at most `size` bytes, without
    // waiting; bytes of `data` past the count returned are left untouched.
    virtual std::int32_t Read(std::int32_t port, std::uint8_t* data, std::int32_t size) = 0;
    virtual std::int32_t Flush(std::int32_t port, std::int32_t code) = 0;
    virtual std::int32_t Close(std::int32_t port) = 0;

    // Why the most recent failed operation failed, in words an operator can act on.
    virtual std::string LastError() const = 0;

    // Told when the device of an open port has gone by itself (an adapter
    // pulled out, a line that hung up). The library has stopped listening to
    // it; the port counts as open until the caller closes it. Called from the
    // event loop, never from inside one of the operations above.
    using LossHandler = std::function<void(std::int32_t port)>;
    virtual void SetLossHandler(LossHandler handler) = 0;

    // What stands behind a port number, for the port list.
    struct PortDescription {
        bool remembered = false;  // a device has this number
        bool present = false;     // and it is plugged in
        std::string device;       // its path, or its identity while it is away
        std::string description;  // what it is ("FT232R USB UART (A10K3XQZ)")
    };
    virtual PortDescription Describe(std::int32_t port) = 0;
    // Told, from the event loop, after a device was plugged in or pulled out.
    virtual void SetPortsChangedHandler(std::function<void()> handler) = 0;
};

}  // namespace lumet
