#include "FileTable.h"

#include "DriveMap.h"
#include "RunTimeError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tamblo {

namespace {
quint64 changes = 0;
}  // namespace

quint64 fileChangeCount() { return changes; }

struct FileTable::Slot {
    QFile file;
    int recordLength = 0;  // 0 for a text file
    bool text = false;
    bool writable = false;
    bool absent = false;  // opened on a file that is not there yet
    bool isOpen() const { return absent || file.isOpen(); }
};

namespace {
using Action = FileError::Action;
using Cause = FileError::Cause;
}  // namespace

FileTable::FileTable(const DriveMap& drive) : drive_(drive) {}
FileTable::~FileTable() = default;

FileTable::Slot& FileTable::slot(int number) {
    if (number < 1 || number > kCount) throw RunTimeError(QStringLiteral("Bad file number"));
    if (!slots_[number - 1]) slots_[number - 1] = std::make_unique<Slot>();
    return *slots_[number - 1];
}

FileTable::Slot& FileTable::openSlot(int number) {
    Slot& s = slot(number);
    if (!s.isOpen()) throw RunTimeError(QStringLiteral("Bad file name or number"));
    return s;
}

bool FileTable::isOpen(int number) const {
    return number >= 1 && number <= kCount && slots_[number - 1] && slots_[number - 1]->isOpen();
}

void FileTable::openRandom(int number, const QString& path, int recordLength) {
    Slot& s = slot(number);
    if (s.isOpen()) throw RunTimeError(QStringLiteral("File already open"));
    const QString host = drive_.toHostOrThrow(path);
    const QFileInfo info(host);
    if (info.exists() && !info.isFile()) throw FileError(Action::Read, host, Cause::NotAFile);
    s.file.setFileName(host);
    s.recordLength = recordLength;
    s.text = false;
    s.writable = drive_.keepsInside(host);
    // A missing file reads as empty and is made by the first write, so a look
    // at it leaves nothing behind (an empty wd2.ddt would stop the set-up).
    s.absent = !info.exists();
    if (s.absent && !QFileInfo(info.path()).isDir()) throw FileError(Action::Read, host, Cause::Missing);
    if (s.absent) return;
    // Reading never needs write access: a read-only install still reads its words.
    s.writable = s.writable && s.file.open(QIODevice::ReadWrite);
    if (!s.writable && !s.file.open(QIODevice::ReadOnly)) throw FileError::fromErrno(Action::Read, host, errno);
}

std::optional<QByteArray> FileTable::get(int number, int record) {
    Slot& s = openSlot(number);
    if (s.text || record < 1) throw RunTimeError(QStringLiteral("Bad record number"));
    const qint64 offset = static_cast<qint64>(record - 1) * s.recordLength;
    if (s.absent || offset + s.recordLength > s.file.size()) return std::nullopt;
    QByteArray bytes;
    if (s.file.seek(offset)) bytes = s.file.read(s.recordLength);
    if (bytes.size() != s.recordLength) throw FileError::fromErrno(Action::Read, s.file.fileName(), EIO);
    return bytes;
}

void FileTable::put(int number, int record, const QByteArray& bytes) {
    ++changes;
    Slot& s = openSlot(number);
    if (s.text || record < 1 || bytes.size() != s.recordLength) throw RunTimeError(QStringLiteral("Bad record number"));
    const QString host = s.file.fileName();
    if (!s.writable) {
        throw FileError(Action::Save, host, drive_.keepsInside(host) ? Cause::NoPermission : Cause::OutsideDrive);
    }
    if (s.absent) {
        if (!s.file.open(QIODevice::ReadWrite)) throw FileError::fromErrno(Action::Save, host, errno);
        s.absent = false;
    }
    const qint64 offset = static_cast<qint64>(record - 1) * s.recordLength;
    // A gap before the record reads as zero bytes, as on a sparse write.
    const bool written = (offset <= s.file.size() || s.file.resize(offset)) && s.file.seek(offset) &&
                         s.file.write(bytes) == bytes.size() && s.file.flush();
    if (!written) throw FileError::fromErrno(Action::Save, host, errno);
}

int FileTable::recordCount(int number) {
    Slot& s = openSlot(number);
    if (s.text) throw RunTimeError(QStringLiteral("Bad file mode"));
    return s.absent ? 0 : static_cast<int>(s.file.size() / s.recordLength);
}

void FileTable::openText(int number, const QString& path, TextMode mode) {
    Slot& s = slot(number);
    if (s.isOpen()) throw RunTimeError(QStringLiteral("File already open"));
    const QString host = drive_.toHostOrThrow(path);
    const Action action = mode == TextMode::Input ? Action::Read : Action::Save;
    if (action == Action::Save && !drive_.keepsInside(host)) throw FileError(action, host, Cause::OutsideDrive);
    s.file.setFileName(host);
    QIODevice::OpenMode m = QIODevice::ReadOnly;
    if (mode == TextMode::Output) m = QIODevice::WriteOnly | QIODevice::Truncate;
    if (mode == TextMode::Append) m = QIODevice::WriteOnly | QIODevice::Append;
    if (!s.file.open(m)) throw FileError::fromErrno(action, host, errno);
    s.text = true;
    s.recordLength = 0;
}

