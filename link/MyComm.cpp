/*
 * Keeps the open or closed state of the program's one serial port and sends command frames through
 * it. OpenPort opens the port and sets 19200 baud 8N1, and only then stores the number and sets
 * the open flag. Each Send* method cuts its arguments with Low8, builds the frame and passes it to
 * Send, which refuses while the port is closed. ReadReplyPayload reads once, flushes the input,
 * then locates the reply in the caller's buffer. The destructor closes a port still left open.
 */
#include "link/MyComm.h"

#include <algorithm>

#include "link/Reply.h"

namespace lumet {

namespace {

// For example, 0x0134 (308) becomes 0x34 (52).
std::uint8_t Low8(std::uint16_t value) {
    return static_cast<std::uint8_t>(value & 0xFF);
}

}  // namespace

// Both are held by reference and must outlive this object.
CMyComm::CMyComm(SerialLibrary& serial, PortRefusals& refusals)
    : serial_(serial), refusals_(refusals) {}

CMyComm::~CMyComm() {
    if (m_bOpen) {
        serial_.Close(m_nPort);
    }
}

// On failure neither m_nPort nor m_bOpen changes, so a port that was open before stays the one in
// use.
int CMyComm::OpenPort(std::int32_t port) {
    if (serial_.Open(port) != 0) {
        refusals_.OpenFailed(port, serial_.LastError());
        return 0;
    }
    serial_.Configure(port, SerialLibrary::kBaud19200, SerialLibrary::kMode8N1);
    m_nPort = port;
    m_bOpen = 1;
    return 1;
}

void CMyComm::ClosePort() {
    if (!m_bOpen) {
        return;
    }
    // The flag is cleared before Close, and the number is reset to kNoPort so it names no port
    // afterwards.
    m_bOpen = 0;
    serial_.Close(m_nPort);
    m_nPort = SerialLibrary::kNoPort;
}

bool CMyComm::WriteFrame(const RequestFrame& frame) {
    const auto length = static_cast<std::int32_t>(frame.Size());
    // A short or failed write (a count below the length, or negative) gives false.
    return serial_.Write(m_nPort, frame.Bytes().data(), length) == length;
}

void CMyComm::DiscardInput() {
    serial_.Flush(m_nPort, SerialLibrary::kFlushInput);
}

bool CMyComm::ReadReply(std::span<std::uint8_t> buffer) {
    return ReadReplyPayload(buffer).has_value();
}

// One read of up to the buffer's size, then a flush, so bytes arriving later cannot answer the
// next request. A negative count is taken as 0. The span returned points into the caller's buffer.
// With AsPayload and nothing received, the result is an empty span, not nothing.
std::optional<std::span<const std::uint8_t>> CMyComm::ReadReplyPayload(
    std::span<std::uint8_t> buffer, BareBytes bare) {
    const std::int32_t read =
        serial_.Read(m_nPort, buffer.data(), static_cast<std::int32_t>(buffer.size()));
    DiscardInput();
    const std::size_t received =
        std::min(static_cast<std::size_t>(std::max(read, 0)), buffer.size());
    if (const std::optional<std::size_t> length = LocateReplyPayload(buffer, received)) {
        return buffer.first(*length);
    }
    if (bare == BareBytes::AsPayload) {
        return buffer.first(received);
    }
    return std::nullopt;
}

int CMyComm::Send(const RequestFrame& frame) {
    if (!m_bOpen) {
        refusals_.PortClosed();
        return 0;
    }
    return WriteFrame(frame) ? 1 : 0;
}

// A device ID of 0x0102 goes out as device 2.
int CMyComm::SendFan(std::uint16_t deviceId, std::uint16_t on) {
    return Send(FanFrame(Low8(deviceId), Low8(on)));
}

int CMyComm::SendBrightness(std::uint16_t deviceId, std::uint16_t channel,
                            std::uint16_t brightness) {
    return Send(BrightnessFrame(Low8(deviceId), Low8(channel), Low8(brightness)));
}

int CMyComm::SendWorkMode(std::uint16_t deviceId, std::uint16_t channel, std::uint16_t mode) {
    return Send(WorkModeFrame(Low8(deviceId), Low8(channel), Low8(mode)));
}

int CMyComm::SendOnDelay(std::uint16_t deviceId, std::uint16_t channel, std::uint16_t delay) {
    return Send(OnDelayFrame(Low8(deviceId), Low8(channel), Low8(delay)));
}

int CMyComm::SendOffDelay(std::uint16_t deviceId, std::uint16_t channel, std::uint16_t delay) {
    return Send(OffDelayFrame(Low8(deviceId), Low8(channel), Low8(delay)));
}

int CMyComm::SendChannelEnable(std::uint16_t deviceId, std::uint16_t channel,
                               std::uint16_t enable) {
    return Send(ChannelEnableFrame(Low8(deviceId), Low8(channel), Low8(enable)));
}

int CMyComm::SendStepBrightness(std::uint16_t channel, std::uint16_t product, std::uint16_t step,
                                std::uint16_t brightness) {
    // The brightness is one byte before it is split, so only 255 gets a high digit.
    return Send(StepBrightnessFrame(Low8(channel), Low8(product), Low8(step), Low8(brightness)));
}

int CMyComm::SendStepTime(std::uint16_t channel, std::uint16_t product, std::uint16_t step,
                          std::uint16_t time) {
    // The time is not cut: StepTimeFrame carries it as base-255 digits, so 999 is 3·255 + 234.
    return Send(StepTimeFrame(Low8(channel), Low8(product), Low8(step), time));
}

}  // namespace lumet
