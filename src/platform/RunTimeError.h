#pragma once
// A failing platform step, as the run-time error that a handler may trap.

#include <QString>

#include <stdexcept>

namespace tamblo {

class RunTimeError : public std::runtime_error {
public:
    explicit RunTimeError(const QString& what) : std::runtime_error(what.toStdString()) {}
};

// A file that could not be read, saved or deleted, told so that a parent can
// act on it: which file and why.
class FileError : public RunTimeError {
public:
    enum class Action { Read, Save, Delete };
    enum class Cause { DiskFull, NoPermission, NotAFile, Missing, OutsideDrive, Other };

    FileError(Action action, const QString& hostPath, Cause cause, const QString& detail = {});
    // The cause that an error number of the system stands for.
    static Cause causeOf(int errnum);
    static FileError fromErrno(Action action, const QString& hostPath, int errnum);

    Action action() const { return action_; }
    Cause cause() const { return cause_; }
    const QString& path() const { return path_; }
    // One or two short sentences for the warning box.
    QString message() const { return QString::fromStdString(what()); }

private:
    Action action_;
    Cause cause_;
    QString path_;
};

}  // namespace tamblo
