#pragma once

namespace lumet::ctl {

// One status per kind of failure, so that a script can tell them apart.
enum class ExitCode {
    Ok = 0,
    BadArgument = 2,
    NoPort = 3,
    NoAnswer = 4,
    Refused = 5,
    LineLost = 6,
    NotTaken = 7,
};

// What each status means: `lumetctl --help` and the manual page list these.
struct ExitStatus {
    ExitCode code;
    const char* meaning;
};
inline constexpr ExitStatus kExitStatuses[] = {
    {ExitCode::Ok, "done"},
    {ExitCode::BadArgument,
     "bad argument: usage, a value out of range, a file that cannot be read or written"},
    {ExitCode::NoPort, "no port: the port cannot be opened"},
    {ExitCode::NoAnswer, "no answer: the controller stayed silent or its reply was not understood"},
    {ExitCode::Refused, "refused: the request would do harm or does not fit the controller"},
    {ExitCode::LineLost, "line lost: the line died in the middle of the command"},
    {ExitCode::NotTaken, "not taken: values were sent but the controller reads back others"},
};

}  // namespace lumet::ctl
