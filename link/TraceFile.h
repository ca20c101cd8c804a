#pragma once

#include <functional>
#include <optional>
#include <string>

#include "link/TrafficTrace.h"

namespace lumet {

// Appends a trace's lines to a file, each written through as it comes, so that a log
// survives a crash; listens for as long as it lives. A file that cannot be opened, or a line
// that cannot be written whole (a full disk), ends the listening: the file then holds the
// lines before the failure and no later ones.
class TraceFile {
public:
    // Told once, with the system's reason ("No space left on device").
    using FailureHandler = std::function<void(const std::string& reason)>;

    TraceFile(TrafficTrace& trace, const std::string& path);
    ~TraceFile();
    TraceFile(const TraceFile&) = delete;
    TraceFile& operator=(const TraceFile&) = delete;

    // False when the file could not be opened for writing or has failed since.
    bool IsOpen() const { return key_ >= 0; }
    // Why the file takes no lines: at once for a failure that has happened already.
    void OnFailure(FailureHandler handler);
    const std::optional<std::string>& Failure() const { return failure_; }

private:
    void Append(const std::string& line);
    void Fail(int error);

    TrafficTrace& trace_;
    int descriptor_ = -1;
    int key_ = -1;
    std::optional<std::string> failure_;
    FailureHandler onFailure_;
};

}  // namespace lumet
