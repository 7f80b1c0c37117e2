#include "WordMedia.h"

#include "WordCheck.h"
#include "platform/DriveMap.h"
#include "platform/FileTable.h"
#include "platform/Platform.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace tamblo {

namespace {

const QString kTemplates = QStringLiteral("c:\\qarvix\\wd\\");

// The sources of the templates and the sample, by choice.
struct Source {
    qint16 choice;
    const char* picture;
    const char* sound;
    const char* video;
};
constexpr Source kSources[] = {
    {1, "word.jpg", "pop.wav", "WellDone.avi"},
    {2, "name.jpg", "harp.wav", "VeryGood.avi"},
    {3, nullptr, nullptr, "NoVideo.avi"},
    {12, "sample.jpg", "sample.wav", "sample.avi"},
};
constexpr qint16 kOwnFile = 11;

const char* templateOf(Medium medium, const Source& s) {
    switch (medium) {
        case Medium::Picture: return s.picture;
        case Medium::Sound: return s.sound;
        case Medium::Video: return s.video;
    }
    return nullptr;
}

// Whether both paths name one existing file, links and letter case followed.
bool sameFile(const QString& source, const QString& target) {
    const DriveMap& drive = *sys().drive;
    const auto from = drive.toHost(source);
    const auto to = drive.toHost(target);
    if (!from || !to) return false;
    const QString a = QFileInfo(*from).canonicalFilePath();
    return !a.isEmpty() && a == QFileInfo(*to).canonicalFilePath();
}

FileIdentity identityOf(const struct stat& st) {
    auto ns = [](const timespec& t) { return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec; };
    return {quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size), ns(st.st_mtim), ns(st.st_ctim)};
}

// Whether the file can be opened for reading now and is the one seen: the
// identity is taken from the opened file, so it is the file that would be read.
bool stillAsSeen(const QString& drivePath, const std::optional<FileIdentity>& seen) {
    const auto host = sys().drive->toHost(drivePath);
    QFile file;
    if (!seen || !host || !OpenRegularFile(file, *host)) return false;
    struct stat st {};
    return ::fstat(file.handle(), &st) == 0 && identityOf(st) == *seen;
}

// Copies one file; true when it made a file that was not there before.
bool copyOne(const QString& source, const std::optional<FileIdentity>& seen, const QString& target,
             const std::function<void()>& between) {
    if (source.isEmpty() || sameFile(source, target)) return false;
    // Looked at again before the copy and after each piece, the last one
    // included, so a file that changes meanwhile never takes the target's place.
    auto stillSeen = [&] {
        if (!seen) return;
        const std::optional<FileIdentity> now = IdentityOf(source);
        if (!now) throw FileError(FileError::Action::Read, source, FileError::Cause::Missing);
        if (now != seen)
            throw FileError(FileError::Action::Read, source, FileError::Cause::Other,
                            QStringLiteral("it has changed since it was shown"));
    };
    stillSeen();
    const bool wasThere = sys().disk->exists(target);
    try {
        sys().disk->copyReplace(source, target, [&] {
            stillSeen();
            if (between) between();
        });
    } catch (const FileError& e) {
        throw NamedOnDrive(e, {source, target});
    }
    return !wasThere;
}

}  // namespace

QString MediaSource(Medium medium, const MediaChoice& chosen) {
    if (chosen.choice == kOwnFile) return chosen.file;
    for (const Source& s : kSources)
        if (s.choice == chosen.choice) {
            const char* name = templateOf(medium, s);
            return name ? kTemplates + QLatin1String(name) : QString();
        }
    return {};
}

QString WordMediaPath(const QString& word, const QString& suffix) {
    return QStringLiteral("c:\\qarvix\\av\\") + word + suffix;
}

std::optional<FileIdentity> IdentityOf(const QString& drivePath) {
    const auto host = sys().drive->toHost(drivePath);
    struct stat st {};
    if (!host || ::stat(QFile::encodeName(*host).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return identityOf(st);
}

std::vector<ChangedSource> ChangedSources(const MediaChoices& choices) {
    std::vector<ChangedSource> changed;
    for (const auto& [medium, chosen] : {std::pair{Medium::Picture, &choices.picture},
                                         {Medium::Sound, &choices.sound},
                                         {Medium::Video, &choices.video}}) {
        const QString source = MediaSource(medium, *chosen);
        if (!source.isEmpty() && !stillAsSeen(source, chosen->seen)) changed.push_back({medium, source});
    }
    return changed;
}

QStringList CopyWordMedia(const QString& word, const MediaChoices& choices, MediaCopy how,
                          const std::function<void()>& between) {
    // The word names four files; anything but plain letters could lead elsewhere.
    if (!IsPlainWord(word) || word != word.toUpper()) throw RunTimeError(QStringLiteral("Bad file name: ") + word);
    const QString sound = MediaSource(Medium::Sound, choices.sound);
    struct Copy {
        QString source;
        const std::optional<FileIdentity>& seen;
        QString suffix;
    };
    std::vector<Copy> copies{{MediaSource(Medium::Picture, choices.picture), choices.picture.seen, ".jpg"},
                             {sound, choices.sound.seen, ".wav"}};
    if (how == MediaCopy::Install) copies.push_back({sound, choices.sound.seen, "1.wav"});
    copies.push_back({MediaSource(Medium::Video, choices.video), choices.video.seen, ".avi"});
    QStringList made;
    try {
        for (const Copy& c : copies) {
            const QString target = WordMediaPath(word, c.suffix);
            if (copyOne(c.source, c.seen, target, between)) made << target;
        }
    } catch (...) {
        // A word that was not there gets none of its files: it was not installed.
        RemoveMadeMedia(made);
        throw;
    }
    return made;
}

void RemoveMadeMedia(const QStringList& made) {
    for (const QString& file : made) {
        try {
            sys().disk->remove(file);
        } catch (const RunTimeError&) {
            // A file that stays is whole: a copy of what the parent chose.
        }
    }
}

FileError NamedOnDrive(const FileError& e, const QStringList& drivePaths) {
    const DriveMap& drive = *sys().drive;
    QString named;
    for (const QString& p : drivePaths)
        if (drive.toHost(p) == e.path()) named = p;
    const QString root = drive.root() + QLatin1Char('/');
    if (named.isEmpty() && e.path().startsWith(root))
        named = QStringLiteral("c:\\") + e.path().mid(root.size()).replace(QLatin1Char('/'), QLatin1Char('\\'));
    if (named.isEmpty()) return e;
    // The reason as the error gave it, after the path it named.
    const QString message = e.message();
    const qsizetype at = message.indexOf(e.path() + QStringLiteral(": "));
    QString why = at < 0 ? QString() : message.mid(at + e.path().size() + 2);
    if (why.endsWith(QLatin1Char('.'))) why.chop(1);
    return FileError(e.action(), named, e.cause(), why);
}

QString DiskFullText() { return QStringLiteral("Your C:\\ HARD DISK IS FULL!!\nPlease DELETE some WORDS"); }

}  // namespace tamblo
