#include <gtest/gtest.h>

#include "Arguments.h"

namespace lumet::ctl {
namespace {

Parsed Parse(const QString& line) {
    return ParseArguments(("lumetctl " + line).split(' ', Qt::SkipEmptyParts));
}

TEST(LumetctlArguments, ReadEveryCommandIntoItsRequest) {
    const Parsed set = Parse(
        "--port /dev/ttyUSB0 --json set 2 6 --mode trigger --brightness 255 "
        "--enable 0 --on-delay 7 --off-delay 0");
    ASSERT_TRUE(set.request) << set.error.toStdString();
    EXPECT_EQ(set.request->command, Command::Set);
    EXPECT_EQ(set.request->devicePath, "/dev/ttyUSB0");
    EXPECT_TRUE(set.request->json);
    EXPECT_EQ(set.request->deviceId, 2);
    EXPECT_EQ(set.request->channel, 5);
    EXPECT_EQ(set.request->mode, 1);
    EXPECT_EQ(set.request->brightness, 255);
    EXPECT_EQ(set.request->enable, 0);
    EXPECT_EQ(set.request->onDelay, 7);
    EXPECT_EQ(set.request->offDelay, 0);

    const Parsed step = Parse("product-step set 4 F 6 --time 999 --strict-timing");
    ASSERT_TRUE(step.request) << step.error.toStdString();
    EXPECT_EQ(step.request->command, Command::ProductStepSet);
    EXPECT_EQ(step.request->comNumber, 1);
    EXPECT_TRUE(step.request->devicePath.isEmpty());
    EXPECT_EQ(Parse("--port 19 detect").request->comNumber, 19);
    EXPECT_EQ(Parse("--port 0 detect").request->comNumber, 0);
    EXPECT_EQ(Parse("--port line detect").request->devicePath, "line");
    EXPECT_TRUE(step.request->strictTiming);
    EXPECT_EQ(step.request->channel, 3);
    EXPECT_EQ(step.request->product, 5);
    EXPECT_EQ(step.request->step, 5);
    EXPECT_EQ(step.request->stepTime, 999);
    EXPECT_EQ(step.request->stepBrightness, std::nullopt);

    struct Case {
        const char* line;
        Command command;
    };
    for (const Case c :
         {Case{"detect", Command::Detect}, Case{"show 3", Command::Show},
          Case{"logo 0 on", Command::Logo}, Case{"fan 1 off", Command::Fan},
          Case{"assign-id 3", Command::AssignId},
          Case{"listen-stored --seconds 4", Command::ListenStored},
          Case{"save 2 a.json", Command::Save}, Case{"load 2 a.json", Command::Load},
          Case{"product-step show", Command::ProductStepShow},
          Case{"product-step save-parameters", Command::ProductStepSaveParameters}}) {
        SCOPED_TRACE(c.line);
        const Parsed parsed = Parse(c.line);
        ASSERT_TRUE(parsed.request) << parsed.error.toStdString();
        EXPECT_EQ(parsed.request->command, c.command);
    }
    EXPECT_EQ(Parse("listen-stored --seconds 4").request->seconds, 4);
    EXPECT_TRUE(Parse("logo 0 on").request->on);
}

TEST(LumetctlArguments, RefuseBadArgumentsWithOneLineThatSaysWhere) {
    struct Case {
        const char* line;
        const char* error;
    };
    const Case cases[] = {
        {"", "no command given (see lumetctl --help)"},
        {"blink", "no such command: 'blink' (see lumetctl --help)"},
        {"show", "show takes ID (see lumetctl show --help)"},
        {"show 4", "ID must be 0 to 3, not '4' (see lumetctl show --help)"},
        {"show x", "ID must be 0 to 3, not 'x' (see lumetctl show --help)"},
        {"set 1 0 --brightness 1", "CHANNEL must be 1 to 6, not '0'"},
        {"set 1 1 --brightness 256", "--brightness must be 0 to 255, not '256'"},
        {"set 1 1 --enable 2", "--enable must be 0 to 1, not '2'"},
        {"set 1 1 --mode blink", "--mode must be constant or trigger, not 'blink'"},
        {"set 1 1", "nothing to set: give --mode"},
        {"show 1 --brightness 3", "Unknown option 'brightness'."},
        {"logo 1 maybe", "say on or off, not 'maybe'"},
        {"product-step set 5 A 1 --time 1", "CHANNEL must be 1 to 4, not '5'"},
        {"product-step set 1 G 1 --time 1", "PRODUCT must be A to F, not 'G'"},
        {"product-step set 1 A 1 --brightness 101", "--brightness must be 0 to 100, not '101'"},
        {"product-step set 1 A 1", "nothing to set: give --brightness or --time"},
        {"listen-stored --seconds 0", "--seconds must be 1 to 3600, not '0'"},
        {"detect extra", "detect takes no arguments"},
        {"--port -1 detect", "--port must be a Com number from 0 to 19 or a device path, not '-1'"},
        {"--port 99999999999 detect", "--port must be a Com number from 0 to 19 or a device path"},
        {"--port 20 detect", "--port must be a Com number from 0 to 19 or a device path"},
        {"--port= detect", "--port must be a Com number from 0 to 19 or a device path, not ''"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Parsed parsed = Parse(c.line);
        EXPECT_FALSE(parsed.request);
        EXPECT_EQ(parsed.exit, ExitCode::BadArgument);
        EXPECT_EQ(parsed.error.toStdString().rfind(c.error, 0), 0u) << parsed.error.toStdString();
        EXPECT_FALSE(parsed.error.contains('\n'));
    }
}

TEST(LumetctlArguments, EveryCommandHasItsOwnHelp) {
    const Parsed general = Parse("--help");
    EXPECT_EQ(general.exit, ExitCode::Ok);
    EXPECT_TRUE(general.help.contains("product-step set CHANNEL PRODUCT STEP"));
    const Parsed set = Parse("set --help");
    EXPECT_EQ(set.exit, ExitCode::Ok);
    EXPECT_TRUE(set.help.contains("set ID CHANNEL"));
    EXPECT_TRUE(set.help.contains("--on-delay <0-255>"));
    EXPECT_FALSE(set.help.contains("--seconds"));
    const Parsed step = Parse("product-step set --help");
    EXPECT_TRUE(step.help.contains("--brightness <0-100>"));
}

}  // namespace
}  // namespace lumet::ctl
