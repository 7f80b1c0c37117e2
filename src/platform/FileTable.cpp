#include "FileTable.h"

#include "DriveMap.h"
#include "RunTimeError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>

namespace tamblo {

struct FileTable::Slot {
    QFile file;
    int recordLength = 0;  // 0 for a text file
    bool text = false;
};

FileTable::FileTable(const DriveMap& drive) : drive_(drive) {}
FileTable::~FileTable() = default;

FileTable::Slot& FileTable::slot(int number) {
    if (number < 1 || number > kCount) throw RunTimeError(QStringLiteral("Bad file number"));
    if (!slots_[number - 1]) slots_[number - 1] = std::make_unique<Slot>();
    return *slots_[number - 1];
}

FileTable::Slot& FileTable::openSlot(int number) {
    Slot& s = slot(number);
    if (!s.file.isOpen()) throw RunTimeError(QStringLiteral("Bad file name or number"));
    return s;
}

bool FileTable::isOpen(int number) const {
    return number >= 1 && number <= kCount && slots_[number - 1] && slots_[number - 1]->file.isOpen();
}

void FileTable::openRandom(int number, const QString& path, int recordLength) {
    Slot& s = slot(number);
    if (s.file.isOpen()) throw RunTimeError(QStringLiteral("File already open"));
    const QString host = drive_.toHostOrThrow(path);
    s.file.setFileName(host);
    if (!s.file.open(QIODevice::ReadWrite)) throw RunTimeError(QStringLiteral("Path/File access error: ") + path);
    s.recordLength = recordLength;
    s.text = false;
}

std::optional<QByteArray> FileTable::get(int number, int record) {
    Slot& s = openSlot(number);
    if (s.text || record < 1) throw RunTimeError(QStringLiteral("Bad record number"));
    const qint64 offset = static_cast<qint64>(record - 1) * s.recordLength;
    if (offset + s.recordLength > s.file.size()) return std::nullopt;
    if (!s.file.seek(offset)) throw RunTimeError(QStringLiteral("Device I/O error"));
    QByteArray bytes = s.file.read(s.recordLength);
    if (bytes.size() != s.recordLength) throw RunTimeError(QStringLiteral("Device I/O error"));
    return bytes;
}

void FileTable::put(int number, int record, const QByteArray& bytes) {
    Slot& s = openSlot(number);
    if (s.text || record < 1 || bytes.size() != s.recordLength) throw RunTimeError(QStringLiteral("Bad record number"));
    const qint64 offset = static_cast<qint64>(record - 1) * s.recordLength;
    if (offset > s.file.size()) {
        // A gap before the record reads as zero bytes, as on a sparse write.
        if (!s.file.resize(offset)) throw RunTimeError(QStringLiteral("Disk full"));
    }
    if (!s.file.seek(offset) || s.file.write(bytes) != bytes.size()) throw RunTimeError(QStringLiteral("Disk full"));
    if (!s.file.flush()) throw RunTimeError(QStringLiteral("Disk full"));
}

int FileTable::recordCount(int number) {
    Slot& s = openSlot(number);
    if (s.text) throw RunTimeError(QStringLiteral("Bad file mode"));
    return static_cast<int>(s.file.size() / s.recordLength);
}

void FileTable::openText(int number, const QString& path, TextMode mode) {
    Slot& s = slot(number);
    if (s.file.isOpen()) throw RunTimeError(QStringLiteral("File already open"));
    s.file.setFileName(drive_.toHostOrThrow(path));
    QIODevice::OpenMode m = QIODevice::ReadOnly;
    if (mode == TextMode::Output) m = QIODevice::WriteOnly | QIODevice::Truncate;
    if (mode == TextMode::Append) m = QIODevice::WriteOnly | QIODevice::Append;
    if (!s.file.open(m)) {
        throw RunTimeError(mode == TextMode::Input ? QStringLiteral("File not found: ") + path
                                                   : QStringLiteral("Path/File access error: ") + path);
    }
    s.text = true;
    s.recordLength = 0;
}

void FileTable::writeLine(int number, const QByteArray& line) {
    Slot& s = openSlot(number);
    if (!s.text) throw RunTimeError(QStringLiteral("Bad file mode"));
    if (s.file.write(line + "\r\n") != line.size() + 2) throw RunTimeError(QStringLiteral("Disk full"));
}

QByteArray FileTable::readLine(int number) {
    Slot& s = openSlot(number);
    if (!s.text) throw RunTimeError(QStringLiteral("Bad file mode"));
    if (s.file.atEnd()) throw RunTimeError(QStringLiteral("Input past end of file"));
    QByteArray line = s.file.readLine();
    while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
    return line;
}

bool FileTable::atEnd(int number) { return openSlot(number).file.atEnd(); }

void FileTable::close(int number) {
    if (isOpen(number)) slots_[number - 1]->file.close();
}

void FileTable::closeAll() {
    for (int n = 1; n <= kCount; ++n) close(n);
}

bool Disk::exists(const QString& path) const {
    const auto host = drive_.toHost(path);
    return host && QFileInfo(*host).isFile();
}

void Disk::copyReplace(const QString& source, const QString& target) const {
    QFile in(drive_.toHostOrThrow(source));
    if (!in.open(QIODevice::ReadOnly)) throw RunTimeError(QStringLiteral("File not found: ") + source);
    QSaveFile out(drive_.toHostOrThrow(target));
    if (!out.open(QIODevice::WriteOnly)) throw RunTimeError(QStringLiteral("Path/File access error: ") + target);
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 16);
        if (out.write(chunk) != chunk.size()) throw RunTimeError(QStringLiteral("Disk full"));
    }
    if (!out.commit()) throw RunTimeError(QStringLiteral("Disk full"));
}

void Disk::remove(const QString& path) const {
    QFile f(drive_.toHostOrThrow(path));
    if (!f.exists()) throw RunTimeError(QStringLiteral("File not found: ") + path);
    if (!f.remove()) throw RunTimeError(QStringLiteral("Permission denied: ") + path);
}

void Disk::renameReplace(const QString& source, const QString& target) const {
    const QString from = drive_.toHostOrThrow(source);
    const QString to = drive_.toHostOrThrow(target);
    // rename(2) replaces the target atomically; QFile::rename refuses an existing one.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw RunTimeError(QStringLiteral("Path/File access error: ") + target);
}

void Disk::setCurrentFolder(const QString& path) const {
    if (!QDir::setCurrent(drive_.toHostOrThrow(path))) throw RunTimeError(QStringLiteral("Path not found: ") + path);
}

}  // namespace tamblo
