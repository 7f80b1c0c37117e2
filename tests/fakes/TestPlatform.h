#pragma once
// Everything a test needs in place of the real platform: a fresh drive-C
// folder, a fake clock, a recording sound output and a desktop that records
// instead of ending the process.

#include "FakeClock.h"
#include "FakeMedia.h"
#include "RecordingOutput.h"
#include "platform/Desktop.h"
#include "platform/DriveMap.h"
#include "platform/FileTable.h"
#include "platform/Platform.h"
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
    QSize size{1280, 1024};
    QStringList started;
    QStringList opened;
    bool startSucceeds = true;
    bool openSucceeds = true;
    int exits = 0;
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
    QByteArray readFile(const QString& drivePath) const;
    bool exists(const QString& drivePath) const;

    QTemporaryDir dir;
    FakeClock clock;
    RecordingOutput output;
    FakeDesktop desktop;
    DriveMap drive;
    SoundDevice sound;
    FileTable files;
    Disk disk;
    FakeMedia media;
};

// A WAV file's bytes: 16-bit mono PCM at 22050 Hz.
QByteArray makeWav(int ms, int rate = 22050);

}  // namespace tamblo::test
