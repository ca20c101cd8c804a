#pragma once

#include <QString>

namespace lumet::ctl {

// lumetctl's manual page, in roff, written from the same tables as its --help: the
// options, each command with what it takes and each option's range, the exit statuses.
// `date` as the page's footer shows it ("June 2025").
QString ManualPage(const QString& version, const QString& date);

}  // namespace lumet::ctl
