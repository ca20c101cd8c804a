#include "serial/QtSerialLibrary.h"

#include <poll.h>
#include <sys/file.h>

#include <QTimer>
#include <filesystem>

#include "serial/OpenFailure.h"
#include "serial/PortPath.h"

namespace lumet {

namespace {

// A frame is at most 11 bytes, a few milliseconds at 19200 baud; this only
// bounds the wait when the driver stops taking bytes (a vanished adapter).
constexpr std::chrono::milliseconds kWriteTimeout{1000};

std::string NotOpen(std::int32_t port) {
    return "port " + std::to_string(port) + " is not open";
}

// A device that has hung up (a pulled adapter, a closed pseudo-terminal)
// reports end of file forever: every wait for input returns at once.
bool HasHungUp(QSerialPort& serial) {
    pollfd descriptor{static_cast<int>(serial.handle()), POLLIN, 0};
    return ::poll(&descriptor, 1, 0) == 1 && (descriptor.revents & (POLLHUP | POLLERR | POLLNVAL));
}

}  // namespace

QtSerialLibrary::QtSerialLibrary(PortRegistry::Sources sources) : registry_(std::move(sources)) {}
QtSerialLibrary::~QtSerialLibrary() = default;

QSerialPort* QtSerialLibrary::Find(std::int32_t port) {
    const auto it = ports_.find(port);
    return it == ports_.end() ? nullptr : it->second.get();
}

std::int32_t QtSerialLibrary::Fail(std::string reason) {
    lastError_ = std::move(reason);
    return -1;
}

std::int32_t QtSerialLibrary::Open(std::int32_t port) {
    if (port < 0) {
        return Fail("no port is chosen in the port list");
    }
    const std::optional<std::string> device = DevicePath(port);
    if (!device) {
        return Fail(DescribeMissingPort(port, registry_.Remembered(port),
                                        registry_.PresentDevices(), registry_.Problem()));
    }
    const std::optional<std::int32_t> numbered =
        NamedByHand(port) ? std::nullopt : std::optional<std::int32_t>(port);
    const std::string& path = *device;
    if (Find(port) != nullptr) {
        return Fail(path + ": already open");
    }
    // Qt names its lock file after the port name and its exclusive-use flag does not stop
    // root: the device itself is locked, so that a link and the device's own path, or two
    // links, cannot open it twice.
    std::error_code unresolved;
    const std::filesystem::path real = std::filesystem::canonical(path, unresolved);
    auto serial = std::make_unique<QSerialPort>();
    serial->setObjectName(QString::fromStdString(path));
    serial->setPortName(QString::fromStdString(unresolved ? path : real.string()));
    if (!serial->open(QIODevice::ReadWrite)) {
        return Fail(DescribeOpenFailure(numbered, path, serial->errorString().toStdString()));
    }
    if (::flock(static_cast<int>(serial->handle()), LOCK_EX | LOCK_NB) != 0) {
        serial->close();
        return Fail(DescribeOpenFailure(numbered, path, "another program holds a lock on it"));
    }
    WatchForLoss(port, serial.get());
    ports_.emplace(port, std::move(serial));
    return 0;
}

void QtSerialLibrary::WatchForLoss(std::int32_t port, QSerialPort* serial) {
    QObject::connect(serial, &QSerialPort::errorOccurred, serial,
                     [this, port, serial](QSerialPort::SerialPortError error) {
                         const bool gone = error == QSerialPort::ResourceError ||
                                           (error != QSerialPort::NoError && HasHungUp(*serial));
                         if (!gone || !losing_.insert(serial).second) {
                             return;
                         }
                         // Qt is inside its own notifier here; stop listening once it is back.
                         QTimer::singleShot(0, serial,
                                            [this, port, serial] { Lose(port, serial); });
                     });
}

// Closing the device stops Qt's read notifier, which would otherwise fire
// without end on the hung-up descriptor.
void QtSerialLibrary::Lose(std::int32_t port, QSerialPort* serial) {
    serial->close();
    if (lossHandler_) {
        lossHandler_(port);
    }
}

std::optional<std::string> QtSerialLibrary::NamedByHand(std::int32_t port) const {
    if (const auto it = mapped_.find(port); it != mapped_.end()) {
        return it->second;
    }
    return PortOverride(port);
}

std::optional<std::string> QtSerialLibrary::DevicePath(std::int32_t port) {
    if (std::optional<std::string> named = NamedByHand(port)) {
        return named;
    }
    // A device plugged in a moment ago counts, whether or not its notification has come.
    registry_.Refresh();
    const std::optional<PortRegistry::Device> device = registry_.Present(port);
    return device ? std::optional<std::string>(device->path) : std::nullopt;
}

SerialLibrary::PortDescription QtSerialLibrary::Describe(std::int32_t port) {
    if (const std::optional<std::string> mapped = PortOverride(port)) {
        return {true, true, *mapped, *mapped};
    }
    if (const std::optional<PortRegistry::Device> device = registry_.Present(port)) {
        return {true, true, device->path, device->description};
    }
    const std::optional<std::string> identity = registry_.Remembered(port);
    return {identity.has_value(), false, identity.value_or(""), ""};
}

void QtSerialLibrary::SetPortsChangedHandler(std::function<void()> handler) {
    registry_.Watch(std::move(handler));
}

void QtSerialLibrary::SetLossHandler(LossHandler handler) {
    lossHandler_ = std::move(handler);
}

std::int32_t QtSerialLibrary::Configure(std::int32_t port, std::int32_t baudCode,
                                        std::int32_t modeCode) {
    QSerialPort* serial = Find(port);
    if (serial == nullptr) {
        return Fail(NotOpen(port));
    }
    if (baudCode != kBaud19200 || modeCode != kMode8N1) {
        return Fail("unsupported line settings " + std::to_string(baudCode) + "/" +
                    std::to_string(modeCode));
    }
    // QSerialPort opens the device in raw mode; these complete 19200 8N1 without flow control.
    const bool applied =
        serial->setBaudRate(QSerialPort::Baud19200) && serial->setDataBits(QSerialPort::Data8) &&
        serial->setParity(QSerialPort::NoParity) && serial->setStopBits(QSerialPort::OneStop) &&
        serial->setFlowControl(QSerialPort::NoFlowControl);
    return applied ? 0 : Fail(serial->errorString().toStdString());
}

std::int32_t QtSerialLibrary::Write(std::int32_t port, const std::uint8_t* data,
                                    std::int32_t length) {
    QSerialPort* serial = Find(port);
    if (serial == nullptr) {
        return Fail(NotOpen(port));
    }
    if (data == nullptr || length <= 0) {
        return 0;
    }
    const qint64 queued = serial->write(reinterpret_cast<const char*>(data), length);
    const bool sent =
        queued == length && (serial->bytesToWrite() == 0 ||
                             serial->waitForBytesWritten(static_cast<int>(kWriteTimeout.count())));
    if (!sent) {
        // Drop what is left so that a half frame does not go out before the next one.
        serial->clear(QSerialPort::Output);
        return Fail(serial->objectName().toStdString() + ": write failed (" +
                    serial->errorString().toStdString() + ")");
    }
    return length;
}

std::int32_t QtSerialLibrary::Read(std::int32_t port, std::uint8_t* data, std::int32_t size) {
    QSerialPort* serial = Find(port);
    if (serial == nullptr) {
        return Fail(NotOpen(port));
    }
    if (data == nullptr || size <= 0) {
        return 0;
    }
    // Without a running event loop QSerialPort learns of received bytes only
    // when asked; a zero wait moves what the driver holds into its buffer.
    qint64 held = serial->bytesAvailable();
    while (held < size && serial->waitForReadyRead(0) && serial->bytesAvailable() > held) {
        held = serial->bytesAvailable();
    }
    const qint64 taken = serial->read(reinterpret_cast<char*>(data), size);
    return taken < 0 ? Fail(serial->errorString().toStdString()) : static_cast<std::int32_t>(taken);
}

std::int32_t QtSerialLibrary::Flush(std::int32_t port, std::int32_t code) {
    QSerialPort* serial = Find(port);
    if (serial == nullptr) {
        return Fail(NotOpen(port));
    }
    if (code != kFlushInput) {
        return Fail("unsupported flush code " + std::to_string(code));
    }
    return serial->clear(QSerialPort::Input) ? 0 : Fail(serial->errorString().toStdString());
}

std::int32_t QtSerialLibrary::Close(std::int32_t port) {
    QSerialPort* serial = Find(port);
    if (serial == nullptr) {
        return Fail(NotOpen(port));
    }
    losing_.erase(serial);
    ports_.erase(port);
    return 0;
}

std::string QtSerialLibrary::LastError() const {
    return lastError_;
}

}  // namespace lumet
