#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace lumet::testing {

// A file's whole content; empty when it cannot be read.
inline std::string FileText(const std::filesystem::path& path) {
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

}  // namespace lumet::testing
