// The real lumet's command line where no display is, as over ssh.
#include <gtest/gtest.h>

#include <QProcess>

namespace lumet {
namespace {

// exit stays -1 unless the process ended with a normal exit, so a crash or a kill never passes as
// a status the cases expect.
struct Outcome {
    int exit = -1;
    QString out;
    QString err;
};

// Starts the program with the display variables removed and waits up to 30 seconds; a wait that
// runs out fails the test but still returns whatever the pipes hold.
Outcome RunWithoutDisplay(const QStringList& arguments) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes too, so a platform named in the test's own environment cannot give the
    // program a display to use.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(QString::fromLatin1(name));
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(LUMET_PATH, arguments);
    EXPECT_TRUE(process.waitForFinished(30000));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

const QString kNoDisplay = QStringLiteral(
    "lumet: no display to show the window on (DISPLAY and WAYLAND_DISPLAY are not set); run it "
    "in a desktop session, or on a virtual display: xvfb-run -a lumet\n");

TEST(LumetCommandLine, AnswersWithoutADisplay) {
    struct Case {
        QStringList arguments;
        int exit;
        QString out;
        QString err;
    };
    // out and err are substrings to find, and an empty one is found in any text; the exit 1 and
    // exit 2 rows get stricter checks in the loop below.
    const Case cases[] = {
        {{"--version"}, 0, "Lumet 1.0", ""},
        {{"-v"}, 0, "Lumet 1.0", ""},
        // Qt's own options for the window are no bad options.
        {{"-platform", "xcb", "--version"}, 0, "Lumet 1.0", ""},
        {{"--help"}, 0, "--product-step", ""},
        {{"--help-all"}, 0, "--platform <name[:options]>", ""},
        {{"--bogus"}, 2, "", "Unknown option 'bogus'"},
        {{"--trace"}, 2, "", "Missing value after '--trace'"},
        {{"extra"}, 2, "", "unexpected argument 'extra'"},
        // The window itself needs a display: one line says so, before Qt's abort would.
        {{}, 1, "", kNoDisplay},
        {{"--product-step"}, 1, "", kNoDisplay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Outcome outcome = RunWithoutDisplay(c.arguments);
        EXPECT_EQ(outcome.exit, c.exit) << outcome.err.toStdString();
        EXPECT_TRUE(outcome.out.contains(c.out)) << outcome.out.toStdString();
        EXPECT_TRUE(outcome.err.contains(c.err)) << outcome.err.toStdString();
        // No row may end with Qt's own platform plugin message on standard error.
        EXPECT_FALSE(outcome.err.contains("platform plugin")) << outcome.err.toStdString();
        if (c.exit == 1) {
            EXPECT_EQ(outcome.err.toStdString(), kNoDisplay.toStdString());
        }
        if (c.exit == 2) {
            EXPECT_TRUE(outcome.err.contains("See 'lumet --help'")) << outcome.err.toStdString();
        }
    }
}

TEST(LumetCommandLine, HelpListsNoneOfQtsOwnOptions) {
    const Outcome outcome = RunWithoutDisplay({"--help"});
    EXPECT_TRUE(outcome.out.contains("--trace <file>"));
    // Not even the word "platform" may appear, so the -platform option accepted above stays out of
    // the help text.
    EXPECT_FALSE(outcome.out.contains("platform"));
}

}  // namespace
}  // namespace lumet
