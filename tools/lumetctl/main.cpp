// lumetctl: the light-source controllers on a serial line, from a shell or a
// production-line script. `lumetctl --help` lists the commands.
#include <unistd.h>

#include <QCoreApplication>
#include <iostream>
#include <optional>
#include <thread>

#include "Arguments.h"
#include "Commands.h"
#include "link/TraceFile.h"
#include "link/TrafficTrace.h"
#include "serial/QtSerialLibrary.h"

namespace {

using lumet::ctl::ExitCode;

// A device path given with --port is opened under this number.
constexpr std::int32_t kPathPort = 0;

int Exit(ExitCode code) {
    return static_cast<int>(code);
}

// Sleeps, then lets Qt deliver what happened meanwhile: a hung-up device is
// noticed by the serial library's notifier.
void SleepServingEvents(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
    QCoreApplication::processEvents();
}

struct Port {
    std::int32_t number;
    std::string name;  // for messages: "Com1 (/dev/ttyUSB0)"
};

Port ResolvePort(const lumet::ctl::Request& request, lumet::QtSerialLibrary& serial) {
    if (request.devicePath.isEmpty()) {
        const std::int32_t number = request.comNumber;
        const std::optional<std::string> device = serial.DevicePath(number);
        return {number, "Com" + std::to_string(number) + (device ? " (" + *device + ")" : "")};
    }
    serial.MapPort(kPathPort, request.devicePath.toStdString());
    return {kPathPort, request.devicePath.toStdString()};
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("lumetctl"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LUMET_VERSION));
    const lumet::ctl::Parsed parsed = lumet::ctl::ParseArguments(QCoreApplication::arguments());
    if (!parsed.request) {
        std::cout << parsed.help.toStdString();
        if (!parsed.error.isEmpty()) {
            std::cerr << "lumetctl: " << parsed.error.toStdString() << "\n";
        }
        return Exit(parsed.exit);
    }
    const lumet::ctl::Request& request = *parsed.request;
    lumet::ctl::Console console{std::cout, std::cerr, {}};
    if (::isatty(STDERR_FILENO)) {
        console.progress = [](const std::string& text) { std::cerr << text << std::endl; };
    }
    lumet::ctl::Commands commands(request, console);
    if (const ExitCode prepared = commands.Prepare(); prepared != ExitCode::Ok) {
        return Exit(prepared);
    }

    lumet::QtSerialLibrary serial;
    const Port port = ResolvePort(request, serial);
    lumet::TrafficTrace line(serial);
    std::optional<lumet::TraceFile> trace;
    if (!request.traceFile.isEmpty()) {
        const std::string path = request.traceFile.toStdString();
        if (const auto& failure = trace.emplace(line, path).Failure()) {
            std::cerr << "lumetctl: cannot write the trace to " << path << ": " << *failure << "\n";
            return Exit(ExitCode::BadArgument);
        }
        // The command goes on and its status stands.
        trace->OnFailure([path](const std::string& reason) {
            std::cerr << "lumetctl: cannot write the trace to " << path << ": " << reason
                      << "; the trace ends there\n";
        });
    }
    if (line.Open(port.number) != 0 || line.Configure(port.number, lumet::SerialLibrary::kBaud19200,
                                                      lumet::SerialLibrary::kMode8N1) != 0) {
        std::cerr << "lumetctl: cannot open " << port.name << ": " << line.LastError() << "\n";
        return Exit(ExitCode::NoPort);
    }
    lumet::LineSession session(
        line, port.number, lumet::TimedSleeper(SleepServingEvents),
        request.strictTiming ? lumet::Timing::Fixed : lumet::Timing::ReplyDriven);
    line.SetLossHandler([&session](std::int32_t) { session.MarkLost(); });
    lumet::ControllerClient client(session);
    const ExitCode code = commands.Run(client, session, port.name);
    line.Close(port.number);
    return Exit(code);
}
