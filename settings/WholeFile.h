#pragma once

#include <QByteArray>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <variant>

// Files that hold one document: written so that a reader finds the old one or the new one,
// never a part, and read only when they are regular files.
namespace lumet::settings {

// Writes `bytes` in place of the file at `path` (through a symbolic link, the file it names,
// the link kept), with the old file's permissions, and its owner and group as far as this
// user may give them. Nothing on success; otherwise the old file is as it was, and why: the
// system's reason, or what the path names when it is not a regular file ("is a FIFO"), or
// that it names none ("no file name given", a link to a file that does not exist).
std::optional<std::string> WriteWhole(const std::string& path, std::span<const char> bytes);

// Up to `limit` + 1 bytes of the file at `path`, so that a caller can tell a file larger than
// it takes; or why not, as WriteWhole says it. Anything but a regular file is refused after a
// look at the path, before it is opened: opening a FIFO blocks, and opening a device may act on
// it. The open does not block either, should the path change in between.
std::variant<QByteArray, std::string> ReadWhole(const std::string& path, std::size_t limit);

}  // namespace lumet::settings
