#pragma once

#include <QSerialPort>
#include <map>
#include <memory>
#include <set>

#include "link/SerialLibrary.h"
#include "serial/PortRegistry.h"

namespace lumet {

// The serial operations on QtSerialPort, synchronous on the calling thread:
// a write returns once the bytes are with the driver, a read takes only what
// the driver already holds. Needs a QCoreApplication.
class QtSerialLibrary final : public SerialLibrary {
public:
    explicit QtSerialLibrary(PortRegistry::Sources sources = {});
    ~QtSerialLibrary() override;

    std::int32_t Open(std::int32_t port) override;
    std::int32_t Configure(std::int32_t port, std::int32_t baudCode,
                           std::int32_t modeCode) override;
    std::int32_t Write(std::int32_t port, const std::uint8_t* data, std::int32_t length) override;
    std::int32_t Read(std::int32_t port, std::uint8_t* data, std::int32_t size) override;
    std::int32_t Flush(std::int32_t port, std::int32_t code) override;
    std::int32_t Close(std::int32_t port) override;
    std::string LastError() const override;
    void SetLossHandler(LossHandler handler) override;
    PortDescription Describe(std::int32_t port) override;
    void SetPortsChangedHandler(std::function<void()> handler) override;
    // The device that port N opens now, if any.
    std::optional<std::string> DevicePath(std::int32_t port);
    // From now on port N opens this device, whatever LUMET_COM<N> or the
    // registry say (for a tool given a device path).
    void MapPort(std::int32_t port, std::string path) { mapped_[port] = std::move(path); }

private:
    // The device the user named for port N (MapPort, LUMET_COM<N>), if any.
    std::optional<std::string> NamedByHand(std::int32_t port) const;
    QSerialPort* Find(std::int32_t port);
    std::int32_t Fail(std::string reason);
    void WatchForLoss(std::int32_t port, QSerialPort* serial);
    void Lose(std::int32_t port, QSerialPort* serial);

    std::map<std::int32_t, std::unique_ptr<QSerialPort>> ports_;
    std::map<std::int32_t, std::string> mapped_;
    std::string lastError_;
    // Ports whose device has gone, until the caller closes them.
    std::set<const QSerialPort*> losing_;
    LossHandler lossHandler_;
    PortRegistry registry_;
};

}  // namespace lumet
