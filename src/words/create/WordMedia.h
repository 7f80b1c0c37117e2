#pragma once
// The media of one word in c:\qarvix\av: its picture W.jpg, its sounds W.wav
// (US) and W1.wav (international) and its video W.avi, copied byte for byte
// from what was chosen on the word-creation screen, whatever their type.

#include "platform/RunTimeError.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace tamblo {

enum class Medium { Picture, Sound, Video };

// What tells a file from another that has taken its name: a file replaced,
// moved away or rewritten in place (even with its old time put back) no
// longer matches the identity it had.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;  // the status change time, which no one can set back
    bool operator==(const FileIdentity&) const = default;
};

// The identity of a file on any drive; none when it cannot be reached.
std::optional<FileIdentity> IdentityOf(const QString& drivePath);

// What a stage chose: 0 none, 1, 2 or 3 a template, 12 the sample, 11 a file
// of the user's (`file`), and the identity of the file its preview showed.
struct MediaChoice {
    qint16 choice = 0;
    QString file;
    std::optional<FileIdentity> seen = std::nullopt;
};

struct MediaChoices {
    MediaChoice picture, sound, video;
};

// The file a choice copies from; empty when it copies nothing.
QString MediaSource(Medium medium, const MediaChoice& chosen);

// "c:\qarvix\av\" + word + suffix.
QString WordMediaPath(const QString& word, const QString& suffix);

enum class MediaCopy {
    Install,  // a new word: both sounds
    Replace,  // an existing word: the US sound only, its international one kept
};

// A chosen file that is no longer the one previewed, or cannot be read now.
struct ChangedSource {
    Medium medium;
    QString file;  // as the parent chose it: "h:\Pictures\cat.jpg"
};

// The chosen files, in the order picture, sound, video, that are not the file
// their preview showed (`seen`; a choice without one counts as changed) or
// cannot be opened for reading. Each is opened and looked at once.
std::vector<ChangedSource> ChangedSources(const MediaChoices& choices);

// Copies the chosen media of `word` (2 to 12 letters A-Z) in order: picture,
// sound, video. Each copy replaces its target whole or not at all, so a
// failure leaves the file that was there; a source that is the target itself
// is left as it is. A source with a `seen` identity that no longer has it,
// before its copy or after any piece of it, fails the copy with its target
// left as it was. The first failure ends
// the copying with FileError naming the file as the parent knows it (a full
// disk as Cause::DiskFull), or RunTimeError for a path that cannot be named;
// the files it had made that were not there before are taken away again.
// Each file goes through in pieces, `between` running after each one.
// Returns the files made that were not there before.
QStringList CopyWordMedia(const QString& word, const MediaChoices& choices, MediaCopy how,
                          const std::function<void()>& between = {});

// Removes files that CopyWordMedia made; one that cannot be removed stays.
void RemoveMadeMedia(const QStringList& made);

// The error with the host path it names put as a drive path: one of
// `drivePaths` when it is that file, else its c:\ form inside drive C.
FileError NamedOnDrive(const FileError& e, const QStringList& drivePaths = {});

// The box a full disk shows.
QString DiskFullText();

}  // namespace tamblo
