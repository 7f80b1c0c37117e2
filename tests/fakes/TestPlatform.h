#pragma once
// Everything a test needs in place of the real platform: a fresh drive-C
// folder, a fake clock, a recording sound output and a desktop that records
// instead of ending the process.

#include "FakeClock.h"
#include "FakeDrives.h"
#include "FakeMedia.h"
#include "RecordingOutput.h"
#include "platform/Desktop.h"
#include "platform/DriveMap.h"
#include "platform/FileTable.h"
#include "platform/Platform.h"
#include "platform/Settings.h"
#include "platform/SoundDevice.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <optional>

namespace tamblo::test {

class FakeDesktop final : public Desktop {
public:
    QSize screenSize() override { return size; }
    bool startProgram(const QString& drivePath) override {
        started << drivePath;
        return startSucceeds;
    }
    void exitNow() override { ++exits; }
    bool openDocument(const QString& target) override {
        opened << target;
        return openSucceeds;
    }
    void showWarning(const QString& text) override { warnings << text; }
    QSize size{1280, 1024};
    QStringList started;
    QStringList opened;
    QStringList warnings;  // each warning box, in order
    bool startSucceeds = true;
    bool openSucceeds = true;
    int exits = 0;
};

// A disk whose save calls fail where a full, read-only or failing disk makes
// them fail: the call itself returns the error, after acting where the real
// call would have (an fsync or a close that reports a lost write has still
// flushed or closed), so the writer's own checks of each result are what is
// tested. It records the calls too, so a test can see their order.
class FaultyDisk final : public Disk {
public:
    enum class Call { Open, Write, Fsync, Close, Rename, SyncFolder };
    using Disk::Disk;

    // Every call from the Nth on, counted from this moment, fails with errnum,
    // so the save fails with its old file kept (a small file's save counts
    // five: open, write, fsync, close, rename; the folder's sync after the
    // rename is failed by failNext only).
    void failFrom(int step, int errnum) {
        failAt_ = step;
        error_ = errnum;
        steps_ = 0;
    }
    // The next call of this kind fails with errnum; the others run.
    void failNext(Call kind, int errnum) {
        failKind_ = kind;
        error_ = errnum;
    }
    void heal() {
        failAt_ = 0;
        failKind_.reset();
    }
    int steps() const { return steps_; }

    // "open a.ddt.new", "write a.ddt.new", "fsync a.ddt.new", "close a.ddt.new",
    // "rename a.ddt.new a.ddt", "syncfolder wd": file names only, a save's new
    // file (".a.ddt.tamblo-k3x9q2za.tmp") told by the name it replaces.
    mutable QStringList calls;
    // Runs at each write once it is recorded, before it is made; a test acts
    // there midway through a save.
    std::function<void()> beforeWrite;
    // Run with the host path of each file that open made, just after; and
    // before each rename is made. Another program acts there.
    std::function<void(const QString&)> afterOpen;
    std::function<void()> beforeRename;

protected:
    int sysOpen(const char* path, int flags, mode_t mode) const override;
    ssize_t sysWrite(int fd, const void* data, size_t size) const override;
    int sysFsync(int fd) const override;
    int sysClose(int fd) const override;
    int sysRename(const char* from, const char* to) const override;
    int sysSyncFolder(const char* folder) const override;

private:
    // Counts the call; the error it is to fail with, or 0.
    int fails(Call kind) const;
    int failAt_ = 0;
    int error_ = 0;
    mutable std::optional<Call> failKind_;
    mutable int steps_ = 0;
    mutable QHash<int, QString> names_;  // open descriptors' file names
};

class TestPlatform {
public:
    TestPlatform();
    ~TestPlatform();

    // Host path of a drive-C path ("c:\qarvix\wd\wd.ddt"), made with its folders.
    QString host(const QString& drivePath) const;
    // A PCM WAV of `ms` milliseconds (a quiet tone) at a drive-C path.
    void writeWav(const QString& drivePath, int ms) const;
    void writeFile(const QString& drivePath, const QByteArray& bytes) const;
    // Overwrites the file's bytes behind the sound device's back, its size and
    // time kept: what was decoded before still plays, a new read fails.
    void spoil(const QString& drivePath) const;
    // Every file of a drive-C folder, as drive paths.
    QStringList filesIn(const QString& driveFolder) const;
    QByteArray readFile(const QString& drivePath) const;
    bool exists(const QString& drivePath) const;
    // Files left in the word and media folders under the temporary name of a save.
    QStringList leftovers() const;

    QTemporaryDir dir;      // drive C
    QTemporaryDir outside;  // the rest of the computer: the home folder, the settings file
    FakeClock clock;
    RecordingOutput output;
    FakeDesktop desktop;
    DriveMap drive;
    SoundDevice sound;
    FileTable files;
    FaultyDisk disk;
    FakeMedia media;
    // Drive C, and the home folder as drive H.
    FakeDrives drives;
    SettingsStore settings;
};

// A WAV file's bytes: 16-bit mono PCM at 22050 Hz.
QByteArray makeWav(int ms, int rate = 22050);

}  // namespace tamblo::test
