#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <random>
#include <span>
#include <vector>

#include "sim/ControllerLine.h"
#include "support/FakeSerialLibrary.h"

namespace lumet::testing {

// A line between the host's port and the simulator's controllers that hands
// each reply over `delay` after its request, and may carry noise all along.
// Its clock moves only when the host sleeps: give Pass every sleep.
class SlowLine {
public:
    SlowLine(FakeSerialLibrary& serial, sim::ControllerLine& controllers,
             std::chrono::milliseconds delay, std::size_t noisePerMillisecond = 0)
        : serial_(serial), delay_(delay), noisePerMillisecond_(noisePerMillisecond) {
        serial_.responder = [this, &controllers](std::span<const std::uint8_t> frame) {
            if (std::vector<std::uint8_t> reply = controllers.Receive(frame); !reply.empty()) {
                due_.push_back({now_ + delay_, std::move(reply)});
            }
            return std::vector<std::uint8_t>{};
        };
    }

    // Time passes: noise arrives each millisecond, and every reply when it is due.
    void Pass(std::chrono::milliseconds duration) {
        const std::chrono::milliseconds end = now_ + duration;
        for (;;) {
            while (!due_.empty() && due_.front().at <= now_) {
                const std::vector<std::uint8_t>& reply = due_.front().bytes;
                serial_.pending.insert(serial_.pending.end(), reply.begin(), reply.end());
                due_.pop_front();
            }
            if (now_ >= end) {
                return;
            }
            now_ += std::chrono::milliseconds(1);
            for (std::size_t i = 0; i < noisePerMillisecond_; ++i) {
                serial_.pending.push_back(static_cast<std::uint8_t>(noise_()));
            }
        }
    }

private:
    struct Reply {
        std::chrono::milliseconds at;
        std::vector<std::uint8_t> bytes;
    };

    FakeSerialLibrary& serial_;
    std::chrono::milliseconds delay_;
    std::size_t noisePerMillisecond_;
    std::chrono::milliseconds now_{0};
    std::deque<Reply> due_;
    std::minstd_rand noise_;
};

}  // namespace lumet::testing
