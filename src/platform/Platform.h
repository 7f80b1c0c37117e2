#pragma once
// The platform services the screens call, reached through one place so that
// tests can put fakes in their stead.

namespace tamblo {

class Clock;
class Desktop;
class Disk;
class DriveMap;
class Drives;
class FileTable;
class MediaFactory;
class SettingsStore;
class SoundDevice;

struct Platform {
    Clock* clock = nullptr;
    DriveMap* drive = nullptr;
    SoundDevice* sound = nullptr;
    FileTable* files = nullptr;
    Disk* disk = nullptr;
    Desktop* desktop = nullptr;
    MediaFactory* media = nullptr;  // none: the screens play no video
    Drives* drives = nullptr;         // the word-creation screen's drives
    SettingsStore* settings = nullptr;
};

// The services in force; set once by the program's main or a test fixture.
Platform& sys();
void installPlatform(const Platform& platform);

}  // namespace tamblo
