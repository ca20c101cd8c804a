/*
 * Tests the simulator's command-line parser and its interactive command parser. Both return either
 * the parsed value or an error string, which the test prints when parsing fails. The tables cover
 * accepted forms, defaults and each kind of rejected input.
 */
#include <gtest/gtest.h>

#include "sim/CommandLine.h"

namespace lumet::sim {
namespace {

TEST(SimCommandLine, AcceptsTheDocumentedOptions) {
    const auto parsed = ParseCommandLine(
        {"--link", "/tmp/com1", "--ids", "0,2,3", "--trace", "--kind", "six-channel"});
    // On failure the variant holds the error text, which is shown as the reason.
    ASSERT_TRUE(std::holds_alternative<Options>(parsed)) << std::get<std::string>(parsed);
    const Options& options = std::get<Options>(parsed);
    EXPECT_EQ(options.linkPath, "/tmp/com1");
    EXPECT_EQ(options.deviceIds, (std::vector<std::uint8_t>{0, 2, 3}));
    EXPECT_TRUE(options.trace);
    EXPECT_FALSE(options.productStep);

    // With no arguments, the only device ID is 0 and the kind is not product-step.
    const auto defaults = ParseCommandLine({});
    EXPECT_EQ(std::get<Options>(defaults).deviceIds, std::vector<std::uint8_t>{0});
    EXPECT_TRUE(std::get<Options>(ParseCommandLine({"--kind", "product-step"})).productStep);
}

TEST(SimCommandLine, RejectsBadArguments) {
    // The rejected cases are a non-numeric ID, an ID above 255, a repeated ID, an empty list, an
    // unknown kind, --link with no value and an unknown option.
    const std::vector<std::vector<std::string>> cases = {
        {"--ids", "0,x"},   {"--ids", "256"}, {"--ids", "1,1"}, {"--ids", ""},
        {"--kind", "lamp"}, {"--link"},       {"--bogus"},
    };
    for (const auto& arguments : cases) {
        // The case's arguments are printed with any failure, since the loop body alone cannot tell
        // the cases apart.
        SCOPED_TRACE(testing::PrintToString(arguments));
        EXPECT_TRUE(std::holds_alternative<std::string>(ParseCommandLine(arguments)));
    }
}

TEST(SimInput, ParsesCommands) {
    using Kind = InputCommand::Kind;
    struct Case {
        const char* line;
        std::optional<Kind> kind;
        std::optional<std::uint8_t> argument;
    };
    // Extra spaces around and between words are accepted. A missing or out-of-range argument (300
    // does not fit a byte), an extra argument or an unknown word is an error. The argument of
    // eeprom is optional, while announce requires one.
    const Case cases[] = {
        {"eeprom", Kind::StoredConfiguration, std::nullopt},
        {"eeprom 2", Kind::StoredConfiguration, 2},
        {"announce 1", Kind::Announcement, 1},
        {"  announce   2 ", Kind::Announcement, 2},
        {"help", Kind::Help, std::nullopt},
        {"announce", std::nullopt, std::nullopt},
        {"announce 300", std::nullopt, std::nullopt},
        {"eeprom 1 2", std::nullopt, std::nullopt},
        {"reboot", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto parsed = ParseInputCommand(c.line);
        // For a rejected line only the error alternative is checked, and the loop moves on.
        if (!c.kind) {
            EXPECT_TRUE(std::holds_alternative<std::string>(parsed));
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<InputCommand>(parsed)) << std::get<std::string>(parsed);
        EXPECT_EQ(std::get<InputCommand>(parsed).kind, *c.kind);
        EXPECT_EQ(std::get<InputCommand>(parsed).argument, c.argument);
    }
}

}  // namespace
}  // namespace lumet::sim
