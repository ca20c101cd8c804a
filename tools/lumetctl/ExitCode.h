#pragma once

namespace lumet::ctl {

// One status per kind of failure, so that a script can tell them apart.
enum class ExitCode {
    Ok = 0,
    BadArgument = 2,  // usage, a value out of range, a file that cannot be read or written
    NoPort = 3,       // the port cannot be opened
    NoAnswer = 4,     // the controller stayed silent or its reply was not understood
    Refused = 5,      // the request would do harm or does not fit the controller
    LineLost = 6,     // the line died in the middle of the command
    NotTaken = 7,     // values were sent but the controller reads back others
};

}  // namespace lumet::ctl
