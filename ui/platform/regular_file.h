// The settings file's bytes, read and written without ever blocking on, or writing into,
// something that is not a regular file (a FIFO, a device, a folder).
#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

enum class FileKind { Missing, Regular, Other };

// What path names, following links; a dangling link is Missing.
FileKind KindOf(const QString& path);

// The whole file; empty when it is missing, unreadable or not a regular file.
QByteArray ReadRegularFile(const QString& path);

// Writes bytes over the existing regular file path itself, without a temporary file, cuts it to
// their length and flushes it to the disk. False when any step fails or path is not a regular
// file; a failure part of the way leaves the file damaged, which is why this is only the way out
// when no temporary file can be made beside it.
bool WriteInPlace(const QString& path, const QByteArray& bytes);

} // namespace platform
