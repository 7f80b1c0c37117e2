#pragma once
// A video player that plays nothing: it records what it was asked and behaves
// as the test's mode says. A file that is missing, empty or not a video fails
// at once, as the real player does.

#include "platform/Clock.h"
#include "platform/DriveMap.h"
#include "platform/MediaPlayer.h"
#include "platform/Platform.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace tamblo::test {

class FakeMedia final : public MediaFactory {
public:
    enum class Mode {
        NeverEnds,  // plays, its position moving with the clock, until the test calls end()
        Errors,     // fails as soon as it is started
        Stalls,     // says it plays, its position never moves
    };

    std::unique_ptr<MediaPlayer> create(QWidget*, const QRect&) override { return std::make_unique<Player>(*this); }

    // The video that plays ends now; its position stays where it was.
    void end() {
        if (playing && mode != Mode::Stalls) endedAtMs = sys().clock->nowMs() - playedFromMs;
        playing = false;
    }

    Mode mode = Mode::NeverEnds;
    qint64 durationMs = 0;  // the length the player reports; 0 is not known
    int pictures = 25;      // shown by a video that plays: 0 for a sound, 1 for a still picture
    QString url;
    bool visible = false;
    bool playing = false;
    bool failing = false;
    QStringList started;  // the URLs play() was given
    int closes = 0;
    int abandoned = 0;        // players ended as stuck
    qint64 playedFromMs = 0;  // when the video that plays was started
    qint64 endedAtMs = 0;     // where the last video stood when it ended
    int made = 0;             // players created
    int alive = 0;            // players not yet destroyed

private:
    class Player final : public MediaPlayer {
    public:
        explicit Player(FakeMedia& m) : m_(m) {
            ++m_.made;
            ++m_.alive;
        }
        ~Player() override { --m_.alive; }
        void setUrl(const QString& drivePath) override {
            m_.url = drivePath;
            m_.playing = false;
            m_.failing = false;
            m_.endedAtMs = 0;
            shown_ = 0;
            if (drivePath.isEmpty()) return;
            const std::optional<QString> host = sys().drive->toHost(drivePath);
            m_.failing = !host || !isVideo(*host);
        }
        void setVisible(bool on) override { m_.visible = on; }
        void play() override {
            m_.started << m_.url;
            if (m_.mode == Mode::Errors) m_.failing = true;
            m_.playing = !m_.url.isEmpty() && !m_.failing;
            shown_ = m_.playing ? m_.pictures : 0;
            m_.playedFromMs = sys().clock->nowMs();
            m_.endedAtMs = 0;
        }
        int playState() const override { return m_.playing && !m_.failing ? kPlaying : kStopped; }
        QString status() const override {
            return playState() == kPlaying ? QStringLiteral("Playing") : QStringLiteral("Stopped");
        }
        void close() override {
            ++m_.closes;
            setUrl(QString());
        }
        bool failed() const override { return m_.failing; }
        int picturesShown() const override { return shown_; }
        // The player's process goes, and with it the video that played: as after a crash.
        void abandon() override {
            ++m_.abandoned;
            m_.playing = false;
            m_.failing = true;
        }
        qint64 position() const override {
            if (!m_.playing) return m_.endedAtMs;
            if (m_.mode == Mode::Stalls) return 0;
            return sys().clock->nowMs() - m_.playedFromMs;
        }
        qint64 duration() const override { return m_.durationMs; }

    private:
        // What the real player takes: a file that begins as an AVI (RIFF) or an
        // MPEG stream does. An empty file or one of another kind is refused.
        static bool isVideo(const QString& host) {
            QFile f(host);
            if (!QFileInfo(host).isFile() || !f.open(QIODevice::ReadOnly)) return false;
            const QByteArray head = f.read(4);
            return head == "RIFF" || head == QByteArray("\0\0\x01\xba", 4) || head == QByteArray("\0\0\x01\xb3", 4);
        }
        FakeMedia& m_;
        int shown_ = 0;
    };
};

}  // namespace tamblo::test
