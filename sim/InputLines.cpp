/*
 * Splits standard-input bytes into newline-ended lines, keeping an unfinished line in line_
 * between calls and setting dropping_ while an overlong line is being skipped.
 */
#include "sim/InputLines.h"

namespace lumet::sim {

InputLines::Result InputLines::Feed(std::span<const char> bytes) {
    Result result;
    for (const char byte : bytes) {
        if (byte == '\n') {
            if (!dropping_) {
                result.lines.push_back(std::move(line_));
            }
            line_.clear();
            dropping_ = false;
        } else if (dropping_) {
            continue;
        } else if (line_.size() == kMaxLength) {
            result.errors.push_back("input line longer than " + std::to_string(kMaxLength) +
                                    " characters; ignored");
            line_.clear();
            dropping_ = true;
        } else {
            line_.push_back(byte);
        }
    }
    return result;
}

}  // namespace lumet::sim
