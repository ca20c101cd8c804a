#include "link/TraceFile.h"

namespace lumet {

TraceFile::TraceFile(TrafficTrace& trace, const std::string& path)
    : trace_(trace), file_(path, std::ios::app) {
    if (file_) {
        key_ = trace_.Listen([this](const std::string& line) { file_ << line << std::endl; });
    }
}

TraceFile::~TraceFile() {
    if (IsOpen()) {
        trace_.Unlisten(key_);
    }
}

}  // namespace lumet
