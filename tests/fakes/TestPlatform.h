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
#include <QTemporaryDir>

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

// A disk that fails from its Nth changing step on (creating, writing, flushing
// or renaming a file being saved whole), with the error a full or read-only disk
// gives. Counting starts again when failAt is set.
class FaultyDisk final : public Disk {
public:
    using Disk::Disk;
    void failFrom(int step, int errnum) {
        failAt_ = step;
        error_ = errnum;
        steps_ = 0;
    }
    void heal() { failAt_ = 0; }
    int steps() const { return steps_; }

protected:
    int fault(Step) const override {
        ++steps_;
        return failAt_ > 0 && steps_ >= failAt_ ? error_ : 0;
    }

private:
    int failAt_ = 0;
    int error_ = 0;
    mutable int steps_ = 0;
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
    // Files left in the word folder under the temporary name of a save.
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
