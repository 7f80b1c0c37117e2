// The real video player: the video plays in plimko-video, a process of its
// own (see PlayerLink), and its frames are painted here, over the picture
// they stand in for. The screens see the player as it was when it last spoke.

#include "Clock.h"
#include "DriveMap.h"
#include "MediaPlayer.h"
#include "Platform.h"
#include "PlayerLink.h"

#include <QFileInfo>
#include <QPainter>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <memory>

namespace tamblo {

namespace {

using player::Line;
using player::number;

// How long a command may go unanswered before the player counts as hung.
constexpr int kAnswerMs = 10000;

// The picture of the video: the latest frame, drawn by the painter like every
// other picture.
class VideoPicture final : public QWidget {
public:
    explicit VideoPicture(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setContextMenuPolicy(Qt::NoContextMenu);
    }
    void showImage(const QImage& image) {
        image_ = image;
        update();
    }
    // Black until the next video's first frame, not the last one's end.
    void clear() { showImage(QImage()); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (image_.isNull()) {
            painter.fillRect(rect(), Qt::black);
            return;
        }
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), image_);
    }

private:
    QImage image_;
};

class ProcessPlayer final : public MediaPlayer {
public:
    ProcessPlayer(QWidget* parent, const QRect& place)
        : video_(new VideoPicture(parent)),
          place_(place.size()),
          hangTicker_(sys().clock->makeTicker([this] { lookForHang(); })) {
        video_->setGeometry(place);
        video_->hide();
        // Started now, so its media libraries are loaded before the first video.
        startLink();
    }
    ~ProcessPlayer() override {
        link_.reset();
        // The window that owns the picture may be gone already.
        delete video_.data();
    }

    void setUrl(const QString& drivePath) override {
        if (video_) video_->clear();
        unplayable_ = false;
        erred_ = ended_ = playing_ = false;
        pictures_ = 0;
        lastFrame_ = QImage();
        position_ = duration_ = 0;
        loaded_ = false;
        if (!drivePath.isEmpty()) {
            // A missing or empty file fails at once; the player may take its time to say so.
            const std::optional<QString> host = sys().drive->toHost(drivePath);
            const QFileInfo file(host.value_or(QString()));
            unplayable_ = !host || !file.isFile() || file.size() == 0;
            if (!unplayable_) {
                // A player that broke on the last file is replaced for this one.
                if (!link_ || link_->broken()) startLink();
                loaded_ = true;
                openSerial_ = command("open", QUrl::toPercentEncoding(*host, "/"));
                return;
            }
        }
        if (link_) openSerial_ = command("open");
    }
    void setVisible(bool on) override {
        if (!video_) return;
        video_->setVisible(on);
        if (on) video_->raise();  // over the picture it stands in for
    }
    void play() override {
        if (!loaded_) return;
        // It plays as far as the screens can tell until the player says otherwise.
        playing_ = true;
        ended_ = false;
        command("play");
    }
    int playState() const override {
        // Neither a failed video nor one at its end is playing to the screens.
        if (failed() || ended_) return kStopped;
        return playing_ ? kPlaying : kStopped;
    }
    QString status() const override {
        return playState() == kPlaying ? QStringLiteral("Playing") : QStringLiteral("Stopped");
    }
    void close() override { setUrl(QString()); }
    bool failed() const override { return unplayable_ || erred_ || (loaded_ && link_->broken()); }
    int picturesShown() const override { return pictures_; }
    void abandon() override {
        if (link_) link_->breakOff();
    }
    qint64 position() const override { return position_; }
    qint64 duration() const override { return duration_; }

private:
    void startLink() {
        serial_ = answered_ = openSerial_ = 0;
        hangTicker_->stop();
        link_ = std::make_unique<PlayerLink>(
            place_, [this](const Line& line) { return heard(line); },
            [this](const QImage& frame) {
                // One sent before the player had the current file's open is the last file's.
                if (!loaded_ || answered_ < openSerial_) return;
                // Compared only until a second picture is seen: a playing
                // video's frames are not compared pixel by pixel all along.
                if (pictures_ < 2) {
                    if (frame != lastFrame_) ++pictures_;
                    lastFrame_ = pictures_ < 2 ? frame : QImage();
                }
                if (video_) video_->showImage(frame);
            });
    }

