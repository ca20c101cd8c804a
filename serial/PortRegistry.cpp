#include "serial/PortRegistry.h"

#include <QSerialPortInfo>
#include <algorithm>
#include <filesystem>

namespace lumet {

namespace {

namespace fs = std::filesystem;

const char* const kGroup = "ports";

QString Key(int port) {
    return QStringLiteral("Com%1").arg(port);
}

// "FT232R USB UART (A10K3XQZ)" from what the system tells of the device.
std::string DescriptionOf(const QSerialPortInfo& info) {
    std::string text = info.description().toStdString();
    if (!info.serialNumber().isEmpty()) {
        text += (text.empty() ? "" : " ") + ("(" + info.serialNumber().toStdString() + ")");
    }
    return text;
}

}  // namespace

PortRegistry::PortRegistry(Sources sources)
    : sources_(std::move(sources)),
      settings_(sources_.settingsFile.empty()
                    ? std::make_unique<QSettings>(QStringLiteral("Lumet"), QStringLiteral("Lumet"))
                    : std::make_unique<QSettings>(QString::fromStdString(sources_.settingsFile),
                                                  QSettings::IniFormat)) {
    settings_->beginGroup(kGroup);
    for (int port = 0; port <= kHighestNumber; ++port) {
        const QString identity = settings_->value(Key(port)).toString();
        if (!identity.isEmpty()) {
            numbers_[port] = identity.toStdString();
        }
    }
    settings_->endGroup();
    Refresh();
}

std::vector<PortRegistry::Device> PortRegistry::Scan() const {
    std::vector<Device> devices;
    const QList<QSerialPortInfo> system =
        sources_.systemPorts ? QSerialPortInfo::availablePorts() : QList<QSerialPortInfo>();
    const auto infoAt = [&system](const std::string& path) -> const QSerialPortInfo* {
        for (const QSerialPortInfo& info : system) {
            if (info.systemLocation().toStdString() == path) {
                return &info;
            }
        }
        return nullptr;
    };
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(sources_.byIdFolder, error)) {
        std::error_code broken;
        const fs::path path = fs::canonical(entry.path(), broken);
        if (broken) {
            continue;
        }
        const QSerialPortInfo* info = infoAt(path.string());
        devices.push_back(
            {entry.path().string(), path.string(),
             info != nullptr ? DescriptionOf(*info) : entry.path().filename().string()});
    }
    for (const QSerialPortInfo& info : system) {
        const std::string path = info.systemLocation().toStdString();
        const bool named = std::any_of(devices.begin(), devices.end(),
                                       [&path](const Device& d) { return d.path == path; });
        if (!named) {
            devices.push_back({path, path, DescriptionOf(info)});
        }
    }
    std::sort(devices.begin(), devices.end(),
              [](const Device& a, const Device& b) { return a.identity < b.identity; });
    return devices;
}

void PortRegistry::Number(const Device& device) {
    const bool known = std::any_of(numbers_.begin(), numbers_.end(), [&device](const auto& n) {
        return n.second == device.identity;
    });
    if (known) {
        return;
    }
    for (int port = 1; port <= kHighestNumber; ++port) {
        if (numbers_.count(port) == 0) {
            numbers_[port] = device.identity;
            settings_->beginGroup(kGroup);
            settings_->setValue(Key(port), QString::fromStdString(device.identity));
            settings_->endGroup();
            settings_->sync();
            return;
        }
    }
}

void PortRegistry::Refresh() {
    present_ = Scan();
    for (const Device& device : present_) {
        Number(device);
    }
}

std::optional<std::string> PortRegistry::Remembered(int port) const {
    const auto it = numbers_.find(port);
    return it == numbers_.end() ? std::nullopt : std::optional<std::string>(it->second);
}

std::optional<PortRegistry::Device> PortRegistry::Present(int port) const {
    const std::optional<std::string> identity = Remembered(port);
    for (const Device& device : present_) {
        if (identity && device.identity == *identity) {
            return device;
        }
    }
    return std::nullopt;
}

std::map<int, PortRegistry::Device> PortRegistry::PresentDevices() const {
    std::map<int, Device> devices;
    for (const auto& [port, identity] : numbers_) {
        if (const std::optional<Device> device = Present(port)) {
            devices.emplace(port, *device);
        }
    }
    return devices;
}

void PortRegistry::Watch(std::function<void()> changed) {
    changed_ = std::move(changed);
    watcher_ = std::make_unique<QFileSystemWatcher>();
    QObject::connect(watcher_.get(), &QFileSystemWatcher::directoryChanged, [this] {
        WatchFolders();
        Refresh();
        if (changed_) {
            changed_();
        }
    });
    WatchFolders();
}

// The by-id folder comes and goes with the first and last adapter; /dev itself
// tells of devices without a by-id name and of the folder's return.
void PortRegistry::WatchFolders() {
    QStringList folders;
    for (const fs::path& folder :
         {fs::path(sources_.byIdFolder), fs::path(sources_.byIdFolder).parent_path(),
          sources_.systemPorts ? fs::path("/dev") : fs::path()}) {
        std::error_code error;
        if (!folder.empty() && fs::is_directory(folder, error)) {
            folders << QString::fromStdString(folder.string());
        }
    }
    folders.removeDuplicates();
    const QStringList watched = watcher_->directories();
    for (const QString& folder : folders) {
        if (!watched.contains(folder)) {
            watcher_->addPath(folder);
        }
    }
}

}  // namespace lumet
