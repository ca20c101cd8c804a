#include "link/TraceFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "link/WriteAll.h"

namespace lumet {

TraceFile::TraceFile(TrafficTrace& trace, const std::string& path) : trace_(trace) {
    descriptor_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (descriptor_ < 0) {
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
