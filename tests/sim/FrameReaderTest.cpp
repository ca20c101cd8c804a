/*
 * Tests FrameReader, which cuts a byte stream into whole request frames. Bytes that do not form a
 * valid frame are kept as skipped noise, returned by TakeSkipped. A partial frame is held until
 * its remaining bytes arrive in later calls to Feed.
 */
#include <gtest/gtest.h>

#include "sim/FrameReader.h"

namespace lumet::sim {
namespace {

const Bytes kProbe0{0xAB, 0xBA, 0x03, 0x10, 0xFC, 0x00};
// The length byte counts the bytes after it: 3 in kProbe0 and 5 in kMode.
const Bytes kMode{0xAB, 0xBA, 0x05, 0x11, 0x00, 0x32, 0x00, 0x01};

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

TEST(FrameReader, CutsTheStreamIntoFrames) {
    struct Case {
        const char* name;
        Bytes stream;
        std::vector<Bytes> frames;
        Bytes noise;
    };
    // Each case lists the frames that should come out and the exact noise bytes, in order. A
    // cut-off frame, an unknown command or class, or a length that does not match its command is
    // skipped whole once the following valid frame is found.
    const Case cases[] = {
        {"two frames back to back", Join({kProbe0, kMode}), {kProbe0, kMode}, {}},
        {"noise before a frame", Join({{0x00, 0xAB, 0x13}, kMode}), {kMode}, {0x00, 0xAB, 0x13}},
        {"a cut-off frame, then a whole one",
         Join({{0xAB, 0xBA, 0x05, 0x11, 0x00}, kProbe0}),
         {kProbe0},
         {0xAB, 0xBA, 0x05, 0x11, 0x00}},
        {"unknown command",
         Join({{0xAB, 0xBA, 0x03, 0x11, 0x00, 0x99}, kProbe0}),
         {kProbe0},
         {0xAB, 0xBA, 0x03, 0x11, 0x00, 0x99}},
        {"length byte that does not fit the command",
         Join({{0xAB, 0xBA, 0x04, 0x10, 0xFC, 0x00}, kProbe0}),
         {kProbe0},
         {0xAB, 0xBA, 0x04, 0x10, 0xFC, 0x00}},
        {"unknown class",
         Join({{0xAB, 0xBA, 0x03, 0x12, 0x00, 0xFD}, kMode}),
         {kMode},
         {0xAB, 0xBA, 0x03, 0x12, 0x00, 0xFD}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh reader per case, so no case's held bytes leak into the next.
        FrameReader reader;
        EXPECT_EQ(reader.Feed(c.stream), c.frames);
        EXPECT_EQ(reader.TakeSkipped(), c.noise);
    }
}

TEST(FrameReader, WaitsForTheRestOfAFrame) {
    FrameReader reader;
    // Length byte 0x08 covers the eight bytes after it, so the frame is 11 bytes long.
    const Bytes step{0xAB, 0xBA, 0x08, 0x11, 0x00, 0x42, 0x01, 0x02, 0x03, 0x03, 0xEA};
    // Every byte but the last is fed alone, and none completes a frame.
    for (std::size_t i = 0; i + 1 < step.size(); ++i) {
        EXPECT_TRUE(reader.Feed(std::span(&step[i], 1)).empty()) << "after byte " << i;
    }
    EXPECT_EQ(reader.Feed(std::span(&step.back(), 1)), std::vector<Bytes>{step});
    EXPECT_TRUE(reader.TakeSkipped().empty());
}

}  // namespace
}  // namespace lumet::sim
