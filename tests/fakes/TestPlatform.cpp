/*
 * Supplies three test parts: a WAV maker, a disk whose system calls are logged and can be made to
 * fail, and the TestPlatform. TestPlatform builds drive C and the home folder in temporary folders
 * and installs its fakes as the platform. Each FaultyDisk wrapper logs its call, then asks fails()
 * whether this is the call that is to fail. A TestPlatform installs its parts when constructed. On
 * destruction it closes files, frees deferred windows, then installs an empty Platform.
 */
#include "TestPlatform.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QtEndian>

#include <cerrno>
#include <cmath>

namespace tamblo::test {

QByteArray makeWav(int ms, int rate) {
    // For example, 100 ms at 22050 Hz gives 2205 frames, which is 4410 data bytes.
    const int frames = rate * ms / 1000;
    QByteArray data(frames * 2, '\0');
    for (int i = 0; i < frames; ++i) {
        // A 440 Hz sine wave at an amplitude of 3000 out of 32767.
        const auto s = static_cast<qint16>(3000 * std::sin(2 * M_PI * 440.0 * i / rate));
        qToLittleEndian<qint16>(s, data.data() + 2 * i);
    }
    // This is the standard 44-byte header. The RIFF size is 36 plus the data bytes, and the format
    // chunk is 16 bytes long. It declares PCM (1) with one channel, a byte rate of rate times 2
    // and a block align of 2, as 16-bit mono needs.
    QByteArray h(44, '\0');
    char* p = h.data();
    auto put32 = [&](int off, quint32 v) { qToLittleEndian<quint32>(v, p + off); };
    auto put16 = [&](int off, quint16 v) { qToLittleEndian<quint16>(v, p + off); };
    memcpy(p, "RIFF", 4);
    put32(4, 36 + data.size());
    memcpy(p + 8, "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1);
    put16(22, 1);
    put32(24, rate);
    put32(28, rate * 2);
    put16(32, 2);
    put16(34, 16);
    memcpy(p + 36, "data", 4);
    put32(40, data.size());
    return h + data;
}

namespace {
// A save's new file is told by the name it replaces and ".new", so a log
// reads the same whatever its random part.
QString nameOf(const char* path) {
    const QString name = QFileInfo(QFile::decodeName(path)).fileName();
    if (!Disk::isNewFileName(name)) return name;
    // Drops the leading dot and everything from the last ".tamblo-" on. For example,
    // ".a.ddt.tamblo-k3x9q2za.tmp" gives "a.ddt" plus ".new".
    return name.mid(1).section(QStringLiteral(".tamblo-"), 0, -2) + QStringLiteral(".new");
}
// A failed call as the system reports one.
int failWith(int err) {
    errno = err;
    return -1;
}
}  // namespace

int FaultyDisk::fails(Call kind) const {
    // failNext wins over the step count and is used up at once: its call fails and is not counted
    // as a step.
    if (failKind_ == kind) {
        failKind_.reset();
        return error_;
    }
    // The folder's sync comes after the rename: failing it cannot keep the old file.
    if (kind == Call::SyncFolder) return 0;
    // Counting starts again at each failFrom. With failFrom(3, e), the third counted call and
    // every later one fail; a failAt_ of 0 turns this off.
    ++steps_;
    return failAt_ > 0 && steps_ >= failAt_ ? error_ : 0;
}

int FaultyDisk::sysOpen(const char* path, int flags, mode_t mode) const {
    calls << QStringLiteral("open ") + nameOf(path);
    if (const int err = fails(Call::Open)) return failWith(err);
    // The real open runs only when it is not failed. Its descriptor is mapped to the logged name,
    // which the write, fsync and close entries then use.
    const int fd = Disk::sysOpen(path, flags, mode);
    if (fd >= 0) names_.insert(fd, nameOf(path));
    if (fd >= 0 && afterOpen) {
        // errno is saved around the hook, so whatever the hook does leaves errno as the open left
        // it.
        const int err = errno;
        afterOpen(QFile::decodeName(path));
        errno = err;
    }
    return fd;
}

ssize_t FaultyDisk::sysWrite(int fd, const void* data, size_t size) const {
    calls << QStringLiteral("write ") + names_.value(fd);
    // The hook runs even before a write that then fails.
    if (beforeWrite) beforeWrite();
    // A full disk takes nothing.
    if (const int err = fails(Call::Write)) return failWith(err);
    return Disk::sysWrite(fd, data, size);
}

int FaultyDisk::sysFsync(int fd) const {
    calls << QStringLiteral("fsync ") + names_.value(fd);
    // The real fsync runs first, so the data is flushed even when the result is then failed.
    const int r = Disk::sysFsync(fd);
    if (const int err = fails(Call::Fsync)) return failWith(err);
    return r;
}

int FaultyDisk::sysClose(int fd) const {
    // take removes the name, so a reused descriptor gets the name of its new file.
    calls << QStringLiteral("close ") + names_.take(fd);
    const int r = Disk::sysClose(fd);  // the descriptor is gone either way
    if (const int err = fails(Call::Close)) return failWith(err);
    return r;
}

int FaultyDisk::sysRename(const char* from, const char* to) const {
    calls << QStringLiteral("rename ") + nameOf(from) + QLatin1Char(' ') + nameOf(to);
    if (const int err = fails(Call::Rename)) return failWith(err);
    // A failed rename skips both the hook and the real rename, so the old file stays in place.
    if (beforeRename) beforeRename();
    return Disk::sysRename(from, to);
}

int FaultyDisk::sysSyncFolder(const char* folder) const {
    calls << QStringLiteral("syncfolder ") + nameOf(folder);
    const int r = Disk::sysSyncFolder(folder);
    if (const int err = fails(Call::SyncFolder)) return failWith(err);
    return r;
}

TestPlatform::TestPlatform()
    : drive(dir.path()),
      sound(clock, drive, output),
      files(drive),
      disk(drive),
      settings(outside.path() + QStringLiteral("/config/abc-tamblo/settings.ini")) {
    // The word and voice folders exist from the start; "home" becomes drive H's root.
    QDir(dir.path()).mkpath(QStringLiteral("qarvix/wd"));
    QDir(dir.path()).mkpath(QStringLiteral("qarvix/wv"));
    QDir(outside.path()).mkpath(QStringLiteral("home"));
    drives.put(QLatin1Char('c'), drive.root(), QStringLiteral("drive C"));
    drives.put(QLatin1Char('h'), outside.path() + QStringLiteral("/home"), QStringLiteral("home"));
    // 192,000 free clusters of 8 sectors: 750 megabytes.
    drives.spaces.insert(QLatin1Char('c'), DiskSpace{8, 512, 192000, 1000000});
    // Lets drive C's map reach the other drive letters through the fake drives.
    drive.setOtherDrives([this](QChar letter) { return drives.rootOf(letter); });
    installPlatform(Platform{&clock, &drive, &sound, &files, &disk, &desktop, &media, &drives, &settings});
}

TestPlatform::~TestPlatform() {
    files.closeAll();
    // Windows of unloaded screens go now, while the clock they tick on lives.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Clears the installed platform, so no installed pointer still leads to this object's members.
    installPlatform(Platform{});
}

QString TestPlatform::host(const QString& drivePath) const {
    // Throws on a path outside the drive; the folders are made so that the caller can then create
    // the file.
    const QString h = drive.toHostOrThrow(drivePath);
    QDir().mkpath(QFileInfo(h).path());
    return h;
}

void TestPlatform::writeWav(const QString& drivePath, int ms) const { writeFile(drivePath, makeWav(ms)); }

void TestPlatform::spoil(const QString& drivePath) const {
    QFile file(host(drivePath));
    const QDateTime written = QFileInfo(file).lastModified();
    QVERIFY(file.open(QIODevice::ReadWrite));
    // Writes the same number of bytes, so the size stays the same; the modification time is then
    // put back.
    file.write(QByteArray(file.size(), 'x'));
    QVERIFY(file.flush());
    QVERIFY(file.setFileTime(written, QFileDevice::FileModificationTime));
}

QStringList TestPlatform::filesIn(const QString& driveFolder) const {
    QStringList paths;
    // Joined with a backslash, as drive paths are written.
    for (const QString& name : QDir(host(driveFolder)).entryList(QDir::Files))
        paths << driveFolder + QLatin1Char('\\') + name;
    return paths;
}

void TestPlatform::writeFile(const QString& drivePath, const QByteArray& bytes) const {
    QFile f(host(drivePath));
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}

QByteArray TestPlatform::readFile(const QString& drivePath) const {
    // A missing file gives empty bytes, but a path off the drive throws.
    QFile f(drive.toHostOrThrow(drivePath));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

bool TestPlatform::exists(const QString& drivePath) const {
    // toHost gives no value for a path outside the drive, so the answer is false rather than an
    // exception.
    const auto h = drive.toHost(drivePath);
    return h && QFileInfo(*h).isFile();
}

QStringList TestPlatform::leftovers() const {
    QStringList left;
    for (const char* folder : {"/qarvix/wd", "/qarvix/av"}) {
        // Hidden files are included because a save's temporary name starts with a dot.
        for (const QString& name : QDir(drive.root() + QLatin1String(folder)).entryList(QDir::Files | QDir::Hidden))
            if (Disk::isNewFileName(name)) left << name;
    }
    return left;
}

}  // namespace tamblo::test
