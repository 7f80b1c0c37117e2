#pragma once
// The files of the install folder that no name function of SoundNames.h makes,
// and the list of every file the program can ask for. media/build-tree.sh
// makes each of them; tests/media checks the tree against InstallTreeFiles().

#include <QString>
#include <QStringList>

namespace tamblo {

// The eleven piano notes of the alphabet tune, in c:\qarvix\wv ("CCC.wav" ...).
const QStringList& PianoNoteSounds();
// Jingles and spoken prompts in c:\qarvix\wv, spelled as installed ("blank.wav", "fz.wav" ...).
const QStringList& JingleSounds();
// Closing songs in c:\qarvix\ts: "abc.wav" (US), "abc1.wav" (international), "abcplay.wav" (piano).
const QStringList& SongSounds();
// The award screen's sound.
QString AwardSound();
// Creation templates and samples in c:\qarvix\wd, with the prompt "name.wav".
const QStringList& CreationMediaFiles();
// Documents opened in the default viewer.
QString ReadmeText();
QString CreationHelpText();
// The installed database 1.
QString InstalledWordDatabase();

// The word every fresh database 2 and M starts with; its media are installed.
inline constexpr const char* kClockWord = "CLOCK";

// A word's media in c:\qarvix\av, relative to the install root: picture,
// US sound, international sound, video ("av/CAT.jpg", "av/CAT.wav", "av/CAT1.wav", "av/CAT.avi").
QStringList WordMediaFiles(const QString& word);

// "c:\qarvix\wv\A.wav" or "c:/qarvix/wv/A.wav" as "wv/A.wav"; other paths unchanged but for slashes.
QString InstallRelativePath(const QString& path);

// Every file the program can ask for, relative to the install root, each once
// (names that differ only in case count as one; the installed spelling wins).
// installedWords: the words of the installed wd.ddt, whose media are in av.
QStringList InstallTreeFiles(const QStringList& installedWords);

}  // namespace tamblo
