#pragma once
// The player inside plimko-video: plays the files the program names, with
// their sound, and hands each frame back converted and scaled to the place
// the program shows it in, one at a time.

#include <QAudioOutput>
#include <QByteArray>
#include <QFile>
#include <QMediaPlayer>
#include <QObject>
#include <QSize>
#include <QSocketNotifier>
#include <QVideoFrame>
#include <QVideoSink>

#include <atomic>
#include <future>
#include <memory>

namespace tamblo {

// The media backend the player plays with, unless the environment names one:
// FFmpeg. With GStreamer, Qt 6.4 now and then leaves a word's first video
// paused for good while it says it plays, and on a busy machine one video
// opened after another in four gets no frame. Set before the first player is made.
void chooseMediaBackend();

class RawFrames;

class VideoServer final : public QObject {
public:
    // Frames come out `place` in size; commands are read from `input` (stdin),
    // what happens is written to `output` (stdout).
    explicit VideoServer(QSize place, int input = 0, int output = 1);
    ~VideoServer() override;

private:
    void readCommands();
    void run(const QByteArray& line);
    void open(const QByteArray& path);
    void fail(const QString& why);
    void sendState();
    void frameArrived(const QVideoFrame& frame);
    void sendFrame(const QVideoFrame& frame);
    void send(const QByteArray& line);
    void write(const char* data, qsizetype size);

    QSize place_;
    int output_;
    QSocketNotifier input_;
    QByteArray pending_;  // what stdin gave that is not a whole line yet
    QVideoSink sink_;
    QAudioOutput audio_;
    QMediaPlayer player_;
    // The file playing, read through this device: the backend opens a path
    // only through a URL, which it hands to FFmpeg still percent-encoded.
    std::unique_ptr<QFile> file_;
    QByteArray path_;           // its name in host bytes
    std::future<int> probe_;    // the file's decoded pixel format, found beside the player
    std::future<int> warming_;  // the decoder's first use, before the program asks for a video
    int decoded_ = -1;
    // The file's frames decoded here, once Qt's frames of it prove unreadable.
    std::unique_ptr<RawFrames> raw_;
    // Counts the files opened. The decoder hands frames over from a thread of
    // its own; each carries the count from the moment it was made, so one of
    // the last file still queued here when the next is opened is dropped.
    std::atomic<quint64> opened_ = 0;
    QVideoFrame waiting_;  // the newest frame not sent, while the last one is unanswered
    bool unanswered_ = false;
    bool erred_ = false;  // kept until the next file: some backends forget an error once play() is called
};

}  // namespace tamblo
