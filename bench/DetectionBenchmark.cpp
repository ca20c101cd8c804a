// lumet-bench-detection [ROUNDS]: a detection of device IDs 0 and 2 against
// lumet-sim on a pseudo-terminal, with the window's fixed waits and with waits
// that end at the reply, side by side in one run, next to the time the bytes
// need on a 19200-baud line. IDs 1 and 3 stay silent and cost 900 ms each
// either way; the difference lies in the two that answer.
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "Median.h"
#include "link/ControllerClient.h"
#include "serial/QtSerialLibrary.h"

namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr std::int32_t kPort = 0;

struct Round {
    double whole = 0;      // the four probes
    double answering = 0;  // the probes of IDs 0 and 2
};

Round Detect(lumet::SerialLibrary& serial, lumet::Timing timing) {
    lumet::LineSession line(
        serial, kPort, lumet::TimedSleeper([](auto d) { std::this_thread::sleep_for(d); }), timing);
    lumet::ControllerClient client(line);
    Round round;
    for (std::uint8_t id = 0; id < protocol::kDeviceIdCount; ++id) {
        const auto start = Clock::now();
        const bool answered = client.Probe(id);
        const double took = Milliseconds(Clock::now() - start).count();
        if (answered != (id % 2 == 0)) {
            std::fprintf(stderr, "device ID %d %s\n", id, answered ? "answered" : "was silent");
            std::exit(1);
        }
        round.whole += took;
        round.answering += answered ? took : 0;
    }
    return round;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QTemporaryDir folder;
    const QString link = folder.filePath("line");
    QProcess simulator;
    simulator.start(LUMET_SIM_PATH, {"--link", link, "--ids", "0,2"});
    while (!QFile::exists(link) && simulator.state() != QProcess::NotRunning) {
        QThread::msleep(5);
    }
    lumet::QtSerialLibrary serial;
    serial.MapPort(kPort, link.toStdString());
    if (serial.Open(kPort) != 0 || serial.Configure(kPort, lumet::SerialLibrary::kBaud19200,
                                                    lumet::SerialLibrary::kMode8N1) != 0) {
        std::fprintf(stderr, "cannot open the simulator: %s\n", serial.LastError().c_str());
        return 1;
    }
    std::vector<double> fixedWhole, fixedAnswering, drivenWhole, drivenAnswering;
    for (int i = 0; i < rounds; ++i) {
        const Round fixed = Detect(serial, lumet::Timing::Fixed);
        const Round driven = Detect(serial, lumet::Timing::ReplyDriven);
        fixedWhole.push_back(fixed.whole);
        fixedAnswering.push_back(fixed.answering);
        drivenWhole.push_back(driven.whole);
        drivenAnswering.push_back(driven.answering);
    }
    serial.Close(kPort);
    simulator.terminate();
    simulator.waitForFinished();

    // Four 6-byte probes out, two 6-byte acknowledgements back; 10 bits a byte (8N1).
    constexpr int kBytes = 4 * 6 + 2 * 6;
    constexpr int kAnsweringBytes = 2 * 6 + 2 * 6;
    const auto wireMs = [](int bytes) { return bytes * 10 * 1000.0 / 19200; };
    std::printf("detection of device IDs 0 and 2 (1 and 3 silent), median of %d rounds\n", rounds);
    std::printf("                    whole detection   IDs 0 and 2\n");
    std::printf("fixed waits         %9.1f ms      %7.1f ms\n", lumet::bench::Median(fixedWhole),
                lumet::bench::Median(fixedAnswering));
    std::printf("reply-driven waits  %9.1f ms      %7.1f ms\n", lumet::bench::Median(drivenWhole),
                lumet::bench::Median(drivenAnswering));
    std::printf("the bytes at 19200 baud: %d bytes, %.1f ms; those of IDs 0 and 2: %.1f ms\n",
                kBytes, wireMs(kBytes), wireMs(kAnsweringBytes));
    return 0;
}
