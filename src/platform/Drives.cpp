/*
 * Maps drive letters to host folders and back: drive C from the DriveMap, the home folder as h,
 * the file system root as z, and each removable medium from the mounts table. The base helpers all
 * go through entries(), which SystemDrives rebuilds by rereading the mounts file on every call, so
 * each lookup sees the media as they are now. Media letters persist in the mutable letters_ map
 * across calls. FreeDiskSpace turns space() into megabytes.
 */
#include "Drives.h"

#include "DriveMap.h"
#include "UserFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

namespace tamblo {

namespace {

// The mounts table writes a blank, a tab, a newline and a backslash as octal escapes.
QString unescapeMount(const QByteArray& field) {
    QByteArray out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        // Three octal digits must follow: "MY\040STICK" becomes "MY STICK"; a backslash without
        // them, or one coding 0, stays as written.
        if (field.at(i) == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok && code > 0 && code < 256) {
                out += char(code);
                i += 3;
                continue;
            }
        }
        out += field.at(i);
    }
    return QString::fromUtf8(out);
}

bool under(const QString& path, const QString& root) {
    // Every absolute path lies under "/", which would otherwise need a "//" prefix.
    if (root == QLatin1String("/")) return path.startsWith(QLatin1Char('/'));
    // The separator check keeps "/home/annie" from counting as under "/home/ann".
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

}  // namespace

std::optional<DriveEntry> Drives::find(QChar letter) const {
    const QChar l = letter.toLower();
    for (const DriveEntry& e : entries())
        if (e.letter == l) return e;
    return std::nullopt;
}

std::optional<QString> Drives::rootOf(QChar letter) const {
    if (auto e = find(letter)) return e->root;
    return std::nullopt;
}

QString Drives::valueOf(const DriveEntry& e) {
    return QString(e.letter) + QStringLiteral(": [") + e.label + QLatin1Char(']');
}

std::optional<QChar> Drives::driveOf(const QString& drivePath) {
    if (drivePath.size() < 2 || drivePath.at(1) != QLatin1Char(':') || !drivePath.at(0).isLetter()) return std::nullopt;
    return drivePath.at(0).toLower();
}

QString Drives::rootPath(QChar letter) { return QString(letter.toLower()) + QStringLiteral(":\\"); }

std::optional<QString> Drives::drivePathOf(const QString& hostPath) const {
    const QString path = QDir::cleanPath(QFileInfo(hostPath).absoluteFilePath());
    const DriveEntry* best = nullptr;
    QString bestRoot;
    // Kept in a local so that best points into a vector that lives until the end.
    const std::vector<DriveEntry> all = entries();
    for (const DriveEntry& e : all) {
        const QString root = QDir::cleanPath(e.root);
        if (!under(path, root)) continue;
        // The longest root wins: "/home/ann/Pictures" lies under both z "/" and h "/home/ann", and
        // h gives "h:\Pictures"; on equal roots the earlier letter stays.
        if (!best || root.size() > bestRoot.size()) {
            best = &e;
            bestRoot = root;
        }
    }
    if (!best) return std::nullopt;
    // A path equal to its root leaves rest empty, giving just "h:\".
    QString rest = bestRoot == QLatin1String("/") ? path.mid(1) : path.mid(bestRoot.size() + 1);
    rest.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return rootPath(best->letter) + rest;
}

// ---- SystemDrives -------------------------------------------------------

SystemDrives::SystemDrives(const DriveMap& driveC, QString mountsFile, QStringList mediaFolders)
    : driveC_(driveC), mountsFile_(std::move(mountsFile)), mediaFolders_(std::move(mediaFolders)) {}

QStringList SystemDrives::removableMounts(const QByteArray& mountsText, const QStringList& mediaFolders) {
    QStringList bases;
    // The trailing slash makes the media folder itself, and "/mntx", not count as removable.
    for (const QString& f : mediaFolders) bases << QDir::cleanPath(f) + QLatin1Char('/');
    QStringList out;
    for (const QByteArray& line : mountsText.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 2) continue;
        const QString point = QDir::cleanPath(unescapeMount(fields.at(1)));
        const bool removable =
            std::any_of(bases.begin(), bases.end(), [&](const QString& b) { return point.startsWith(b); });
        // A mount point listed twice is kept once.
        if (removable && !out.contains(point)) out << point;
    }
    // Sorted, so media first seen in one look take their letters in path order.
    out.sort();
    return out;
}

std::vector<DriveEntry> SystemDrives::entries() const {
    std::vector<DriveEntry> out;
    out.push_back({QChar(kDriveC), driveC_.root(), QStringLiteral("drive C")});
    static const QString kLetters = QStringLiteral("defgijklmnopqrstuvwxy");
    QFile mounts(mountsFile_);
    // When the mounts file cannot be opened, only c, h and z are listed.
    if (mounts.open(QIODevice::ReadOnly)) {
        for (const QString& point : removableMounts(mounts.readAll(), mediaFolders_)) {
            auto it = letters_.find(point);
            if (it == letters_.end()) {
                // A new medium takes the first letter no medium has had.
                const auto taken = [this](QChar l) {
                    return std::any_of(letters_.begin(), letters_.end(), [&](const auto& m) { return m.second == l; });
                };
                const auto free = std::find_if_not(kLetters.begin(), kLetters.end(), taken);
                // Once every letter has gone to some medium, further new media are left out.
                if (free == kLetters.end()) continue;  // every letter is spoken for
                it = letters_.emplace(point, *free).first;
            }
            out.push_back({it->second, point, QFileInfo(point).fileName()});
        }
    }
    out.push_back({QChar(kHome), UserHome(), QStringLiteral("home")});
    out.push_back({QChar(kRoot), QStringLiteral("/"), QStringLiteral("computer")});
    std::sort(out.begin(), out.end(), [](const DriveEntry& a, const DriveEntry& b) { return a.letter < b.letter; });
    return out;
}

std::optional<DiskSpace> SystemDrives::space(QChar letter) const {
    const std::optional<QString> root = rootOf(letter);
    if (!root) return std::nullopt;
    const QStorageInfo info(*root);
    if (!info.isValid() || !info.isReady()) return std::nullopt;
    // The block size is floored at 512 and reported in 512-byte sectors: a 4096-byte block gives 8
    // sectors per cluster.
    const qint64 cluster = std::max(512, info.blockSize());
    return DiskSpace{cluster / 512, 512, info.bytesAvailable() / cluster, info.bytesTotal() / cluster};
}

std::optional<qint64> FreeDiskSpace(const Drives& drives, QChar letter) {
    const std::optional<DiskSpace> s = drives.space(letter);
    if (!s || s->freeClusters < 0 || s->sectorsPerCluster < 0) return std::nullopt;
    // Clusters times sectors gives 512-byte sectors, and 2048 of them make a megabyte: 1000 free
    // clusters of 8 sectors give 8000 / 2048 = 3 by integer division.
    return s->freeClusters * s->sectorsPerCluster / 1024 / 2;
}

}  // namespace tamblo
