#include "WordMedia.h"

#include "WordCheck.h"
#include "platform/DriveMap.h"
#include "platform/FileTable.h"
#include "platform/Platform.h"

#include <QFileInfo>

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

void copyOne(const QString& source, const QString& target, const std::function<void()>& between) {
    if (source.isEmpty() || sameFile(source, target)) return;
    sys().disk->copyReplace(source, target, between);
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

void CopyWordMedia(const QString& word, const MediaChoices& choices, MediaCopy how,
                   const std::function<void()>& between) {
    // The word names four files; anything but plain letters could lead elsewhere.
    if (!IsPlainWord(word) || word != word.toUpper()) throw RunTimeError(QStringLiteral("Bad file name: ") + word);
    copyOne(MediaSource(Medium::Picture, choices.picture), WordMediaPath(word, QStringLiteral(".jpg")), between);
    const QString sound = MediaSource(Medium::Sound, choices.sound);
    copyOne(sound, WordMediaPath(word, QStringLiteral(".wav")), between);
    if (how == MediaCopy::Install) copyOne(sound, WordMediaPath(word, QStringLiteral("1.wav")), between);
    copyOne(MediaSource(Medium::Video, choices.video), WordMediaPath(word, QStringLiteral(".avi")), between);
}

QString DiskFullText() { return QStringLiteral("Your C:\\ HARD DISK IS FULL!!\nPlease DELETE some WORDS"); }

}  // namespace tamblo
