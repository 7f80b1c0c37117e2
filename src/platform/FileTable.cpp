#include "FileTable.h"

#include "DriveMap.h"
#include "RunTimeError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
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
// What replaceWhole puts between a file's name and the random part of its new
// file's name; the clean-up at start knows the new files by it.
constexpr char kNewFileMark[] = ".new-";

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

    int fd() const { return fd_; }
    // The descriptor is being closed by the caller: it is gone whatever close says.
    int release() { return std::exchange(fd_, -1); }
    // It has become the file: nothing is left to remove.
    void keep() { path_.clear(); }

private:
    int fd_;
    QByteArray path_;
};
}  // namespace

int Disk::sysOpen(const char* path, int flags, mode_t mode) const { return ::open(path, flags, mode); }
ssize_t Disk::sysWrite(int fd, const void* data, size_t size) const { return ::write(fd, data, size); }
int Disk::sysFsync(int fd) const { return ::fsync(fd); }
int Disk::sysClose(int fd) const { return ::close(fd); }
int Disk::sysRename(const char* from, const char* to) const { return ::rename(from, to); }

int Disk::sysSyncFolder(const char* folder) const {
    // Some file systems cannot open or flush a folder; they keep its entries by themselves.
    const int dir = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return 0;
    int r = ::fsync(dir);
    const int err = errno;
    ::close(dir);
    if (r != 0 && (err == EINVAL || err == ENOTSUP)) r = 0;
    errno = err;
    return r;
}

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
    qint64 done = 0;
    save(host, bytes.size(),
         [&] {
             const QByteArrayView piece(bytes.constData() + done, std::min(kPieceBytes, bytes.size() - done));
             done += piece.size();
             return piece;
         },
         {});
}

void Disk::save(const QString& host, qint64 size, const std::function<QByteArrayView()>& next,
                const BetweenPieces& between) const {
    auto failed = [&](int err) { return FileError::fromErrno(Action::Save, host, err); };
    const QByteArray target = QFile::encodeName(host);
    // A unique name beside the target, so two programs saving at once never share it.
    int fd = -1;
    QByteArray temp;
    for (int attempt = 0; fd < 0; ++attempt) {
        temp = target + kNewFileMark + QByteArray::number(QRandomGenerator::system()->generate(), 36);
        fd = sysOpen(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || attempt > 100)) throw failed(errno);
    }
    NewFile file(fd, temp);
    // Held while the file is written, so a start's clean-up leaves it alone.
    ::flock(fd, LOCK_EX);
    struct stat old {};
    if (::stat(target.constData(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);  // keep the old file's mode

    qint64 written = 0;
    for (QByteArrayView piece = next(); !piece.isEmpty(); piece = next()) {
        const char* p = piece.data();
        qint64 left = piece.size();
        while (left > 0) {
            const ssize_t n = sysWrite(fd, p, static_cast<size_t>(left));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) throw failed(errno);
            if (n == 0) throw failed(ENOSPC);
            p += n;
            left -= n;
        }
        written += piece.size();
        if (between) between();
    }
    // The data reaches the disk before the name does, so a power cut never
    // leaves an empty or short file under the old name.
    if (sysFsync(fd) != 0) throw failed(errno);
    struct stat made {};
    if (::fstat(fd, &made) != 0) throw failed(errno);
    if (written != size || made.st_size != size) throw failed(EIO);
    // A network or full disk may report a lost write only now.
    if (sysClose(file.release()) != 0) throw failed(errno);

    if (sysRename(temp.constData(), target.constData()) != 0) throw failed(errno);
    file.keep();
    if (sysSyncFolder(QFile::encodeName(QFileInfo(host).path()).constData()) != 0) throw failed(errno);
}

void Disk::copyReplace(const QString& source, const QString& target, const BetweenPieces& between) const {
    ++changes;
    if (!exists(source)) throw FileError(Action::Read, drive_.toHostOrThrow(source), Cause::Missing);
    const QString from = drive_.toHostOrThrow(source);
    const QString host = hostForChange(target, Action::Save);
    const QFileInfo info(host);
    if (info.exists() && !info.isFile()) throw FileError(Action::Save, host, Cause::NotAFile);
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) throw FileError::fromErrno(Action::Read, from, errno);
    // The size when the copy starts: a file still growing is not followed for ever.
    const qint64 size = in.size();
    QByteArray buffer(static_cast<qsizetype>(std::min(kPieceBytes, std::max<qint64>(size, 1))), Qt::Uninitialized);
    auto readPiece = [&](qint64 done) {
        const qint64 want = std::min<qint64>(buffer.size(), size - done);
        const qint64 got = want > 0 ? in.read(buffer.data(), want) : 0;
        if (got != want) throw FileError::fromErrno(Action::Read, from, got < 0 ? EIO : ENODATA);
        return QByteArrayView(buffer.constData(), got);
    };

    // Nothing to save when the target holds these bytes already, as replaceWhole.
    if (info.exists() && info.size() == size) {
        QFile old(host);
        bool same = old.open(QIODevice::ReadOnly);
        for (qint64 done = 0; same && done < size;) {
            const QByteArrayView piece = readPiece(done);
            same = old.read(piece.size()) == piece;
            done += piece.size();
            // Comparing a long video takes as long as copying it: the window paints meanwhile too.
            if (between) between();
        }
        if (same) return;
        if (!in.seek(0)) throw FileError::fromErrno(Action::Read, from, EIO);
    }
    qint64 done = 0;
    save(
        host, size,
        [&] {
            const QByteArrayView piece = readPiece(done);
            done += piece.size();
            return piece;
        },
        between);
}

bool Disk::isNewFileName(const QString& name) {
    // The random part is a 32-bit number in base 36: one to seven of 0-9, a-z.
    static const QRegularExpression pattern(QStringLiteral("^.+") +
                                            QRegularExpression::escape(QLatin1String(kNewFileMark)) +
                                            QStringLiteral("[0-9a-z]{1,7}$"));
    return pattern.match(name).hasMatch();
}

int Disk::removeLeftNewFiles(const QString& folder) const {
    const auto host = drive_.toHost(folder);
    if (!host) return 0;
    int removed = 0;
    const QStringList names = QDir(*host).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (!isNewFileName(name)) continue;
        const QString path = *host + QLatin1Char('/') + name;
        if (!drive_.keepsInside(path)) continue;
        const QByteArray encoded = QFile::encodeName(path);
        // A link is never ours: the writer makes plain files only.
        const int fd = ::open(encoded.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        // A save under way holds its lock; only a file no program writes goes.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::unlink(encoded.constData()) == 0)
            ++removed;
        ::close(fd);
    }
    if (removed > 0) ++changes;
    return removed;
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
