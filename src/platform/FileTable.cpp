#include "FileTable.h"

#include "DriveMap.h"
#include "RegularFile.h"
#include "RunTimeError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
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

QByteArray Disk::readAll(const QString& path, qint64 most) const {
    const QString host = drive_.toHostOrThrow(path);
    const QFileInfo info(host);
    if (!info.exists()) return {};  // a link to nothing too
    if (!info.isFile()) throw FileError(Action::Read, host, Cause::NotAFile);
    QFile f(host);
    if (!f.open(QIODevice::ReadOnly)) throw FileError::fromErrno(Action::Read, host, errno);
    const qint64 size = most < 0 ? f.size() : std::min(f.size(), most);
    QByteArray bytes = most < 0 ? f.readAll() : f.read(size);
    if (bytes.size() != size) throw FileError::fromErrno(Action::Read, host, EIO);
    return bytes;
}

namespace {
// The name a save gives its new file beside the old one: hidden, marked as this
// program's own, with a random part of fixed length (%2, of 0-9 and a-z), so
// that no parent's file bears it by chance. The clean-up at start removes files
// of this form only.
constexpr char kNewFileForm[] = ".%1.tamblo-%2.tmp";
constexpr int kNewFileRandomLength = 8;

QString newFileName(const QString& name) {
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    QString random(kNewFileRandomLength, QLatin1Char('0'));
    for (QChar& c : random) c = QLatin1Char(kDigits[QRandomGenerator::system()->bounded(36)]);
    return QString::fromLatin1(kNewFileForm).arg(name, random);
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether `path` still names the file open as `fd`.
bool stillNamed(int fd, const QByteArray& path) {
    struct stat byName {};
    struct stat open {};
    return ::lstat(path.constData(), &byName) == 0 && ::fstat(fd, &open) == 0 && sameFile(byName, open);
}

// The new file of a replacement under way, locked from just after its creation
// until it has its name, so a start's clean-up in another program leaves it
// alone; on any failure it is closed and removed, so no half-written file is
// left beside the old one.
class NewFile {
public:
    // `lock` is a second descriptor of the same open file: the lock it takes
    // outlives the closing of `fd`, which must come before the rename.
    NewFile(int fd, int lock, QByteArray path) : fd_(fd), lock_(lock), path_(std::move(path)) {}
    ~NewFile() {
        if (fd_ >= 0) ::close(fd_);
        // Removed while locked, and only while the name is still this file's;
        // one that a clean-up holds is that one's to remove.
        if (locked_ && !path_.isEmpty() && stillNamed(lock_, path_)) ::unlink(path_.constData());
        ::close(lock_);
    }
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    // Takes the file's lock, which a clean-up must hold to remove a file and
    // keeps until it has. False when the file is no longer this writer's: a
    // clean-up holds it now, or took it and removed the file between its
    // creation and this call.
    bool lock() {
        // On a file system without locks a clean-up cannot lock it either, so leaves it alone.
        if (::flock(lock_, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) return false;
        locked_ = true;
        return stillNamed(lock_, path_);
    }
    int fd() const { return fd_; }
    // The descriptor is being closed by the caller: it is gone whatever close
    // says. The lock stays, held by its own descriptor, up to the rename.
    int release() { return std::exchange(fd_, -1); }
    // Whether the name is still this file's (not removed, nor replaced).
    bool named() const { return stillNamed(lock_, path_); }
    // It has become the file: nothing is left to remove.
    void keep() { path_.clear(); }

private:
    int fd_;
    int lock_;
    bool locked_ = false;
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
    const QFileInfo info(host);
    // A new file that is gone, or another in its place: removed by hand or by
    // a program that does not know the lock. The old file is as it was, unless
    // the whole folder went.
    auto vanished = [&] {
        if (!QFileInfo(info.path()).isDir()) return FileError(Action::Save, host, Cause::Missing);
        return FileError(Action::Save, host, Cause::Other,
                         QStringLiteral("it was removed while it was being written. Nothing is lost; try again"));
    };
    const QByteArray target = QFile::encodeName(host);
    // A unique name beside the target, so two programs saving at once never share it.
    std::unique_ptr<NewFile> file;
    QByteArray temp;
    for (int attempt = 0; !file; ++attempt) {
        temp = QFile::encodeName(info.path() + QLatin1Char('/') + newFileName(info.fileName()));
        const int fd = sysOpen(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || attempt > 100)) throw failed(errno);
        if (fd < 0) continue;
        const int lock = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (lock < 0) {
            const int err = errno;
            sysClose(fd);
            ::unlink(temp.constData());
            throw failed(err);
        }
        file = std::make_unique<NewFile>(fd, lock, temp);
        // Until it is locked, another program's clean-up may take it: then
        // that one removes it, and a new name is tried.
        if (file->lock()) break;
        sysClose(file->release());
        file.reset();
        if (attempt > 100) throw failed(EBUSY);
    }
    const int fd = file->fd();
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
    if (sysClose(file->release()) != 0) throw failed(errno);

    if (!file->named()) throw vanished();
    if (sysRename(temp.constData(), target.constData()) != 0) {
        const int err = errno;
        throw err == ENOENT ? vanished() : failed(err);
    }
    file->keep();
    file.reset();
    if (sysSyncFolder(QFile::encodeName(info.path()).constData()) != 0) throw failed(errno);
}

void Disk::copyReplace(const QString& source, const QString& target, const BetweenPieces& between) const {
    ++changes;
    if (!exists(source)) throw FileError(Action::Read, drive_.toHostOrThrow(source), Cause::Missing);
    const QString from = drive_.toHostOrThrow(source);
    const QString host = hostForChange(target, Action::Save);
    const QFileInfo info(host);
    if (info.exists() && !info.isFile()) throw FileError(Action::Save, host, Cause::NotAFile);
    // Opened without blocking: a FIFO or device put in the chosen file's place
    // would otherwise hold the window in open() or be read without end.
    QFile in;
    if (!OpenRegularFile(in, from)) {
        const int err = errno;
        if (const FileKind kind = KindOf(from); kind == FileKind::Folder || kind == FileKind::Other)
            throw FileError(Action::Read, from, Cause::NotAFile);
        throw FileError::fromErrno(Action::Read, from, err);
    }
    struct stat start {};
    if (::fstat(in.handle(), &start) != 0) throw FileError::fromErrno(Action::Read, from, errno);
    const qint64 size = start.st_size;
    // A clip still downloading, or cut short, is not what the parent chose:
    // nothing of it is installed.
    auto changed = [&] {
        return FileError(Action::Read, from, Cause::Other,
                         QStringLiteral("it changed while it was copied. Try again when it is complete"));
    };
    // Read to the file's real end, which must be where it was when the copy
    // started, the file unchanged since. One byte is asked for beyond that
    // end, so a file that grows fails at once and is not followed for ever.
    QByteArray buffer(static_cast<qsizetype>(std::min(kPieceBytes, std::max<qint64>(size, 1))), Qt::Uninitialized);
    qint64 done = 0;
    auto readPiece = [&] {
        const qint64 want = std::min<qint64>(buffer.size(), size + 1 - done);
        const qint64 got = in.read(buffer.data(), want);
        if (got < 0) throw FileError::fromErrno(Action::Read, from, EIO);
        done += got;
        if (done > size) throw changed();
        if (got < want) {
            struct stat now {};
            if (::fstat(in.handle(), &now) != 0) throw FileError::fromErrno(Action::Read, from, errno);
            if (done != size || now.st_size != size || now.st_mtim.tv_sec != start.st_mtim.tv_sec ||
                now.st_mtim.tv_nsec != start.st_mtim.tv_nsec)
                throw changed();
        }
        return QByteArrayView(buffer.constData(), got);
    };

    // Nothing to save when the target holds these bytes already, as replaceWhole.
    if (info.exists() && info.size() == size) {
        QFile old(host);
        bool same = old.open(QIODevice::ReadOnly);
        while (same) {
            const QByteArrayView piece = readPiece();
            if (piece.isEmpty()) break;
            same = old.read(piece.size()) == piece;
            // Comparing a long video takes as long as copying it: the window paints meanwhile too.
            if (between) between();
        }
        if (same) return;
        if (!in.seek(0)) throw FileError::fromErrno(Action::Read, from, EIO);
        done = 0;
    }
    save(host, size, readPiece, between);
}

bool Disk::isNewFileName(const QString& name) {
    static const QRegularExpression pattern = [] {
        const QString form = QString::fromLatin1(kNewFileForm);
        const qsizetype name = form.indexOf(QLatin1String("%1")), random = form.indexOf(QLatin1String("%2"));
        return QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(form.left(name)) +
                                  QStringLiteral(".+") +
                                  QRegularExpression::escape(form.mid(name + 2, random - name - 2)) +
                                  QStringLiteral("[0-9a-z]{%1}").arg(kNewFileRandomLength) +
                                  QRegularExpression::escape(form.mid(random + 2)) + QLatin1Char('$'));
    }();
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
        // A save under way holds its lock from just after it made the file up to
        // its rename: only a file whose lock is free goes, and only while its
        // name is still the file locked here. The lock is kept until it is
        // removed, so a save that made it a moment ago and finds the lock taken
        // gives it up.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            stillNamed(fd, encoded) && ::unlink(encoded.constData()) == 0)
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
