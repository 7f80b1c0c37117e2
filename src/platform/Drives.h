#pragma once
// The drives a parent can pick files from on the word-creation screen: the
// home folder, drive C, the file system root and each mounted removable medium
// (a USB stick, a phone), each a drive of its own with a letter. Paths on them
// are written as drive paths ("h:\Pictures\cat.jpg").

#include <QChar>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace tamblo {

class DriveMap;

struct DriveEntry {
    QChar letter;  // lower case
    QString root;  // host folder
    QString label;
};

// What the platform reports of a disk, in its own units.
struct DiskSpace {
    qint64 sectorsPerCluster = 0;
    qint64 bytesPerSector = 0;
    qint64 freeClusters = 0;
    qint64 totalClusters = 0;
};

class Drives {
public:
    // The letters given to the fixed drives; removable media take the others from "d".
    static constexpr char16_t kDriveC = u'c';
    static constexpr char16_t kHome = u'h';
    static constexpr char16_t kRoot = u'z';

    virtual ~Drives() = default;
    // The drives as they are now, in letter order.
    virtual std::vector<DriveEntry> entries() const = 0;
    // Nullopt when the drive is not there or its disk cannot be asked.
    virtual std::optional<DiskSpace> space(QChar letter) const = 0;

    std::optional<DriveEntry> find(QChar letter) const;
    std::optional<QString> rootOf(QChar letter) const;
    // The entry's line in a drive list: "h: [home]".
    static QString valueOf(const DriveEntry& e);
    // The drive a drive path lies on: its first character, lower case; none
    // when the path does not start with a letter and a colon.
    static std::optional<QChar> driveOf(const QString& drivePath);
    // The root of a drive as a drive path: "h:\".
    static QString rootPath(QChar letter);
    // A host path as a drive path, on the drive whose root holds it most
    // closely ("/home/ann/Pictures" -> "h:\Pictures"); none when no drive holds it.
    std::optional<QString> drivePathOf(const QString& hostPath) const;
};

// The drives of this computer. Removable media are the file systems mounted
// under /media, /run/media and /mnt, read afresh at every look. A medium takes
// its letter when it is first seen and keeps it for the life of the program,
// also while it is out: a letter never passes to another medium, so no file of
// one medium is ever read under another's letter.
class SystemDrives final : public Drives {
public:
    static inline const QStringList kMediaFolders{QStringLiteral("/media"), QStringLiteral("/run/media"),
                                                  QStringLiteral("/mnt")};

    explicit SystemDrives(const DriveMap& driveC, QString mountsFile = QStringLiteral("/proc/self/mounts"),
                          QStringList mediaFolders = kMediaFolders);
    std::vector<DriveEntry> entries() const override;
    std::optional<DiskSpace> space(QChar letter) const override;

    // The mount points of removable media in a mounts table's text, sorted.
    static QStringList removableMounts(const QByteArray& mountsText, const QStringList& mediaFolders = kMediaFolders);

private:
    const DriveMap& driveC_;
    QString mountsFile_;
    QStringList mediaFolders_;
    // Mount point -> its letter, for the life of the program.
    mutable std::map<QString, QChar> letters_;
};

// The free megabytes of a drive: free clusters times sectors per cluster,
// counted in 512-byte sectors, whatever the sector size reported. Computed in
// 64 bits, so a disk with more than a terabyte free still has a figure.
std::optional<qint64> FreeDiskSpace(const Drives& drives, QChar letter);

}  // namespace tamblo
