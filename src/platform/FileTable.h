#pragma once
// The numbered files 1, 2 and 3 that the whole program shares, and the few
// other file steps it makes. Paths are drive-C paths; failures throw
// RunTimeError for the caller to trap or not.

#include "RunTimeError.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include <sys/types.h>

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
    // A copy goes through memory in pieces of this size, whatever the file's.
    static constexpr qint64 kPieceBytes = qint64(1) << 20;
    // Run between the pieces of a copy: the window repaints there.
    using BetweenPieces = std::function<void()>;

    explicit Disk(const DriveMap& drive) : drive_(drive) {}
    virtual ~Disk() = default;
    Disk(const Disk&) = delete;
    Disk& operator=(const Disk&) = delete;

    bool exists(const QString& path) const;
    // The whole file, opened for reading only; a missing file reads as empty.
    // With `most`, no more than that many bytes from its start.
    QByteArray readAll(const QString& path, qint64 most = -1) const;
    // Replaces the file whole, so that it holds the old bytes or the new ones and
    // never a mix: the bytes go to a new file beside it (named as isNewFileName
    // says, and locked from its creation to its rename), each write checked,
    // the file flushed to the disk and its size checked, closed, then renamed
    // over the old name, and the folder flushed. When a step before the rename
    // fails the new file is removed, the old one stays as it was, and FileError
    // says which file and why (also when the new file was removed meanwhile);
    // when the folder cannot be flushed the new file is in place but may not
    // survive a power cut, and FileError says so too. A file that holds these
    // bytes already is left alone.
    void replaceWhole(const QString& path, const QByteArray& bytes) const;
    // Copies source over target as replaceWhole saves, reading and writing it in
    // pieces of kPieceBytes, so memory stays flat whatever its size; `between`
    // runs after each piece. The source is read to its real end; one that is
    // not then as it was at the start (grown, cut short, rewritten) fails the
    // copy with FileError naming it, and the target stays as it was.
    void copyReplace(const QString& source, const QString& target, const BetweenPieces& between = {}) const;
    void remove(const QString& path) const;
    // Renames source onto target in one step, replacing target.
    void renameReplace(const QString& source, const QString& target) const;
    void setCurrentFolder(const QString& path) const;

    // Whether a file name is one that replaceWhole gives its new file: hidden,
    // with this program's mark and a random part of fixed length
    // (".wd.ddt.tamblo-k3x9q2za.tmp"), so no parent's file has it by chance.
    static bool isNewFileName(const QString& name);
    // Removes from a folder the new files that a save cut short (a kill, a power
    // cut) left behind: regular files named as isNewFileName says whose lock no
    // save holds. Links, folders and every other file stay. The number removed.
    int removeLeftNewFiles(const QString& folder) const;

protected:
    // The system calls through which a save reaches the disk, so that a test can
    // make one fail where the disk would; each returns as the call does (-1 with
    // errno set on failure).
    virtual int sysOpen(const char* path, int flags, mode_t mode) const;
    virtual ssize_t sysWrite(int fd, const void* data, size_t size) const;
    virtual int sysFsync(int fd) const;
    virtual int sysClose(int fd) const;
    virtual int sysRename(const char* from, const char* to) const;
    // Flushes a folder's entries to the disk; 0 where the file system cannot.
    virtual int sysSyncFolder(const char* folder) const;

private:
    // The host path of a file to save or delete; refused when it leads outside.
    QString hostForChange(const QString& path, FileError::Action action) const;
    // The one writer behind replaceWhole and copyReplace: `size` bytes taken from
    // `next` piece by piece (an empty piece ends them) into a new file beside
    // `host`, which then takes its place.
    void save(const QString& host, qint64 size, const std::function<QByteArrayView()>& next,
              const BetweenPieces& between) const;

    const DriveMap& drive_;
};

}  // namespace tamblo
