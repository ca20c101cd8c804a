#pragma once

#include <span>

namespace lumet {

// Writes every byte to an open file, through interruptions and short writes. Zero, or the
// errno of the write that failed (ENOSPC for one that took no byte).
int WriteAll(int descriptor, std::span<const char> bytes);

}  // namespace lumet
