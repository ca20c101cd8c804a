#pragma once

#include <chrono>
#include <cstddef>

// How long the controllers are given to answer: the window's waits, which the tools keep
// so that a silent controller costs as much there.
namespace lumet {

// One exchange's wait: `attempts` reads `interval` apart, each into at most
// `capacity` bytes. A silent controller costs interval x attempts either way.
struct ReplyWait {
    std::chrono::milliseconds interval;
    int attempts;
    std::size_t capacity;
};

namespace waits {
using namespace std::chrono_literals;
inline constexpr ReplyWait kProbe{300ms, 3, 10};
inline constexpr ReplyWait kSixChannelRead{100ms, 1, 64};
inline constexpr ReplyWait kProductStepRead{1500ms, 1, 1024};
inline constexpr ReplyWait kIdAssignment{100ms, 10, 100};
// The stored work modes are looked for every other second.
inline constexpr std::chrono::milliseconds kStoredModesInterval = 2000ms;
inline constexpr std::size_t kStoredModesCapacity = 100;
}  // namespace waits

}  // namespace lumet
