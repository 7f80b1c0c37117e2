#pragma once
// The numbered files 1, 2 and 3 that the whole program shares, and the few
// other file steps it makes. Paths are drive-C paths; failures throw
// RunTimeError for the caller to trap or not.

#include <QByteArray>
#include <QString>

#include <array>
#include <memory>
#include <optional>

class QFile;

namespace tamblo {

class DriveMap;

class FileTable {
public:
    static constexpr int kCount = 3;

    explicit FileTable(const DriveMap& drive);
    ~FileTable();
    FileTable(const FileTable&) = delete;
    FileTable& operator=(const FileTable&) = delete;

    // Random-access file of fixed records, for reading and writing; a missing
    // file is created empty. The number must be free.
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

// File steps outside the numbered files; each throws RunTimeError on failure.
class Disk {
public:
    explicit Disk(const DriveMap& drive) : drive_(drive) {}
    bool exists(const QString& path) const;
    // Copies source over target, replacing it whole or not at all.
    void copyReplace(const QString& source, const QString& target) const;
    void remove(const QString& path) const;
    // Renames source onto target in one step, replacing target.
    void renameReplace(const QString& source, const QString& target) const;
    void setCurrentFolder(const QString& path) const;

private:
    const DriveMap& drive_;
};

}  // namespace tamblo
