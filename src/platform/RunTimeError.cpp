/*
 * Turns a failed file step into a FileError whose message is complete when the error is made. The
 * constructor joins a verb for the action, the path and a reason for the cause, and message()
 * returns that text. fromErrno uses causeOf to pick the cause and strerror for the detail, so a
 * number with no cause of its own still gives the system's words.
 */
#include "RunTimeError.h"

#include <cerrno>
#include <cstring>

namespace tamblo {

namespace {
QString verb(FileError::Action a) {
    switch (a) {
        case FileError::Action::Read: return QStringLiteral("read");
        case FileError::Action::Save: return QStringLiteral("save");
        case FileError::Action::Delete: return QStringLiteral("delete");
    }
    // Reached only for a value outside the enum: the verb is then empty.
    return {};
}

QString why(FileError::Action a, FileError::Cause c, const QString& detail) {
    using C = FileError::Cause;
    switch (c) {
        case C::DiskFull: return QStringLiteral("the disk is full. Make room on it and try again.");
        case C::NoPermission:
            return a == FileError::Action::Read ? QStringLiteral("there is no permission to read it.")
                                                : QStringLiteral("there is no permission to change it or its folder.");
        case C::NotAFile: return QStringLiteral("something that is not a file stands in its place.");
        case C::Missing:
            return a == FileError::Action::Read ? QStringLiteral("it is missing.")
                                                : QStringLiteral("its folder is missing.");
        case C::OutsideDrive: return QStringLiteral("it is a link that leads outside the program's folder.");
        case C::Other: break;
    }
    // Other falls back to the system's detail; with no detail, a fixed sentence stands in.
    return detail.isEmpty() ? QStringLiteral("the disk reported an error.") : detail + QLatin1Char('.');
}
}  // namespace

// For example, Read of a missing notes.txt gives "Could not read notes.txt: it is missing."; Save
// gives "its folder is missing." instead.
FileError::FileError(Action action, const QString& hostPath, Cause cause, const QString& detail)
    : RunTimeError(QStringLiteral("Could not ") + verb(action) + QLatin1Char(' ') + hostPath + QStringLiteral(": ") +
                   why(action, cause, detail)),
      action_(action),
      cause_(cause),
      path_(hostPath) {}

// Several numbers share one cause: ENOSPC, EDQUOT and EFBIG all read as a full disk.
FileError::Cause FileError::causeOf(int errnum) {
    switch (errnum) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return Cause::DiskFull;
        case EACCES:
        case EPERM:
        case EROFS: return Cause::NoPermission;
        case EISDIR:
        case ENOTDIR: return Cause::NotAFile;
        case ENOENT: return Cause::Missing;
        default: return Cause::Other;
    }
}

FileError FileError::fromErrno(Action action, const QString& hostPath, int errnum) {
    return FileError(action, hostPath, causeOf(errnum), QString::fromLocal8Bit(std::strerror(errnum)));
}

}  // namespace tamblo
