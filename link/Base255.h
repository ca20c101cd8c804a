#pragma once

#include <cstdint>

namespace lumet {

// Values wider than a byte travel as two base-255 digits (not 256):
// value = high * 255 + low, low in 0..254.
struct Base255Digits {
    std::uint8_t high;
    std::uint8_t low;
};

// The high digit keeps only its low 8 bits, so values from 65280 on wrap to a high digit of 0.
constexpr Base255Digits SplitBase255(std::uint16_t value) {
    return {static_cast<std::uint8_t>(value / 255), static_cast<std::uint8_t>(value % 255)};
}

constexpr std::uint16_t JoinBase255(std::uint8_t high, std::uint8_t low) {
    return static_cast<std::uint16_t>(high * 255 + low);
}

}  // namespace lumet
