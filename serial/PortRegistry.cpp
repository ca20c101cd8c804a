/*
 * Gives each serial device a lasting Com number, stored in an INI file under the ports group as
 * ComN = identity. If WhyNotRead rejects the file, numbers live only in memory. Refresh frees
 * numbers whose devices have become kernel consoles, scans the by-id folder and the system's tty
 * list, and gives each new identity the lowest free number, saving it at once. The queries call
 * ScanOnce, so the first of them runs the first scan, and Watch rescans and then calls back
 * whenever a watched folder changes.
 */
#include "serial/PortRegistry.h"

#include <sys/stat.h>

#include <QStandardPaths>
#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "serial/SystemDevices.h"

namespace lumet {

namespace {

namespace fs = std::filesystem;

const char* const kGroup = "ports";

// Key(7) is "Com7"; Load treats any key that differs from Key of its own number as foreign.
QString Key(int port) {
    return QStringLiteral("Com%1").arg(port);
}

// The kernel's name of the device a path leads to: ttyUSB0 for a by-id link.
std::string KernelName(const std::string& path) {
    std::error_code broken;
    const fs::path device = fs::canonical(path, broken);
    // When the link cannot be resolved, for example an unplugged adapter's dangling link, the
    // path's own file name is used instead, and it then matches no console.
    return (broken ? fs::path(path) : device).filename().string();
}

// Where QSettings keeps Lumet's settings on Linux.
std::string UserSettingsFile() {
    return (QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
            QStringLiteral("/Lumet/Lumet.conf"))
        .toStdString();
}

// The 20 Com numbers' lines take a few kilobytes; a larger file is no port settings file, and
// reading it whole would take the start's time and memory.
constexpr std::uintmax_t kLargestFile = 1024 * 1024;

// Reading a FIFO or a terminal would wait for a writer and block the start: only a regular
// file (or none yet) of a port settings file's size is read. Why the path is not, or nothing.
std::string WhyNotRead(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return {};
    }
    if (S_ISREG(status.st_mode)) {
        const auto size = static_cast<std::uintmax_t>(status.st_size);
        // A regular file of 2000000 bytes exceeds 1048576, so it is reported with the limit given
        // as 1 MiB.
        return size <= kLargestFile
                   ? std::string()
                   : "is " + std::to_string(size) +
                         " bytes, larger than a port settings file can be (" +
                         std::to_string(kLargestFile / 1024 / 1024) + " MiB at most)";
    }
    if (S_ISFIFO(status.st_mode)) {
        return "is a FIFO, not a regular file";
    }
    if (S_ISDIR(status.st_mode)) {
        return "is a folder, not a regular file";
    }
    if (S_ISSOCK(status.st_mode)) {
        return "is a socket, not a regular file";
    }
    return "is a device, not a regular file";
}

}  // namespace

PortRegistry::PortRegistry(Sources sources)
    : sources_(std::move(sources)),
      file_(sources_.settingsFile.empty() ? UserSettingsFile() : sources_.settingsFile) {
    // A rejected file is never handed to QSettings, so settings_ stays null and Keep writes
    // nothing.
    if (const std::string why = WhyNotRead(file_); !why.empty()) {
        fileProblem_ =
            file_ + " " + why + ": the ports are numbered anew and the numbers are not kept";
    } else {
        settings_ =
            std::make_unique<QSettings>(QString::fromStdString(file_), QSettings::IniFormat);
        Load();
    }
    // This also covers the faults Load found, so every file problem is logged once, at
    // construction.
    if (!fileProblem_.empty()) {
        qWarning("%s", fileProblem_.c_str());
    }
}

void PortRegistry::Load() {
    settings_->beginGroup(kGroup);
    const QStringList keys = settings_->childKeys();
    QStringList withNul;
    qsizetype foreign = 0;
    for (const QString& key : keys) {
        bool isNumber = false;
        // Com-1 fails the range test, and Com03 parses as 3 but differs from Key(3), "Com3", so
        // both count as foreign; Com0 is accepted.
        const int port = key.startsWith(QStringLiteral("Com")) ? key.mid(3).toInt(&isNumber) : -1;
        if (!isNumber || port < 0 || port > kHighestNumber || Key(port) != key) {
            ++foreign;
            continue;
        }
        const QString identity = settings_->value(key).toString();
        // A value that holds a NUL is reported by its key, while an empty value is dropped without
        // any report.
        if (identity.contains(QChar(0))) {
            withNul << key;
        } else if (!identity.isEmpty()) {
            numbers_[port] = identity.toStdString();
        }
    }
    settings_->endGroup();
    std::vector<std::string> faults;
    if (!withNul.isEmpty()) {
        faults.push_back(withNul.join(QStringLiteral(", ")).toStdString() +
                         (withNul.size() == 1 ? " holds a NUL character and is ignored"
                                              : " hold a NUL character and are ignored"));
    }
    if (foreign > 0) {
        faults.push_back(std::to_string(foreign) + " entries are no Com number from 0 to " +
                         std::to_string(kHighestNumber) + " and are ignored");
    }
    if (settings_->status() == QSettings::FormatError) {
        faults.push_back("lines that are no NAME=VALUE entries are ignored");
    }
    for (const std::string& fault : faults) {
        // The faults join into one line after the file's name, as "FILE: FAULT; FAULT".
        fileProblem_ += (fileProblem_.empty() ? file_ + ": " : "; ") + fault;
    }
}

