#pragma once

#include <span>
#include <string>
#include <vector>

namespace lumet::sim {

// Splits what arrives on the simulator's standard input into command lines.
// A line is at most kMaxLength characters: a longer one is dropped whole,
// with one error, and the next line is read as usual. Each byte is looked at
// once, so no input, however long, costs more than its length.
class InputLines {
public:
    static constexpr std::size_t kMaxLength = 256;

    struct Result {
        std::vector<std::string> lines;
        std::vector<std::string> errors;
    };
    Result Feed(std::span<const char> bytes);

private:
    std::string line_;
    bool dropping_ = false;
};

}  // namespace lumet::sim
