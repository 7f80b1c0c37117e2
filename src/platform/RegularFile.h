#pragma once
// A parent's own files are read on the window thread: a FIFO, a device or a
// socket in a picked file's place (through a link, or put there after the
// list was filled) must be refused at once, never opened to wait for a writer
// or to read without end.

#include <QFile>
#include <QString>

namespace tamblo {

// What a path is once its links are followed.
enum class FileKind { Missing, Regular, Folder, Other };
FileKind KindOf(const QString& hostPath);

// Opens a regular file for reading, links followed, without blocking: a path
// that is anything else is refused before it is opened, and whatever stands
// there by the time it is opened is looked at again. False when refused.
bool OpenRegularFile(QFile& file, const QString& hostPath);

}  // namespace tamblo
