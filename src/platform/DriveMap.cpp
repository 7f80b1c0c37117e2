#include "DriveMap.h"

#include "RunTimeError.h"
#include "UserFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tamblo {

// Made absolute once: the program makes drive C its current folder at start,
// after which a relative root would name a folder inside itself.
DriveMap::DriveMap(QString root) : root_(QDir::cleanPath(QDir(root).absolutePath())) {}

QString DriveMap::defaultRoot() {
    const QString env = qEnvironmentVariable("TAMBLO_DRIVE_C");
    if (!env.isEmpty()) return env;
    return UserFolder("XDG_DATA_HOME", "/.local/share") + QStringLiteral("/abc-tamblo/drive_c");
}

std::optional<QString> DriveMap::toHost(const QString& drivePath) const {
    if (drivePath.contains(QChar(0))) return std::nullopt;
    if (drivePath.size() < 2 || drivePath.at(1) != QLatin1Char(':')) return std::nullopt;
    QString host = root_;
    if (drivePath.at(0).toLower() != QLatin1Char('c')) {
        const std::optional<QString> other = otherRoot_ ? otherRoot_(drivePath.at(0).toLower()) : std::nullopt;
        if (!other) return std::nullopt;
        host = QDir::cleanPath(*other);
    }

    QString rest = drivePath.mid(2);
    rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QStringList parts = rest.split(QLatin1Char('/'), Qt::SkipEmptyParts);

    bool exists = QFileInfo(host).isDir();
    for (const QString& part : parts) {
        if (part == QLatin1String(".")) continue;
        if (part == QLatin1String("..")) return std::nullopt;
        QString name = part;
        if (exists) {
            // Prefer the exact name; otherwise find one that differs only in case.
            if (!QFileInfo::exists(host + QLatin1Char('/') + part)) {
                const QStringList entries =
                    QDir(host).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
                for (const QString& e : entries) {
                    if (e.compare(part, Qt::CaseInsensitive) == 0) {
                        name = e;
                        break;
                    }
                }
            }
            exists = QFileInfo::exists(host + QLatin1Char('/') + name);
        }
        host = host.endsWith(QLatin1Char('/')) ? host + name : host + QLatin1Char('/') + name;
    }
    return host;
}

bool DriveMap::keepsInside(const QString& hostPath) const {
    const QString root = QFileInfo(root_).canonicalFilePath();
    if (root.isEmpty()) return false;
    auto inside = [&](const QString& real) {
        return !real.isEmpty() && (real == root || real.startsWith(root + QLatin1Char('/')));
    };
    const QFileInfo target(hostPath);
    const QFileInfo folder(target.path());
    // A folder that is not there takes no file; the write fails on its own.
    if (folder.exists() && !inside(folder.canonicalFilePath())) return false;
    // A dangling link resolves nowhere: writing through it would create its target.
    if (target.isSymLink() && !inside(target.canonicalFilePath())) return false;
    return true;
}

QString DriveMap::toHostOrThrow(const QString& drivePath) const {
    auto host = toHost(drivePath);
    if (!host) throw RunTimeError(QStringLiteral("Bad file name or number: ") + drivePath);
    return *host;
}

}  // namespace tamblo
