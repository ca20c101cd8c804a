#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "link/Frames.h"
#include "link/SerialLibrary.h"

namespace lumet {

// What the port object could not do, for the operator's side to report.
// Each is called at the moment of the refusal, before the operation returns 0.
class PortRefusals {
public:
    virtual ~PortRefusals() = default;
    // The serial library would not open `port`; `reason` is its last error.
    virtual void OpenFailed(std::int32_t port, const std::string& reason) = 0;
    // A frame was to go out while the port is closed; nothing was written.
    virtual void PortClosed() = 0;
};

// The one serial port the program has open, and the commands sent through it.
// The main window owns it and is its only writer; pages read the two fields.
class CMyComm {
public:
    CMyComm(SerialLibrary& serial, PortRefusals& refusals);
    virtual ~CMyComm();
    CMyComm(const CMyComm&) = delete;
    CMyComm& operator=(const CMyComm&) = delete;

    // 1 when the port is open; 0 after the failure has been reported.
    int OpenPort(std::int32_t port);
    // Closes the port if it is open; a closed port object is left alone.
    void ClosePort();
    bool IsOpen() const { return m_bOpen != 0; }

    // Each returns 1 when the frame went out, 0 when it was refused because
    // the port is closed (the refusal is reported) or the line rejected it.
    // Every parameter travels as its low 8 bits, except the step time.
    int SendFan(std::uint16_t deviceId, std::uint16_t on);
    int SendBrightness(std::uint16_t deviceId, std::uint16_t channel, std::uint16_t brightness);
    int SendWorkMode(std::uint16_t deviceId, std::uint16_t channel, std::uint16_t mode);
    int SendOnDelay(std::uint16_t deviceId, std::uint16_t channel, std::uint16_t delay);
    int SendOffDelay(std::uint16_t deviceId, std::uint16_t channel, std::uint16_t delay);
    int SendChannelEnable(std::uint16_t deviceId, std::uint16_t channel, std::uint16_t enable);
    int SendStepBrightness(std::uint16_t channel, std::uint16_t product, std::uint16_t step,
                           std::uint16_t brightness);
    int SendStepTime(std::uint16_t channel, std::uint16_t product, std::uint16_t step,
                     std::uint16_t time);

    // Sends any frame as the operations above do: refused, and the refusal
    // reported, while the port is closed.
    int Send(const RequestFrame& frame);
    // Writes a frame to m_nPort whether or not the port is open; true when all of it went out.
    // For callers that test the open flag themselves.
    bool WriteFrame(const RequestFrame& frame);
    // Discards what has arrived and not been read, as a closed port's number does nothing.
    void DiscardInput();
    // One receive step of an exchange: read what has arrived into the whole
    // buffer, flush the input, locate the reply. True when a reply frame was found.
    bool ReadReply(std::span<std::uint8_t> buffer);
    // The same, giving the reply's payload as far as it arrived, for a decoder
    // to check that all of it is there. Without a CD DC pair: nothing, or, for
    // the reads that take a bare payload, the bytes as they arrived.
    enum class BareBytes { Ignored, AsPayload };
    std::optional<std::span<const std::uint8_t>> ReadReplyPayload(
        std::span<std::uint8_t> buffer, BareBytes bare = BareBytes::Ignored);

    std::int32_t m_nPort = SerialLibrary::kNoPort;
    std::int32_t m_bOpen = 0;

private:
    SerialLibrary& serial_;
    PortRefusals& refusals_;
};

}  // namespace lumet
