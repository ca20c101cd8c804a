/*
 * Tests InputLines, which turns chunks of typed text into whole lines. A line may span several
 * chunks and an empty line is kept. A line longer than kMaxLength is dropped with a single error,
 * however many chunks it spans.
 */
#include <gtest/gtest.h>

#include "sim/InputLines.h"

namespace lumet::sim {
namespace {

// Also expects that the chunk produced no errors.
std::vector<std::string> Lines(InputLines& input, const std::string& text) {
    const InputLines::Result result = input.Feed(text);
    EXPECT_TRUE(result.errors.empty());
    return result.lines;
}

TEST(InputLines, SplitsAtNewlinesAcrossChunks) {
    InputLines input;
    EXPECT_TRUE(Lines(input, "eepr").empty());
    // The pending "eepr" joins the next chunk. The blank line is returned as an empty string, and
    // "hel" is held back for the next call.
    EXPECT_EQ(Lines(input, "om 0\nannounce 1\n\nhel"),
              (std::vector<std::string>{"eeprom 0", "announce 1", ""}));
    EXPECT_EQ(Lines(input, "p\n"), std::vector<std::string>{"help"});
}

TEST(InputLines, ALineTooLongIsDroppedWithOneError) {
    InputLines input;
    // A line of exactly kMaxLength characters is still accepted.
    const std::string longest(InputLines::kMaxLength, 'x');
    EXPECT_EQ(Lines(input, longest + "\n"), std::vector<std::string>{longest});

    // Eight MiB without a newline, in chunks, then the rest of the line and a good one.
    const std::string chunk(1 << 20, 'y');
    std::size_t errors = 0;
    for (int i = 0; i < 8; ++i) {
        const InputLines::Result result = input.Feed(chunk);
        EXPECT_TRUE(result.lines.empty());
        errors += result.errors.size();
    }
    const InputLines::Result end = input.Feed("yyy\neeprom 2\n");
    EXPECT_EQ(errors + end.errors.size(), 1u);
    // The overlong line is dropped up to its newline, and the next line comes through intact.
    EXPECT_EQ(end.lines, std::vector<std::string>{"eeprom 2"});
}

}  // namespace
}  // namespace lumet::sim
