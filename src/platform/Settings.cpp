#include "Settings.h"

#include "RegularFile.h"
#include "RunTimeError.h"
#include "UserFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace tamblo {

namespace {
// The file's own bound: a settings file is a few lines; a larger one is not ours.
constexpr qint64 kLargestFile = 64 * 1024;

QString fullKey(const QString& app, const QString& section, const QString& key) {
    return app + QLatin1Char('/') + section + QLatin1Char('\n') + key;
}
}  // namespace

SettingsStore::SettingsStore(QString file) : file_(std::move(file)) {}

QString SettingsStore::defaultFile() {
    return UserFolder("XDG_CONFIG_HOME", "/.config") + QStringLiteral("/abc-tamblo/settings.ini");
}

QMap<QString, QString> SettingsStore::load() const {
    QMap<QString, QString> values;
    QFile f;
    // Only a regular file is read: a FIFO in its place would hold the window
    // until something wrote to it.
    if (!OpenRegularFile(f, file_) || f.size() > kLargestFile) return values;
    QString section;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2);
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0 || section.isEmpty()) continue;
        values.insert(section + QLatin1Char('\n') + line.left(eq), line.mid(eq + 1));
    }
    return values;
}

QString SettingsStore::read(const QString& app, const QString& section, const QString& key) const {
    return load().value(fullKey(app, section, key));
}

void SettingsStore::write(const QString& app, const QString& section, const QString& key, const QString& value) {
    QMap<QString, QString> values = load();
    // One line a value: a line break would make a second entry.
    QString v = value;
    v.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    values.insert(fullKey(app, section, key), v);

    QByteArray text;
    QString current;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const qsizetype nl = it.key().indexOf(QLatin1Char('\n'));
        const QString sec = it.key().left(nl);
        if (sec != current) {
            text += '[' + sec.toUtf8() + "]\n";
            current = sec;
        }
        text += it.key().mid(nl + 1).toUtf8() + '=' + it.value().toUtf8() + '\n';
    }
    QDir().mkpath(QFileInfo(file_).path());
    QSaveFile out(file_);
    // Unbuffered, so a full disk fails the write itself: a buffered write that
    // fails only in the flush inside commit() still lets commit() put an
    // empty file in place of the settings.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || out.write(text) != text.size() || !out.commit())
        throw RunTimeError(QStringLiteral("Cannot save the settings: ") + file_);
}

}  // namespace tamblo
