#include "UserFolders.h"

#include <QDir>
#include <QFile>

#include <pwd.h>
#include <unistd.h>

namespace tamblo {

namespace {
QString absoluteVariable(const char* variable) {
    const QString value = qEnvironmentVariable(variable);
    return QDir::isAbsolutePath(value) ? QDir::cleanPath(value) : QString();
}
}  // namespace

QString UserHome() {
    const QString home = absoluteVariable("HOME");
    if (!home.isEmpty()) return home;
    // The account's entry: without it the toolkit would give "/", the top of
    // the whole computer, which is nobody's own folder.
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && entry->pw_dir[0] == '/')
        return QDir::cleanPath(QFile::decodeName(entry->pw_dir));
    return QDir::homePath();
}

QString UserFolder(const char* variable, const char* underHome) {
    const QString folder = absoluteVariable(variable);
    return folder.isEmpty() ? UserHome() + QLatin1String(underHome) : folder;
}

}  // namespace tamblo
