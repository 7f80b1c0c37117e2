#pragma once
// The media of one word in c:\qarvix\av: its picture W.jpg, its sounds W.wav
// (US) and W1.wav (international) and its video W.avi, copied byte for byte
// from what was chosen on the word-creation screen, whatever their type.

#include <QString>

#include <functional>

namespace tamblo {

enum class Medium { Picture, Sound, Video };

// What a stage chose: 0 none, 1, 2 or 3 a template, 12 the sample, 11 a file
// of the user's (`file`).
struct MediaChoice {
    qint16 choice = 0;
    QString file;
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

// Copies the chosen media of `word` (2 to 12 letters A-Z) in order: picture,
// sound, video. Each copy replaces its target whole or not at all, so a
// failure leaves the file that was there; a source that is the target itself
// is left as it is. The first failure ends the copying with FileError (a full
// disk as Cause::DiskFull), or RunTimeError for a path that cannot be named.
// Each file goes through in pieces, `between` running after each one.
void CopyWordMedia(const QString& word, const MediaChoices& choices, MediaCopy how,
                   const std::function<void()>& between = {});

// The box a full disk shows.
QString DiskFullText();

}  // namespace tamblo
