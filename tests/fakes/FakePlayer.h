#pragma once
// The video player process played by the test: while a FakePlayer lives,
// every player the program starts is fake-plimko-video, which hands the test
// each command the program sends and sends back what the test says, frames
// included. The test so answers, stays silent, sends late or stale lines,
// and stops or ignores "quit" as a real player might. Time is the fake
// clock's; the waits here only let the two processes talk.

#include <QByteArray>
#include <QByteArrayList>
#include <QColor>
#include <QSize>
#include <QTemporaryDir>

namespace tamblo::test {

class FakePlayer {
public:
    // With `ignoresQuit`, the players take no notice of "quit" nor of their
    // input's end: only a kill ends them.
    explicit FakePlayer(bool ignoresQuit = false);
    ~FakePlayer();
    FakePlayer(const FakePlayer&) = delete;
    FakePlayer& operator=(const FakePlayer&) = delete;

    // How many players have been started so far.
    int started();
    // The process id of the newest player, waiting for it to start; 0 if none came.
    int pid();
    // The newest player's next command, waiting (and handling events) for it;
    // empty if none comes within ten seconds.
    QByteArray command();
    // Answers `command` ("open N ..." or "play N") as the real player does:
    // "done N" and the state that follows, `durationMs` long.
    void answer(const QByteArray& command, qint64 durationMs);
    // Reads the next command and answers it.
    QByteArray answerNext(qint64 durationMs);
    // Lines (each ending in a line break) or bytes to the program, as the newest player's.
    void say(const QByteArray& bytes);
    // A frame of one colour, as the player sends it.
    static QByteArray frameBytes(QSize size, QColor colour);
    void frame(QSize size, QColor colour) { say(frameBytes(size, colour)); }

private:
    // Lets events run and takes what the players have sent.
    void pump();

    QTemporaryDir dir_;
    QByteArray socketPath_;
    QByteArrayList savedEnv_;
    int listener_ = -1;
    int newest_ = -1;  // the connection of the newest player
    int started_ = 0;
    int pid_ = 0;
    QByteArray heard_;  // what the newest player was sent and the test has not read
};

}  // namespace tamblo::test
