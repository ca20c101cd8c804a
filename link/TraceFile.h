#pragma once

#include <fstream>
#include <string>

#include "link/TrafficTrace.h"

namespace lumet {

// Appends a trace's lines to a file, each flushed as it is written, so that a
// log survives a crash; listens for as long as it lives.
class TraceFile {
public:
    TraceFile(TrafficTrace& trace, const std::string& path);
    ~TraceFile();
    TraceFile(const TraceFile&) = delete;
    TraceFile& operator=(const TraceFile&) = delete;

    // False when the file could not be opened for writing; then nothing listens.
    bool IsOpen() const { return key_ >= 0; }

private:
    TrafficTrace& trace_;
    std::ofstream file_;
    int key_ = -1;
};

}  // namespace lumet