void FileTable::writeLine(int number, const QByteArray& line) {
    ++changes;
    Slot& s = openSlot(number);
    if (!s.text) throw RunTimeError(QStringLiteral("Bad file mode"));
    if (s.file.write(line + "\r\n") != line.size() + 2)
        throw FileError::fromErrno(Action::Save, s.file.fileName(), errno);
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
    if (!isOpen(number)) return;
    slots_[number - 1]->file.close();
    slots_[number - 1]->absent = false;
}

void FileTable::closeAll() {
    for (int n = 1; n <= kCount; ++n) close(n);
}

bool Disk::exists(const QString& path) const {
    const auto host = drive_.toHost(path);
    return host && QFileInfo(*host).isFile();
}

QString Disk::hostForChange(const QString& path, FileError::Action action) const {
    const QString host = drive_.toHostOrThrow(path);
    if (!drive_.keepsInside(host)) throw FileError(action, host, Cause::OutsideDrive);
    return host;
}

QByteArray Disk::readAll(const QString& path) const {
    const QString host = drive_.toHostOrThrow(path);
    const QFileInfo info(host);
    if (!info.exists()) return {};  // a link to nothing too
    if (!info.isFile()) throw FileError(Action::Read, host, Cause::NotAFile);
    QFile f(host);
    if (!f.open(QIODevice::ReadOnly)) throw FileError::fromErrno(Action::Read, host, errno);
    const qint64 size = f.size();
    QByteArray bytes = f.readAll();
    if (bytes.size() != size) throw FileError::fromErrno(Action::Read, host, EIO);
    return bytes;
}

namespace {
// The open file of a replacement under way; on any failure it is closed and
// removed, so no half-written file is left beside the old one.
class NewFile {
public:
    NewFile(int fd, QByteArray path) : fd_(fd), path_(std::move(path)) {}
    ~NewFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!path_.isEmpty()) ::unlink(path_.constData());
    }
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    // Closes it; an error that the file system reports only now counts too.
    int close() {
        const int r = ::close(fd_);
        fd_ = -1;
        return r == 0 ? 0 : errno;
    }
    // It has become the file: nothing is left to remove.
    void keep() { path_.clear(); }

private:
    int fd_;
    QByteArray path_;
};

void flushFolder(const QByteArray& folder) {
    // The renamed file is in place either way; some file systems cannot flush a folder.
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    ::fsync(dir);
    ::close(dir);
}
}  // namespace

void Disk::replaceWhole(const QString& path, const QByteArray& bytes) const {
    ++changes;
    const QString host = hostForChange(path, Action::Save);
    const QFileInfo info(host);
    if (info.exists() && !info.isFile()) throw FileError(Action::Save, host, Cause::NotAFile);
    // Nothing to save: so a read-only install can still pick what it holds.
    if (info.exists() && info.size() == bytes.size()) {
        QFile old(host);
        if (old.open(QIODevice::ReadOnly) && old.readAll() == bytes) return;
    }
    auto failed = [&](int err) { return FileError::fromErrno(Action::Save, host, err); };

    const QByteArray target = QFile::encodeName(host);
    const QByteArray folder = QFile::encodeName(info.path());
    // A unique name beside the target, so two programs saving at once never share it.
    int fd = -1;
    QByteArray temp;
    for (int attempt = 0; fd < 0; ++attempt) {
        if (const int err = fault(Step::Create)) throw failed(err);
        temp = target + ".new-" + QByteArray::number(QRandomGenerator::system()->generate(), 36);
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || attempt > 100)) throw failed(errno);
    }
    NewFile file(fd, temp);
    struct stat old {};
    if (::stat(target.constData(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);  // keep the old file's mode

    const char* p = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        if (const int err = fault(Step::Write)) throw failed(err);
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw failed(errno);
        if (n == 0) throw failed(ENOSPC);
        p += n;
        left -= n;
    }
    if (const int err = fault(Step::Flush)) throw failed(err);
    if (::fsync(fd) != 0) throw failed(errno);
    struct stat made {};
    if (::fstat(fd, &made) != 0) throw failed(errno);
    if (made.st_size != bytes.size()) throw failed(EIO);
    if (const int err = file.close()) throw failed(err);

    if (const int err = fault(Step::Rename)) throw failed(err);
    if (::rename(temp.constData(), target.constData()) != 0) throw failed(errno);
    file.keep();
    flushFolder(folder);
}

void Disk::copyReplace(const QString& source, const QString& target) const {
    if (!exists(source)) throw FileError(Action::Read, drive_.toHostOrThrow(source), Cause::Missing);
    replaceWhole(target, readAll(source));
}

void Disk::remove(const QString& path) const {
    ++changes;
    const QString host = hostForChange(path, Action::Delete);
    const QFileInfo info(host);
    if (!info.exists() && !info.isSymLink()) throw FileError(Action::Delete, host, Cause::Missing);
    if (!info.isSymLink() && !info.isFile()) throw FileError(Action::Delete, host, Cause::NotAFile);
    if (::unlink(QFile::encodeName(host).constData()) != 0) throw FileError::fromErrno(Action::Delete, host, errno);
}

void Disk::renameReplace(const QString& source, const QString& target) const {
    ++changes;
    const QString from = hostForChange(source, Action::Save);
    const QString to = hostForChange(target, Action::Save);
    // rename(2) replaces the target atomically; QFile::rename refuses an existing one.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw FileError::fromErrno(Action::Save, to, errno);
}

void Disk::setCurrentFolder(const QString& path) const {
    if (!QDir::setCurrent(drive_.toHostOrThrow(path))) throw RunTimeError(QStringLiteral("Path not found: ") + path);
}

}  // namespace tamblo
