#include "link/TraceFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "link/WriteAll.h"

namespace lumet {

TraceFile::TraceFile(TrafficTrace& trace, const std::string& path) : trace_(trace) {
    // Opened without blocking, so that a FIFO nobody reads fails at once (ENXIO)
    // rather than hold the program before its first frame; the lines are then
    // written blocking, as to any file.
    descriptor_ =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0666);
    if (descriptor_ < 0 || ::fcntl(descriptor_, F_SETFL, O_APPEND) != 0) {
        failure_ = std::generic_category().message(errno);
        return;
    }
    key_ = trace_.Listen([this](const std::string& line) { Append(line); });
}

TraceFile::~TraceFile() {
    if (IsOpen()) {
        trace_.Unlisten(key_);
    }
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

void TraceFile::OnFailure(FailureHandler handler) {
    onFailure_ = std::move(handler);
    if (failure_ && onFailure_) {
        onFailure_(*failure_);
    }
}

void TraceFile::Append(const std::string& line) {
    const std::string text = line + "\n";
    if (const int error = WriteAll(descriptor_, text)) {
        Fail(error);
    }
}

void TraceFile::Fail(int error) {
    trace_.Unlisten(key_);
    key_ = -1;
    failure_ = std::generic_category().message(error);
    if (onFailure_) {
        onFailure_(*failure_);
    }
}

}  // namespace lumet
