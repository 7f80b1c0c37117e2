/*
 * Lists the install folder's fixed files and builds the full list of relative paths the program
 * can ask for. InstallTreeFiles adds the fixed lists, then the letter, sung letter, number and
 * upper-case Z sounds in both languages, the error and praise sounds, and each word's media. Every
 * path goes through InstallRelativePath and a case-folded set, so the first spelling added is the
 * one kept.
 */
#include "InstallTree.h"

#include <QSet>

#include "SoundNames.h"

namespace tamblo {

namespace {
// Joins a bare name onto the word folder's prefix; only the installed database uses it.
QString wordFolderPath(const char* name) { return QLatin1String(kWordFolder) + QLatin1String(name); }
}  // namespace

const QStringList& PianoNoteSounds() {
    static const QStringList list{"CCC.wav", "CGG.wav", "CAA.wav", "CLG.wav", "CFF.wav", "CEE.wav",
                                  "CDD.wav", "CLC.wav", "CLF.wav", "CLD.wav", "CLE.wav"};
    return list;
}

const QStringList& JingleSounds() {
    static const QStringList list{"blank.wav",    "upperon.wav",  "loweron.wav", "Helplet1.wav",  "Helplet2.wav",
                                  "Helpnum1.wav", "Helpnum2.wav", "typein.wav",  "friendson.wav", "friendsoff.wav",
                                  "videon.wav",   "videoff.wav",  "twang2.wav",  "twang4.wav",    "twang6.wav",
                                  "fz.wav",       "fze.wav"};
    return list;
}

const QStringList& SongSounds() {
    static const QStringList list{"abc.wav", "abc1.wav", "abcplay.wav"};
    return list;
}

QString AwardSound() { return QLatin1String(kAwardFolder) + QStringLiteral("award.wav"); }

const QStringList& CreationMediaFiles() {
    static const QStringList list{"sample.jpg", "word.jpg",   "name.jpg",     "sample.wav",   "pop.wav",    "harp.wav",
                                  "name.wav",   "sample.avi", "WellDone.avi", "VeryGood.avi", "NoVideo.avi"};
    return list;
}

QString ReadmeText() { return QStringLiteral("c:/qarvix/readme.txt"); }

QString CreationHelpText() { return QStringLiteral("c:/qarvix/wd/create.txt"); }

QString InstalledWordDatabase() { return wordFolderPath("wd.ddt"); }

// Picture and video names use the trimmed word on the media folder. The two sounds come from
// WordSound, US first and then international. All four are made relative to the install root.
QStringList WordMediaFiles(const QString& word) {
    const QString base = InstallRelativePath(QLatin1String(kMediaFolder)) + word.trimmed();
    return {base + QStringLiteral(".jpg"), InstallRelativePath(WordSound(word, kLangUS)),
            InstallRelativePath(WordSound(word, kLangInt)), base + QStringLiteral(".avi")};
}

// Backslashes become slashes before the prefix test, so both root spellings match, and the test
// ignores case: "C:\QARVIX\wv\A.wav" becomes "C:/QARVIX/wv/A.wav", loses its ten-character root
// and gives "wv/A.wav". A path outside the root keeps its prefix.
QString InstallRelativePath(const QString& path) {
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString root = QStringLiteral("c:/qarvix/");
    if (p.startsWith(root, Qt::CaseInsensitive)) p.remove(0, root.size());
    return p;
}

QStringList InstallTreeFiles(const QStringList& installedWords) {
    QStringList files;
    QSet<QString> seen;
    // Repeats are found by the lower-cased relative path, but the spelling stored is the first one
    // seen, so the order of the adds below decides which case survives.
    auto add = [&](const QString& path) {
        const QString rel = InstallRelativePath(path);
        if (!seen.contains(rel.toLower())) {
            seen.insert(rel.toLower());
            files << rel;
        }
    };
    // The installed spellings first, so that "fz.wav" wins over the screens' "FZ.wav".
    for (const QString& n : JingleSounds()) add(QLatin1String(kWaveFolder) + n);
    for (const QString& n : PianoNoteSounds()) add(QLatin1String(kWaveFolder) + n);
    for (const QString& n : SongSounds()) add(QLatin1String(kSongFolder) + n);
    for (const QString& n : CreationMediaFiles()) add(QLatin1String(kWordFolder) + n);
    add(AwardSound());
    add(InstalledWordDatabase());
    add(CreationHelpText());
    add(ReadmeText());

    // Each language adds 26 spoken and 26 sung letters, the 31 numbers from 0 to 30 and the
    // upper-case Z.
    for (const char lang : {kLangUS, kLangInt}) {
        for (char c = 'A'; c <= 'Z'; ++c) {
            add(LetterSound(QLatin1Char(c), lang));
            add(SungLetterSound(QLatin1Char(c), lang));
        }
        for (int n = 0; n <= 30; ++n) add(NumberSound(n, lang));
        add(UpperZSound(lang));
    }
    // Error and praise sounds are numbered from 1 up to the size of their lists.
    for (int k = 1; k <= ErrorSoundList().size(); ++k) add(ErrorSound(k));
    for (int k = 1; k <= PraiseSoundList().size(); ++k) add(PraiseSound(k));
    add(BlankSound());

    // The clock word goes after the caller's words; if wd.ddt already holds it, the set drops the
    // repeated files.
    QStringList words = installedWords;
    words << QLatin1String(kClockWord);
    for (const QString& w : words)
        for (const QString& f : WordMediaFiles(w)) add(f);
    return files;
}

}  // namespace tamblo
