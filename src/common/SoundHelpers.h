#pragma once
// The five ways a screen plays a sound, and its wait. Each returns what the
// sound device answered (true: started, or played to its end).

#include <QString>
#include <QStringList>

#include <functional>

namespace tamblo {

// Asynchronous, refused while another sound plays.
bool PlayCue(const QString& path);
// Asynchronous, cutting off the sound that plays.
bool PlayNow(const QString& path);
// Synchronous, refused while another sound plays; else returns when it has ended.
bool PlayCueSync(const QString& path);
// Repeats `request` without handling events until it is accepted, so a PlayCue
// waits for the playing sound to end. Gives up (false) once it has waited what
// was left of that sound plus one second, so it never hangs.
bool RetryPlay(const std::function<bool()>& request);
// RetryPlay of a PlayCue: waits for the playing sound to end, then plays
// `path`. `soundOk` (the screen's SoundOk) takes each answer, -1 or 0.
bool RetryPlayCue(const QString& path, qint16& soundOk);
// Plays the silent recording synchronously, which stops whatever plays.
// `flags` is 0 or the file-name flag alone, as the calling screen passes it;
// the answer is the device's, for a screen that keeps it as its SoundOk.
bool CutSound(unsigned flags = 0);
// Shows what the step has drawn, then waits on the steady clock without
// handling events; keys, clicks and ticks that come meanwhile run afterwards.
void PauseSeconds(double seconds);
// Decodes at a screen's load the sounds its keys can start, the wrong-key
// voices among them, so that no first press waits for its file to be read.
void PrepareKeySounds(QStringList sounds);

}  // namespace tamblo
