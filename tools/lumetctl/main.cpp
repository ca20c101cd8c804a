// lumetctl: the light-source controllers on a serial line, from a shell or a
// production-line script. `lumetctl --help` lists the commands.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cerrno>
#include <cstdio>
#include <iostream>
#include <optional>
#include <system_error>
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
    std::string name;                   // for messages: "Com1 (/dev/ttyUSB0)"
    std::optional<std::string> device;  // where it is known
};

Port ResolvePort(const lumet::ctl::Request& request, lumet::QtSerialLibrary& serial) {
    if (request.devicePath.isEmpty()) {
        const std::int32_t number = request.comNumber;
        const std::optional<std::string> device = serial.DevicePath(number);
        return {number, "Com" + std::to_string(number) + (device ? " (" + *device + ")" : ""),
                device};
    }
    const std::string device = request.devicePath.toStdString();
    serial.MapPort(kPathPort, device);
    return {kPathPort, device, device};
}

// A trace written to the port's own device, under whatever name, would go out on the
// line as noise.
bool IsThePort(const QString& traceFile, const Port& port) {
    struct stat trace {};
    struct stat device {};
    if (!port.device || ::stat(traceFile.toStdString().c_str(), &trace) != 0 ||
        ::stat(port.device->c_str(), &device) != 0) {
        return false;
    }
    return S_ISCHR(trace.st_mode) ? S_ISCHR(device.st_mode) && trace.st_rdev == device.st_rdev
                                  : trace.st_dev == device.st_dev && trace.st_ino == device.st_ino;
}

// What was printed must have reached standard output (a full disk, a reader gone): the
// buffered rest is written now, and a failure is said and not ended with status 0.
int WithOutputWritten(ExitCode code) {
    std::cout.flush();
    if (std::fflush(stdout) == 0 && !std::ferror(stdout) && std::cout.good()) {
        return Exit(code);
    }
    const std::string reason = std::generic_category().message(errno);
    std::cerr << "lumetctl: cannot write standard output: " << reason
              << (code == ExitCode::Ok ? "; the command itself was carried out" : "") << "\n";
    return Exit(code == ExitCode::Ok ? ExitCode::BadArgument : code);
}

ExitCode Run(const lumet::ctl::Request& request) {
    lumet::ctl::Console console{std::cout, std::cerr, {}};
    if (::isatty(STDERR_FILENO)) {
        console.progress = [](const std::string& text) { std::cerr << text << std::endl; };
    }
    lumet::ctl::Commands commands(request, console);
    if (const ExitCode prepared = commands.Prepare(); prepared != ExitCode::Ok) {
        return prepared;
    }

    lumet::QtSerialLibrary serial;
    const Port port = ResolvePort(request, serial);
    lumet::TrafficTrace line(serial);
    std::optional<lumet::TraceFile> trace;
    if (!request.traceFile.isEmpty()) {
        const std::string path = request.traceFile.toStdString();
        if (IsThePort(request.traceFile, port)) {
            std::cerr << "lumetctl: the trace cannot go to the port itself (" << path << ")\n";
            return ExitCode::BadArgument;
        }
        if (const auto& failure = trace.emplace(line, path).Failure()) {
            std::cerr << "lumetctl: cannot write the trace to " << path << ": " << *failure << "\n";
            return ExitCode::BadArgument;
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
        return ExitCode::NoPort;
    }
    lumet::LineSession session(
        line, port.number, lumet::TimedSleeper(SleepServingEvents),
        request.strictTiming ? lumet::Timing::Fixed : lumet::Timing::ReplyDriven);
    line.SetLossHandler([&session](std::int32_t) { session.MarkLost(); });
    lumet::ControllerClient client(session);
    const ExitCode code = commands.Run(client, session, port.name);
    line.Close(port.number);
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    // A reader that goes away (of a FIFO trace, of `lumetctl ... | head`) makes the
    // writes fail, which is said, instead of ending the command half done.
    ::signal(SIGPIPE, SIG_IGN);
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("lumetctl"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LUMET_VERSION));
    const lumet::ctl::Parsed parsed = lumet::ctl::ParseArguments(QCoreApplication::arguments());
    if (!parsed.request) {
        std::cout << parsed.help.toStdString();
        if (!parsed.error.isEmpty()) {
            std::cerr << "lumetctl: " << parsed.error.toStdString() << "\n";
        }
        return WithOutputWritten(parsed.exit);
    }
    return WithOutputWritten(Run(*parsed.request));
}
