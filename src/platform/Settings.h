#pragma once
// The per-user settings store: text values by application, section and key,
// kept in one small file under the user's configuration folder. The file is
// replaced whole at each write, so a crash leaves the old values or the new.

#include <QMap>
#include <QString>

namespace tamblo {

class SettingsStore {
public:
    explicit SettingsStore(QString file);
    // $XDG_CONFIG_HOME/abc-tamblo/settings.ini (~/.config when unset or relative).
    static QString defaultFile();

    const QString& file() const { return file_; }
    // The value; empty when there is none (or the file cannot be read).
    QString read(const QString& app, const QString& section, const QString& key) const;
    // Throws RunTimeError when the file cannot be written.
    void write(const QString& app, const QString& section, const QString& key, const QString& value);

private:
    QMap<QString, QString> load() const;
    QString file_;
};

}  // namespace tamblo