    // The answer to the oldest command still unanswered is waited for from now.
    void awaitAnswer() {
        waitingSince_ = sys().clock->nowMs();
        hangTicker_->start(kAnswerMs);
    }

    // A player that has let a command wait too long is hung: it is ended, and
    // its video has failed. A video that plays long with nothing asked of it is not.
    void lookForHang() {
        if (answered_ < serial_ && sys().clock->nowMs() - waitingSince_ >= kAnswerMs) link_->breakOff();
        if (answered_ == serial_ || link_->broken()) hangTicker_->stop();
    }

    // Sends a command with the next serial number; the number.
    qint64 command(const char* word, const QByteArray& argument = {}) {
        // Only the first command without an answer starts the wait: later
        // ones never put off the end of a player that answers none.
        if (answered_ == serial_) awaitAnswer();
        ++serial_;
        QByteArray line = QByteArray(word) + ' ' + QByteArray::number(serial_);
        if (!argument.isEmpty()) line += ' ' + argument;
        link_->send(line);
        return serial_;
    }

    // What the player says of its current file counts once it has had the
    // file's open; what it says of its state, once it has had every command.
    bool heard(const Line& line) {
        const bool thisFile = answered_ >= openSerial_;
        const bool upToDate = answered_ == serial_;
        const std::optional<qint64> n = line.args.size() == 1 ? number(line.args.at(0)) : std::nullopt;
        if (line.word == "ready") return line.args.isEmpty();
        if (line.word == "error" || line.word == "end") {
            if (!line.args.isEmpty()) return false;
            if (line.word == "error" && thisFile) erred_ = true;
            if (line.word == "end" && upToDate) ended_ = true;
            return true;
        }
        if (line.word == "state") {
            if (line.args.size() != 1 || (line.args.at(0) != "playing" && line.args.at(0) != "stopped")) return false;
            if (upToDate) playing_ = line.args.at(0) == "playing";
            return true;
        }
        if (!n || *n < -1) return false;
        if (line.word == "done") {
            if (*n <= answered_ || *n > serial_) return false;
            answered_ = *n;
            awaitAnswer();
        } else if (line.word == "position") {
            if (thisFile) position_ = *n;
        } else if (line.word == "duration") {
            if (thisFile) duration_ = *n;
        } else {
            return false;
        }
        return true;
    }

    QPointer<VideoPicture> video_;
    QSize place_;
    std::unique_ptr<Ticker> hangTicker_;  // runs while a command waits for its answer
    std::unique_ptr<PlayerLink> link_;
    qint64 serial_ = 0;        // the last command sent
    qint64 answered_ = 0;      // the last command the player has carried out
    qint64 openSerial_ = 0;    // the command that opened the current file
    qint64 waitingSince_ = 0;  // when the player last answered, or was first waited for
    bool loaded_ = false;      // a file is given to the player
    bool unplayable_ = false;
    bool erred_ = false;
    bool ended_ = false;
    bool playing_ = false;
    int pictures_ = 0;  // of the current file, shown
    QImage lastFrame_;  // the current file's last frame, until a second picture is seen
    qint64 position_ = 0;
    qint64 duration_ = 0;
};

class ProcessMediaFactory final : public MediaFactory {
public:
    std::unique_ptr<MediaPlayer> create(QWidget* parent, const QRect& place) override {
        return std::make_unique<ProcessPlayer>(parent, place);
    }
};

}  // namespace

std::unique_ptr<MediaFactory> makeSystemMedia() { return std::make_unique<ProcessMediaFactory>(); }

}  // namespace tamblo
