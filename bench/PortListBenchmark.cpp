// lumet-bench-ports [ROUNDS] [IDLE_SECONDS]: what the port list with its device
// registry costs the program, side by side with the list without it, in one
// run: the time from constructing the main window to its window being mapped,
// and the context switches while the window sits idle. "before" is the list as
// it was (numbers only: a serial backend without devices); "after" is the real
// backend, which scans the system's serial devices and watches /dev.
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "Median.h"
#include "serial/QtSerialLibrary.h"
#include "shell/LumetDlg.h"
#include "support/FakeSerialLibrary.h"
#include "support/RecordingHost.h"

namespace {

using Clock = std::chrono::steady_clock;

long ContextSwitches() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_nvcsw + usage.ru_nivcsw;
}

struct Sample {
    double startMs;
    long idleSwitches;
};

// Builds the serial backend and the window, shows it, waits until it is mapped, then
// leaves it idle in the event loop.
Sample Measure(bool withRegistry, int idleSeconds, const lumet::PortSources& sources) {
    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<lumet::SerialLibrary> serial;
    if (withRegistry) {
        serial = std::make_unique<lumet::QtSerialLibrary>(sources);
    } else {
        serial = std::make_unique<lumet::testing::FakeSerialLibrary>();
    }
    lumet::testing::RecordingHost host;
    lumet::ConnectionWatchState watch;
    lumet::CLumetDlg window(*serial, host, watch);
    window.Create(lumet::CLumetDlg::IDD, nullptr);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "the window was not mapped\n");
        std::exit(1);
    }
    const double startMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    const long before = ContextSwitches();
    // A plain event loop: QTest::qWait would wake up every few milliseconds itself.
    QEventLoop idle;
    QTimer::singleShot(std::chrono::seconds(idleSeconds), &idle, &QEventLoop::quit);
    idle.exec();
    return {startMs, ContextSwitches() - before};
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 20;
    const int idleSeconds = argc > 2 ? std::atoi(argv[2]) : 10;
    // The user's real devices and /dev; the numbers go to a settings file of the run's own.
    lumet::PortSources sources;
    sources.settingsFile =
        (std::filesystem::temp_directory_path() / "lumet-bench-ports.conf").string();

    std::vector<double> startBefore;
    std::vector<double> startAfter;
    Measure(true, 0, sources);  // fonts, styles and the settings file are loaded once
    for (int round = 0; round < rounds; ++round) {
        startBefore.push_back(Measure(false, 0, sources).startMs);
        startAfter.push_back(Measure(true, 0, sources).startMs);
    }
    const long idleBefore = Measure(false, idleSeconds, sources).idleSwitches;
    const long idleAfter = Measure(true, idleSeconds, sources).idleSwitches;
    std::filesystem::remove(sources.settingsFile);

    std::printf("start-up to a mapped window, median of %d: before %.1f ms, after %.1f ms\n",
                rounds, lumet::bench::Median(startBefore), lumet::bench::Median(startAfter));
    std::printf("context switches in %d s idle: before %ld, after %ld\n", idleSeconds, idleBefore,
                idleAfter);
    return 0;
}
