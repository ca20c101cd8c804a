/*
 * Tests the helpers that find a reply inside raw bytes read from the port. LocateReply looks for
 * the first 0xCD 0xDC pair and copies everything after its length byte to the front of the buffer,
 * in place. It reports whether it found a pair. FindWholeReply reports where a complete payload
 * lies, and only once the length byte is satisfied. The IsAcknowledgement, IsParameterBlock and
 * IsAnnouncement predicates then classify a payload by its first bytes.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "link/Reply.h"

namespace lumet {
namespace {

using ByteList = std::vector<std::uint8_t>;

TEST(ReplyLocator, MovesPayloadOfFrameAtStart) {
    // The pair sits at 0, so the payload starts at 3. The length byte 0x27 promises more than
    // follows, yet the three bytes present are still copied to the front and the tail is left
    // alone.
    ByteList buffer{0xCD, 0xDC, 0x27, 0x51, 0x01, 0x02};
    EXPECT_TRUE(LocateReply(buffer));
    EXPECT_EQ(buffer, (ByteList{0x51, 0x01, 0x02, 0x51, 0x01, 0x02}));
    EXPECT_TRUE(IsParameterBlock(buffer));
}

TEST(ReplyLocator, CopiesForwardAndLeavesTheTail) {
    // With the pair at 2, the n - at - 3 = 5 bytes after the length byte (bytes 5 to 9) move to
    // the front and the last five stay.
    ByteList buffer{0, 1, 0xCD, 0xDC, 4, 5, 6, 7, 8, 9};
    EXPECT_TRUE(LocateReply(buffer));
    EXPECT_EQ(buffer, (ByteList{5, 6, 7, 8, 9, 5, 6, 7, 8, 9}));
}

TEST(ReplyLocator, OnlyTheFirstFrameCounts) {
    // The first frame's 'R' 'o' 'k' lands at the front. No second pair is searched for.
    ByteList buffer{0xCD, 0xDC, 3, 'R', 'o', 'k', 0xCD, 0xDC, 2, 'Q', 1};
    EXPECT_TRUE(LocateReply(buffer));
    EXPECT_TRUE(IsAcknowledgement(buffer));
    EXPECT_FALSE(IsParameterBlock(buffer));
}

TEST(ReplyLocator, PairsWithNoPayloadInsideMoveNothing) {
    // With ten bytes, a pair at 7 leaves only the length byte after it, and a pair at 8 not even
    // that. Nothing is copied, yet the pair still counts as found.
    for (const std::size_t at : {std::size_t{7}, std::size_t{8}}) {
        SCOPED_TRACE(at);
        ByteList buffer{'Q', 1, 2, 3, 4, 5, 6, 7, 8, 9};
        buffer[at] = 0xCD;
        buffer[at + 1] = 0xDC;
        const ByteList before = buffer;
        EXPECT_TRUE(LocateReply(buffer));
        EXPECT_EQ(buffer, before);
    }
}

TEST(ReplyLocator, IgnoresWhatLiesBeyondTheBuffer) {
    // The byte after the buffer would complete a pair; it must not be looked at.
    std::array<std::uint8_t, 6> memory{'0', '0', '0', '0', 0xCD, 0xDC};
    const auto before = memory;
    // The span ends at byte 4, so the 0xCD there has no partner inside it and no pair is reported.
    EXPECT_FALSE(LocateReply(std::span(memory).first(5)));
    EXPECT_EQ(memory, before);
}

TEST(ReplyLocator, BufferWithoutPairIsLeftAsRead) {
    ByteList buffer{'Q', 0xDC, 0xCD, 0x00, 'R'};
    const ByteList before = buffer;
    EXPECT_FALSE(LocateReply(buffer));
    EXPECT_EQ(buffer, before);
    EXPECT_TRUE(IsParameterBlock(buffer)) << "callers still test the bytes as read";
}

// Every size and every pair position, on heap blocks of exactly that size so
// that the address sanitizer catches any access outside them.
TEST(ReplyLocator, StaysInsideTheBufferForEveryPairPosition) {
    for (std::size_t n = 0; n <= 12; ++n) {
        // at + 1 < n keeps both pair bytes inside the block, so n of 0 or 1 yields no cases.
        for (std::size_t at = 0; at + 1 < n; ++at) {
            SCOPED_TRACE(::testing::Message() << "n=" << n << " pair at " << at);
            const auto buffer = std::make_unique<std::uint8_t[]>(n);
            for (std::size_t k = 0; k < n; ++k) {
                // A filler of 0x40 + k stays below 0xCD for every n up to 12, so the only pair is
                // the one placed.
                buffer[k] = static_cast<std::uint8_t>(0x40 + k);
            }
            buffer[at] = 0xCD;
            buffer[at + 1] = 0xDC;
            const ByteList before(buffer.get(), buffer.get() + n);
            EXPECT_TRUE(LocateReply(std::span(buffer.get(), n)));
            // moved mirrors the locator's copy: every byte after the length byte, or none when the
            // pair ends the buffer.
            const std::size_t moved = n > at + 3 ? n - at - 3 : 0;
            for (std::size_t k = 0; k < n; ++k) {
                EXPECT_EQ(buffer[k], k < moved ? before[at + 3 + k] : before[k]) << "byte " << k;
            }
        }
    }
}

TEST(WholeReply, IsFoundOnceItsLengthByteIsSatisfied) {
    ByteList longReply{0xCD, 0xDC, 0xFF};
    // A length byte of 0xFF stands for a 584-byte payload, as the long case expects. resize pads
    // the buffer with 'Q' to exactly that size.
    longReply.resize(3 + 584, 'Q');
    const ByteList cutLong(longReply.begin(), longReply.end() - 1);
    struct Case {
        const char* name;
        ByteList bytes;
        std::optional<WholeReply> expected;
    };
    // payloadBegin is the pair position + 3 and end is payloadBegin + payloadSize. For example,
    // one noise byte puts the pair at 1, the payload at 4 and the end at 4 + 3 = 7. Only the first
    // pair is tried, so a complete later frame cannot rescue a cut first one.
    const Case cases[] = {
        {"nothing", {}, std::nullopt},
        {"no pair", {'R', 'o', 'k', 0xCD}, std::nullopt},
        {"pair without length", {0xCD, 0xDC}, std::nullopt},
        {"empty payload", {0xCD, 0xDC, 0}, WholeReply{3, 0, 3}},
        {"cut short", {0xCD, 0xDC, 3, 'R', 'o'}, std::nullopt},
        {"after noise, before more", {1, 0xCD, 0xDC, 3, 'R', 'o', 'k', 9}, WholeReply{4, 3, 7}},
        {"the first pair decides", {0xCD, 0xDC, 6, 'R', 0xCD, 0xDC, 1, 'P'}, std::nullopt},
        {"long payload", longReply, WholeReply{3, 584, 587}},
        {"long payload cut short", cutLong, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<WholeReply> found = FindWholeReply(c.bytes);
        ASSERT_EQ(found.has_value(), c.expected.has_value());
        if (found) {
            EXPECT_EQ(found->payloadBegin, c.expected->payloadBegin);
            EXPECT_EQ(found->payloadSize, c.expected->payloadSize);
            EXPECT_EQ(found->end, c.expected->end);
        }
    }
}

TEST(PayloadKinds, RecogniseTheirFirstBytes) {
    struct Case {
        ByteList payload;
        bool acknowledgement;
        bool parameterBlock;
        bool announcement;
    };
    // An acknowledgement needs 'R' 'o' 'k' exactly, in that case, and allows trailing bytes. The
    // other two kinds need only their first byte, and an empty payload matches none of them.
    const Case cases[] = {
        {{'R', 'o', 'k'}, true, false, false},
        {{'R', 'o', 'k', 0, 0}, true, false, false},
        {{'R', 'o'}, false, false, false},
        {{'R', 'O', 'K'}, false, false, false},
        {{'Q'}, false, true, false},
        {{'P', 1}, false, false, true},
        {{'0', '0', '0'}, false, false, false},
        {{}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.payload));
        EXPECT_EQ(IsAcknowledgement(c.payload), c.acknowledgement);
        EXPECT_EQ(IsParameterBlock(c.payload), c.parameterBlock);
        EXPECT_EQ(IsAnnouncement(c.payload), c.announcement);
    }
}

}  // namespace
}  // namespace lumet
