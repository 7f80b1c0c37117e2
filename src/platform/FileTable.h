#pragma once
// The numbered files 1, 2 and 3 that the whole program shares, and the few
// other file steps it makes. Paths are drive-C paths; failures throw
// RunTimeError for the caller to trap or not.

#include "RunTimeError.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <memory>
#include <optional>

class QFile;

namespace tamblo {

class DriveMap;

// Moves on at every change that this program makes to a file (a record put, a
// file replaced, renamed or deleted), so a fact read from a file can be kept
// until the program itself may have changed it.
quint64 fileChangeCount();

class FileTable {
public:
    static constexpr int kCount = 3;

    explicit FileTable(const DriveMap& drive);
    ~FileTable();
    FileTable(const FileTable&) = delete;
    FileTable& operator=(const FileTable&) = delete;

    // Random-access file of fixed records, for reading and writing. A missing
    // file reads as empty and is created by the first put(); one whose folder
    // is missing fails to open, as it could not be created. A file that cannot
    // be written (a read-only install, a link that leads outside the drive
    // folder) is opened for reading, and put() on it fails. The number must be
    // free.
    void openRandom(int number, const QString& path, int recordLength);
    // Record n (from 1); nullopt when it lies past the end of the file.
    std::optional<QByteArray> get(int number, int record);
    // Write record n, extending the file as needed.
    void put(int number, int record, const QByteArray& bytes);
    // Whole records the file holds.
    int recordCount(int number);

    // Sequential text files, one line a record.
    enum class TextMode { Input, Output, Append };
    void openText(int number, const QString& path, TextMode mode);
    void writeLine(int number, const QByteArray& line);
    QByteArray readLine(int number);
    bool atEnd(int number);

    // Closing a number that holds no file does nothing.
    void close(int number);
    void closeAll();
    bool isOpen(int number) const;

private:
    struct Slot;
    Slot& slot(int number);
    Slot& openSlot(int number);

    const DriveMap& drive_;
    std::array<std::unique_ptr<Slot>, kCount> slots_;
};

// File steps outside the numbered files; each throws RunTimeError on failure,
// FileError when a file cannot be read, saved or deleted.
class Disk {
public:
    explicit Disk(const DriveMap& drive) : drive_(drive) {}
    virtual ~Disk() = default;
    Disk(const Disk&) = delete;
    Disk& operator=(const Disk&) = delete;

    bool exists(const QString& path) const;
    // The whole file, opened for reading only; a missing file reads as empty.
    QByteArray readAll(const QString& path) const;
    // Replaces the file whole, so that it holds the old bytes or the new ones and
    // never a mix: the bytes go to a new file beside it, each write checked, the
    // file flushed to the disk and its size checked, then renamed over the old
    // name, and the folder flushed. When a step fails the new file is removed,
    // the old one stays as it was, and FileError says which file and why. A
    // file that holds these bytes already is left alone.
    void replaceWhole(const QString& path, const QByteArray& bytes) const;
    // Copies source over target, replacing it whole or not at all.
    void copyReplace(const QString& source, const QString& target) const;
    void remove(const QString& path) const;
    // Renames source onto target in one step, replacing target.
    void renameReplace(const QString& source, const QString& target) const;
    void setCurrentFolder(const QString& path) const;

protected:
    // The steps of replaceWhole that can fail on a real disk.
    enum class Step { Create, Write, Flush, Rename };
    // Asked before each such step: 0 lets it run, an error number makes it fail
    // so, as a full or read-only disk would. Tests fail chosen steps.
    virtual int fault(Step /*step*/) const { return 0; }

private:
    // The host path of a file to save or delete; refused when it leads outside.
    QString hostForChange(const QString& path, FileError::Action action) const;

    const DriveMap& drive_;
};

}  // namespace tamblo
