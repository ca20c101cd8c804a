#include "settings/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <tuple>
#include <utility>

#include "link/WriteAll.h"

namespace lumet::settings {

namespace {

std::string SystemReason(int error) {
    return std::generic_category().message(error);
}

// Why a path that exists cannot stand for a file; nothing for a regular file.
std::optional<std::string> NotRegular(mode_t mode) {
    switch (mode & S_IFMT) {
        case S_IFREG:
            return std::nullopt;
        case S_IFDIR:
            return "is a directory";
        case S_IFIFO:
            return "is a FIFO";
        case S_IFCHR:
            return "is a character device";
        case S_IFBLK:
            return "is a block device";
        case S_IFSOCK:
            return "is a socket";
        default:
            return "is not a regular file";
    }
}

// Why a path names no file, before anything looks it up: it is empty (rename would then say
// "Device or resource busy"), or a symbolic link to what does not exist; nothing otherwise.
std::optional<std::string> NamesNoFile(const std::string& path) {
    if (path.empty()) {
        return "no file name given";
    }
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode) ||
        ::stat(path.c_str(), &status) == 0 || errno != ENOENT) {
        return std::nullopt;
    }
    std::error_code unreadable;
    const std::filesystem::path target = std::filesystem::read_symlink(path, unreadable);
    return unreadable ? std::nullopt
                      : std::optional<std::string>("is a symbolic link to " + target.string() +
                                                   ", which does not exist");
}

// The old file's owner and group for the new one. Only root may give a file away; anyone
// else keeps the group where they are in it, and the file is otherwise theirs, as any file
// they write.
void KeepOwner(int descriptor, const struct stat& old) {
    if (::fchown(descriptor, old.st_uid, old.st_gid) != 0) {
        std::ignore = ::fchown(descriptor, static_cast<uid_t>(-1), old.st_gid);
    }
}

// A file that is being written: removed again unless it has taken the target's place.
class Temporary {
public:
    ~Temporary() {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
        if (!path_.empty()) {
            ::unlink(path_.c_str());
        }
    }
    // A fresh name in the target's folder, so that the rename stays on one filesystem; the
    // permissions given are narrowed by the umask, as for any new file.
    bool Create(const std::filesystem::path& target, mode_t permissions) {
        // Appended, not "." + name: GCC 12 at -O2 warns falsely (-Wrestrict) on that.
        std::string hidden = ".";
        hidden += target.filename().string();
        hidden += '.';
        const std::string stem =
            (target.parent_path() / hidden).string() + std::to_string(::getpid()) + "-";
        for (int attempt = 0; descriptor_ < 0; ++attempt) {
            path_ = stem + std::to_string(attempt);
            descriptor_ =
                ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, permissions);
            if (descriptor_ < 0 && errno != EEXIST) {
                path_.clear();
                return false;
            }
        }
        return true;
    }
    bool Write(std::span<const char> bytes) {
        errno = WriteAll(descriptor_, bytes);
        return errno == 0;
    }
    // Every byte on the disk, then the file in the target's place.
    bool Commit(const std::filesystem::path& target) {
        const int descriptor = std::exchange(descriptor_, -1);
        if (::fsync(descriptor) != 0) {
            const int error = errno;
            ::close(descriptor);
            errno = error;
            return false;
        }
        if (::close(descriptor) != 0 || ::rename(path_.c_str(), target.c_str()) != 0) {
            return false;
        }
        path_.clear();
        return true;
    }
    int Descriptor() const { return descriptor_; }

private:
    std::string path_;
    int descriptor_ = -1;
};

// The rename is on disk once the folder is. The file is in place whatever this says: some
// filesystems cannot sync a folder, and theirs is as durable as they make it.
void SyncFolder(const std::filesystem::path& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

}  // namespace

std::optional<std::string> WriteWhole(const std::string& path, std::span<const char> bytes) {
    if (auto reason = NamesNoFile(path)) {
        return reason;
    }
    std::filesystem::path target = path;
    struct stat status {};
    if (::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
        char* resolved = ::realpath(path.c_str(), nullptr);
        if (resolved == nullptr) {
            return SystemReason(errno);
        }
        target = resolved;
        std::free(resolved);
    }
    std::optional<struct stat> old;  // its permissions are kept, which the umask must not narrow
    if (::stat(target.c_str(), &status) == 0) {
        if (const auto reason = NotRegular(status.st_mode)) {
            return reason;
        }
        // Replacing takes only the folder's permission; the file's own is honoured too.
        if (::access(target.c_str(), W_OK) != 0) {
            return SystemReason(errno);
        }
        old = status;
    } else if (errno != ENOENT) {
        return SystemReason(errno);
    }
    if (target.parent_path().empty()) {
        target = std::filesystem::path(".") / target;
    }
    Temporary file;
    if (!file.Create(target, old ? old->st_mode & 07777 : 0666)) {
        return SystemReason(errno);
    }
    // The owner first: a change of owner clears the set-ID bits that the mode then restores.
    if (old) {
        KeepOwner(file.Descriptor(), *old);
    }
    if ((old && ::fchmod(file.Descriptor(), old->st_mode & 07777) != 0) || !file.Write(bytes) ||
        !file.Commit(target)) {
        return SystemReason(errno);
    }
    SyncFolder(target.parent_path());
    return std::nullopt;
}

std::variant<QByteArray, std::string> ReadWhole(const std::string& path, std::size_t limit) {
    if (auto reason = NamesNoFile(path)) {
        return *reason;
    }
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return SystemReason(errno);
    }
    if (const auto reason = NotRegular(status.st_mode)) {
        return *reason;
    }
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        return SystemReason(errno);
    }
    QByteArray text;
    std::optional<std::string> fault;
    if (::fstat(descriptor, &status) != 0) {
        fault = SystemReason(errno);
    } else {
        fault = NotRegular(status.st_mode);
    }
    while (!fault && static_cast<std::size_t>(text.size()) <= limit) {
        char chunk[16384];
        const ssize_t read = ::read(descriptor, chunk, sizeof chunk);
        if (read < 0 && errno == EINTR) {
            continue;
        }
        if (read < 0) {
            fault = SystemReason(errno);
        } else if (read == 0) {
            break;
        } else {
            text.append(chunk, read);
        }
    }
    ::close(descriptor);
    if (fault) {
        return *fault;
    }
    return text.left(static_cast<qsizetype>(limit + 1));
}

}  // namespace lumet::settings
