#pragma once

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

namespace lumet::testing {

// A FIFO, or a device node that is the kernel's "full" device (1, 7): every write to it
// fails with ENOSPC. False when the system does not permit it (a device node needs root).
inline bool MakeFifo(const std::filesystem::path& path) {
    return ::mkfifo(path.c_str(), 0644) == 0;
}
inline bool MakeFullDevice(const std::filesystem::path& path) {
    return ::mknod(path.c_str(), S_IFCHR | 0666, ::makedev(1, 7)) == 0;
}

// A tmpfs of a few pages mounted on a folder for as long as the object lives; Fill takes
// its last byte. Mounted() is false when the system does not permit mounting.
class SmallFilesystem {
public:
    explicit SmallFilesystem(std::filesystem::path folder) : folder_(std::move(folder)) {
        mounted_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                           "size=64k,mode=0700") == 0;
    }
    ~SmallFilesystem() {
        if (mounted_) {
            ::umount2(folder_.c_str(), MNT_DETACH);
        }
    }
    SmallFilesystem(const SmallFilesystem&) = delete;
    SmallFilesystem& operator=(const SmallFilesystem&) = delete;

    bool Mounted() const { return mounted_; }
    // True once a write has failed with ENOSPC.
    bool Fill() const {
        const int file =
            ::open((folder_ / "filler").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        const std::vector<char> block(512, 'x');
        while (file >= 0 && ::write(file, block.data(), block.size()) > 0) {
        }
        const bool full = errno == ENOSPC;
        ::close(file);
        return full;
    }

private:
    std::filesystem::path folder_;
    bool mounted_ = false;
};

}  // namespace lumet::testing
