#pragma once
// A video player that plays nothing: it records what it was asked and plays
// until the test ends the video.

#include "platform/MediaPlayer.h"

#include <QStringList>

namespace tamblo::test {

class FakeMedia final : public MediaFactory {
public:
    std::unique_ptr<MediaPlayer> create(QWidget*, const QRect&) override { return std::make_unique<Player>(*this); }

    // The video that plays ends now.
    void end() { playing = false; }

    QString url;
    bool visible = false;
    bool playing = false;
    QStringList started;  // the URLs play() was given
    int closes = 0;

private:
    class Player final : public MediaPlayer {
    public:
        explicit Player(FakeMedia& m) : m_(m) {}
        void setUrl(const QString& drivePath) override {
            m_.url = drivePath;
            m_.playing = false;
        }
        void setVisible(bool on) override { m_.visible = on; }
        void play() override {
            m_.started << m_.url;
            m_.playing = !m_.url.isEmpty();
        }
        int playState() const override { return m_.playing ? kPlaying : kStopped; }
        QString status() const override { return m_.playing ? QStringLiteral("Playing") : QStringLiteral("Stopped"); }
        void close() override {
            ++m_.closes;
            setUrl(QString());
        }

    private:
        FakeMedia& m_;
    };
};

}  // namespace tamblo::test
