#pragma once
// Drive C is a folder of the host. Every "c:\qarvix\..." path the program names
// is turned into a host path here, and nowhere else.

#include <QString>

#include <functional>
#include <optional>

namespace tamblo {

class DriveMap {
public:
    // The folder that stands for drive C.
    explicit DriveMap(QString root);
    // TAMBLO_DRIVE_C when set, else $XDG_DATA_HOME/abc-tamblo/drive_c (~/.local/share when unset or
    // relative).
    static QString defaultRoot();

    const QString& root() const { return root_; }

    // "c:\qarvix\wv\A.wav" or "C:/qarvix/wv/a.WAV" -> host path. Each existing
    // component is matched without regard to case; a missing one keeps the case
    // given, so a new file is created as named. Refused (nullopt): a drive that
    // setOtherDrives does not know, a relative or host path, "..", a NUL, an
    // empty name.
    std::optional<QString> toHost(const QString& drivePath) const;

    // Drives other than C, for reading a parent's own files: the host folder
    // of a drive letter, or none. Unset, every other drive is refused.
    void setOtherDrives(std::function<std::optional<QString>(QChar letter)> rootOf) { otherRoot_ = std::move(rootOf); }

    // As toHost, but a refused path becomes a run-time error.
    QString toHostOrThrow(const QString& drivePath) const;

    // Whether writing or deleting at a host path stays inside the drive folder
    // once symbolic links are followed: the folder holding it must resolve
    // inside, and so must the path itself when it is a link. Replacing a link
    // by renaming over it changes only the link, so that is allowed.
    bool keepsInside(const QString& hostPath) const;

private:
    QString root_;
    std::function<std::optional<QString>(QChar)> otherRoot_;
};

}  // namespace tamblo