std::vector<PortRegistry::Device> PortRegistry::Scan(const std::set<std::string>& consoles) const {
    std::vector<Device> devices;
    const std::vector<SystemSerialDevice> system =
        sources_.sysClassTty.empty()
            ? std::vector<SystemSerialDevice>()
            : SystemSerialDevices(sources_.sysClassTty, sources_.devFolder, sources_.consoles);
    const auto descriptionAt = [&system](const std::string& path) -> std::string {
        for (const SystemSerialDevice& device : system) {
            if (device.path == path) {
                return device.description;
            }
        }
        return {};
    };
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(sources_.byIdFolder, error)) {
        std::error_code broken;
        const fs::path path = fs::canonical(entry.path(), broken);
        if (broken || consoles.count(path.filename().string()) != 0) {
            continue;
        }
        const std::string description = descriptionAt(path.string());
        // Each by-id entry records the link and the device it resolves to; its description comes
        // from the system list, or else is the link's file name.
        devices.push_back({entry.path().string(), path.string(),
                           description.empty() ? entry.path().filename().string() : description});
    }
    for (const SystemSerialDevice& device : system) {
        // A system device already among the entries by path is not added again; any other device
        // uses its kernel path as both path and identity.
        const bool named = std::any_of(devices.begin(), devices.end(), [&device](const Device& d) {
            return d.path == device.path;
        });
        if (!named) {
            devices.push_back({device.path, device.path, device.description});
        }
    }
    // Sorting by identity fixes the order in which new devices take numbers, whatever order the
    // folder listing gives.
    std::sort(devices.begin(), devices.end(),
              [](const Device& a, const Device& b) { return a.identity < b.identity; });
    return devices;
}

void PortRegistry::Keep(int port, const std::string* identity) {
    if (!settings_) {
        return;
    }
    settings_->beginGroup(kGroup);
    if (identity != nullptr) {
        settings_->setValue(Key(port), QString::fromStdString(*identity));
    } else {
        settings_->remove(Key(port));
    }
    settings_->endGroup();
    settings_->sync();
}

void PortRegistry::Number(const Device& device) {
    // A known identity keeps its number. Numbers of unplugged devices stay reserved, so with Com1
    // and Com2 taken, a new device gets Com3 even while Com1's device is away.
    const bool known = std::any_of(numbers_.begin(), numbers_.end(), [&device](const auto& n) {
        return n.second == device.identity;
    });
    if (known) {
        return;
    }
    for (int port = 1; port <= kHighestNumber; ++port) {
        if (numbers_.count(port) == 0) {
            numbers_[port] = device.identity;
            Keep(port, &device.identity);
            return;
        }
    }
    // With every number from 1 upward taken, the device gets none and Problem reports it; Com0 can
    // only come from the file and is never given out here.
    unnumbered_.push_back(device);
}

void PortRegistry::ScanOnce() {
    if (!scanned_) {
        Refresh();
    }
}

void PortRegistry::Release(const std::set<std::string>& consoles) {
    for (auto it = numbers_.begin(); it != numbers_.end();) {
        // A number whose device has become a console is removed from both the file and memory;
        // erasing through the iterator that erase returns keeps the loop valid.
        if (consoles.count(KernelName(it->second)) == 0) {
            ++it;
            continue;
        }
        Keep(it->first, nullptr);
        it = numbers_.erase(it);
    }
}

void PortRegistry::Refresh() {
    scanned_ = true;
    const std::set<std::string> consoles = KernelConsoles(sources_.sysClassTty, sources_.consoles);
    // Release runs before numbering so that freed numbers are reused in this same pass, and
    // unnumbered_ is rebuilt so that Problem reflects only the latest scan.
    Release(consoles);
    present_ = Scan(consoles);
    unnumbered_.clear();
    for (const Device& device : present_) {
        Number(device);
    }
}

std::string PortRegistry::Problem() {
    ScanOnce();
    std::string text = fileProblem_;
    if (!unnumbered_.empty()) {
        std::string devices;
        for (const Device& device : unnumbered_) {
            devices += (devices.empty() ? "" : ", ") + device.path;
        }
        text += (text.empty() ? "" : "; ") + std::string("every Com number from 1 to ") +
                std::to_string(kHighestNumber) + " is taken in " + file_ + ", so " + devices +
                (unnumbered_.size() == 1 ? " has" : " have") +
                " none: delete the lines of devices no longer used";
    }
    return text;
}

std::optional<std::string> PortRegistry::Remembered(int port) {
    ScanOnce();
    const auto it = numbers_.find(port);
    return it == numbers_.end() ? std::nullopt : std::optional<std::string>(it->second);
}

std::optional<PortRegistry::Device> PortRegistry::Present(int port) {
    const std::optional<std::string> identity = Remembered(port);
    // Remembered scans first if needed, and a port with no remembered identity matches nothing.
    for (const Device& device : present_) {
        if (identity && device.identity == *identity) {
            return device;
        }
    }
    return std::nullopt;
}

std::map<int, PortRegistry::Device> PortRegistry::PresentDevices() {
    ScanOnce();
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
    // A removed folder drops out of the watcher, so the folders are re-added before the rescan,
    // and changed_ runs after Refresh so it sees the new numbers.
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
          sources_.sysClassTty.empty() ? fs::path() : fs::path(sources_.devFolder)}) {
        std::error_code error;
        if (!folder.empty() && fs::is_directory(folder, error)) {
            folders << QString::fromStdString(folder.string());
        }
    }
    // WatchFolders runs on every change, so duplicates and folders already watched are skipped; a
    // folder that does not exist yet is added on a later change, once it appears.
    folders.removeDuplicates();
    const QStringList watched = watcher_->directories();
    for (const QString& folder : folders) {
        if (!watched.contains(folder)) {
            watcher_->addPath(folder);
        }
    }
}

}  // namespace lumet
