// The real video player on real files, headless: a word's video from the
// install tree plays to its end; a missing file, a file of random bytes and an
// empty file fail at once, and the player never says it plays them. The wait
// a screen keeps on a player that stalls ends by the stall rule.
//
// The install tree's folder comes from TAMBLO_INSTALL_TREE.

#include "FakeMedia.h"
#include "TestPlatform.h"
#include "platform/Clock.h"
#include "platform/MediaPlayer.h"
#include "platform/VideoFrames.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTest>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QWidget>

#include <cstdlib>
#include <cstring>

using namespace tamblo;
using namespace tamblo::test;

Q_DECLARE_METATYPE(tamblo::VideoWatch::End)
Q_DECLARE_METATYPE(QVideoFrameFormat::PixelFormat)
Q_DECLARE_METATYPE(QVideoFrameFormat::ColorRange)
Q_DECLARE_METATYPE(QVideoFrameFormat::ColorSpace)

namespace {

const QString kVideo = QStringLiteral("c:\\qarvix\\av\\SUN.avi");

QString treeVideo() { return qEnvironmentVariable("TAMBLO_INSTALL_TREE") + QStringLiteral("/av/SUN.avi"); }

QByteArray bytes(std::initializer_list<int> values) {
    QByteArray b;
    for (int v : values) b.append(char(v));
    return b;
}

QByteArray randomBytes(int n) {
    QByteArray b(n, '\0');
    QRandomGenerator gen(7);
    for (char& c : b) c = char(gen.bounded(256));
    return b;
}

// A player that plays for as long as the test says, at the position it sets.
struct ScriptedPlayer final : MediaPlayer {
    void setUrl(const QString&) override {}
    void setVisible(bool) override {}
    void play() override {}
    int playState() const override { return kPlaying; }
    QString status() const override { return QStringLiteral("Playing"); }
    void close() override {}
    bool failed() const override { return false; }
    qint64 position() const override { return at; }
    qint64 duration() const override { return 3000; }
    qint64 at = 0;
};

}  // namespace

class TestVideoPlayer : public QObject {
    Q_OBJECT

    // Plays `drivePath` on the real player and waits, handling events, until
    // the watch says the wait is over; the reason.
    // With `window`, `pictured` tells whether a frame of the video was seen in it.
    static bool isBlack(const QImage& shot) {
        for (int y = 0; y < shot.height(); y += 8)
            for (int x = 0; x < shot.width(); x += 8)
                if (qGray(shot.pixel(x, y)) > 24) return false;
        return true;
    }

    static VideoWatch::End playToTheEnd(MediaPlayer& player, const QString& drivePath, qint64* furthest = nullptr,
                                        QWidget* window = nullptr, bool* pictured = nullptr) {
        SystemClock clock;
        player.setUrl(drivePath);
        player.setVisible(true);
        player.play();
        VideoWatch watch(player, clock);
        VideoWatch::End end = watch.look();
        while (end == VideoWatch::End::NotYet) {
            if (furthest) *furthest = std::max(*furthest, player.position());
            if (window && pictured && !*pictured) *pictured = !isBlack(window->grab().toImage());
            QTest::qWait(20);
            end = watch.look();
        }
        return end;
    }

private slots:
    // The backend the programs choose, on a machine without a sound server:
    // the videos' sound where one runs is the end-to-end sound test's.
    void initTestCase() {
        qputenv("PULSE_SERVER", "unix:/nonexistent");
        chooseMediaBackend();
    }

    void files_data() {
        QTest::addColumn<QString>("content");
        QTest::addColumn<VideoWatch::End>("end");
        QTest::newRow("a word's video") << "tree" << VideoWatch::End::Ended;
        QTest::newRow("missing") << "missing" << VideoWatch::End::Failed;
        QTest::newRow("random bytes") << "random" << VideoWatch::End::Failed;
        QTest::newRow("empty") << "empty" << VideoWatch::End::Failed;
    }
    void files() {
        QFETCH(QString, content);
        QFETCH(VideoWatch::End, end);
        TestPlatform p;
        if (content == "tree") {
            if (!QFile::exists(treeVideo()))
                QSKIP("no install tree: TAMBLO_INSTALL_TREE names no folder with av/SUN.avi");
            p.writeFile(kVideo, [] {
                QFile f(treeVideo());
                f.open(QIODevice::ReadOnly);
                return f.readAll();
            }());
        } else if (content == "random") {
            p.writeFile(kVideo, randomBytes(64 * 1024));
        } else if (content == "empty") {
            p.writeFile(kVideo, QByteArray());
        }
        QWidget window;
        window.resize(320, 240);
        window.setStyleSheet(QStringLiteral("background: black"));
        window.show();
        const auto media = makeSystemMedia();
        const auto player = media->create(&window, QRect(0, 0, 320, 240));
        qint64 furthest = 0;
        bool pictured = false;
        QCOMPARE(playToTheEnd(*player, kVideo, &furthest, &window, &pictured), end);
        // The frames are painted into the window, not only decoded.
        QCOMPARE(pictured, end == VideoWatch::End::Ended);
        QCOMPARE(player->playState(), MediaPlayer::kStopped);
        QVERIFY(player->status() != QStringLiteral("Playing"));
        QCOMPARE(player->failed(), end == VideoWatch::End::Failed);
        if (end == VideoWatch::End::Ended) QVERIFY2(furthest > 1000, "the video was never seen playing");
    }

    // One player serves every word: a word whose video failed leaves it able
    // to play the next word's.
    void playsAgainAfterAFailure() {
        if (!QFile::exists(treeVideo())) QSKIP("no install tree: TAMBLO_INSTALL_TREE names no folder with av/SUN.avi");
        TestPlatform p;
        QFile f(treeVideo());
        f.open(QIODevice::ReadOnly);
        p.writeFile(kVideo, f.readAll());
        p.writeFile(QStringLiteral("c:\\qarvix\\av\\BAD.avi"), randomBytes(4096));
        QWidget window;
        window.show();
        const auto media = makeSystemMedia();
        const auto player = media->create(&window, QRect(0, 0, 320, 240));
        QCOMPARE(playToTheEnd(*player, QStringLiteral("c:\\qarvix\\av\\BAD.avi")), VideoWatch::End::Failed);
        QCOMPARE(playToTheEnd(*player, kVideo), VideoWatch::End::Ended);
    }

    // A player that says it plays while its picture stands still: the wait
    // ends two seconds after the picture last moved, not before.
    void stallEndsTheWait() {
        TestPlatform p;
        p.writeFile(kVideo, QByteArrayLiteral("RIFF video"));
        p.media.mode = FakeMedia::Mode::Stalls;
        p.media.durationMs = 3000;
        const auto player = p.media.create(nullptr, QRect());
        player->setUrl(kVideo);
        player->play();
        VideoWatch watch(*player, p.clock);
        p.clock.advance(VideoWatch::kStallMs - 1);
        QCOMPARE(watch.look(), VideoWatch::End::NotYet);
        QCOMPARE(player->status(), QStringLiteral("Playing"));
        p.clock.advance(1);
        QCOMPARE(watch.look(), VideoWatch::End::Stalled);
    }

    // The video's clock as a player reports it, looked at every 50 ms of a
    // 3-second video: one that creeps on counts as standing still; one that
    // plays slowly is waited for up to its length and three seconds.
    void movingOn_data() {
        QTest::addColumn<int>("permille");      // media milliseconds per thousand of the clock
        QTest::addColumn<qint64>("freezesAt");  // media time where it turns to `permille`
        QTest::addColumn<VideoWatch::End>("end");
        QTest::addColumn<qint64>("endsAt");
        QTest::newRow("creeps after 0.8 s") << 1 << qint64(800) << VideoWatch::End::Stalled << qint64(2800);
        QTest::newRow("half speed") << 500 << qint64(0) << VideoWatch::End::Overran << qint64(6000);
    }
    void movingOn() {
        QFETCH(int, permille);
        QFETCH(qint64, freezesAt);
        QFETCH(VideoWatch::End, end);
        QFETCH(qint64, endsAt);
        FakeClock clock;
        ScriptedPlayer player;
        VideoWatch watch(player, clock);
        for (qint64 t = 50;; t += 50) {
            clock.advance(50);
            player.at = t <= freezesAt ? t : freezesAt + (t - freezesAt) * permille / 1000;
            const VideoWatch::End e = watch.look();
            if (e == VideoWatch::End::NotYet) continue;
            QCOMPARE(e, end);
            QCOMPARE(t, endsAt);
            break;
        }
    }

    // A decoded frame as the picture shows it, in each pixel layout a decoder
    // hands over: a 4x2 frame, red on its left half and blue on its right, as
    // the bytes of each layout hold it (rows of each plane in turn).
    void framePictures_data() {
        QTest::addColumn<QVideoFrameFormat::PixelFormat>("format");
        QTest::addColumn<QVideoFrameFormat::ColorRange>("range");
        QTest::addColumn<QVideoFrameFormat::ColorSpace>("space");
        QTest::addColumn<QByteArrayList>("planes");
        using F = QVideoFrameFormat;
        const F::ColorRange tv = F::ColorRange_Video, pc = F::ColorRange_Full;
        const F::ColorSpace sd = F::ColorSpace_BT601, hd = F::ColorSpace_BT709;
        // Red and blue: Y, Cb, Cr in video range, standard definition.
        const QByteArray y = bytes({81, 81, 41, 41, 81, 81, 41, 41});
        QTest::newRow("YUV420P") << F::Format_YUV420P << tv << sd
                                 << QByteArrayList{y, bytes({90, 240}), bytes({240, 110})};
        QTest::newRow("YV12, Cr before Cb")
            << F::Format_YV12 << tv << sd << QByteArrayList{y, bytes({240, 110}), bytes({90, 240})};
        QTest::newRow("YUV422P") << F::Format_YUV422P << tv << sd
                                 << QByteArrayList{y, bytes({90, 240, 90, 240}), bytes({240, 110, 240, 110})};
        QTest::newRow("NV12") << F::Format_NV12 << tv << sd << QByteArrayList{y, bytes({90, 240, 240, 110})};
        QTest::newRow("NV21") << F::Format_NV21 << tv << sd << QByteArrayList{y, bytes({240, 90, 110, 240})};
        QTest::newRow("UYVY") << F::Format_UYVY << tv << sd
                              << QByteArrayList{
                                     bytes({90, 81, 240, 81, 240, 41, 110, 41, 90, 81, 240, 81, 240, 41, 110, 41})};
        QTest::newRow("YUYV") << F::Format_YUYV << tv << sd
                              << QByteArrayList{
                                     bytes({81, 90, 81, 240, 41, 240, 41, 110, 81, 90, 81, 240, 41, 240, 41, 110})};
        // The MJPEG clips: full range.
        QTest::newRow("YUV420P, full range")
            << F::Format_YUV420P << pc << sd
            << QByteArrayList{bytes({76, 76, 29, 29, 76, 76, 29, 29}), bytes({85, 255}), bytes({255, 107})};
        QTest::newRow("YUV420P, high definition")
            << F::Format_YUV420P << tv << hd
            << QByteArrayList{bytes({63, 63, 32, 32, 63, 63, 32, 32}), bytes({102, 240}), bytes({240, 118})};
        QTest::newRow("RGBX8888, as it is")
            << F::Format_RGBX8888 << tv << sd
            << QByteArrayList{QByteArray::fromHex("ff0000ffff0000ff0000ffff0000ffffff0000ffff0000ff0000ffff0000ffff")};
    }
    void framePictures() {
        QFETCH(QVideoFrameFormat::PixelFormat, format);
        QFETCH(QVideoFrameFormat::ColorRange, range);
        QFETCH(QVideoFrameFormat::ColorSpace, space);
        QFETCH(QByteArrayList, planes);
        QVideoFrameFormat f(QSize(4, 2), format);
        f.setColorRange(range);
        f.setColorSpace(space);
        QVideoFrame frame(f);
        QVERIFY(frame.map(QVideoFrame::WriteOnly));
        QCOMPARE(frame.planeCount(), planes.size());
        for (int i = 0; i < planes.size(); ++i) {
            // The chroma planes of 4:2:0 hold one row for the two of the frame.
            const bool halfHeight = i > 0 && format != QVideoFrameFormat::Format_YUV422P;
            const int rows = halfHeight ? 1 : 2;
            const int width = planes[i].size() / rows;
            for (int r = 0; r < rows; ++r)
                std::memcpy(frame.bits(i) + r * frame.bytesPerLine(i), planes[i].constData() + r * width, width);
        }
        frame.unmap();
        const QImage image = frameImage(frame);
        QCOMPARE(image.size(), QSize(4, 2));
        auto near = [](QRgb got, QRgb want) {
            return std::abs(qRed(got) - qRed(want)) <= 4 && std::abs(qGreen(got) - qGreen(want)) <= 4 &&
                   std::abs(qBlue(got) - qBlue(want)) <= 4;
        };
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x) {
                const QRgb want = x < 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255);
                QVERIFY2(
                    near(image.pixel(x, y), want),
                    qPrintable(
                        QStringLiteral("pixel %1,%2 is #%3").arg(x).arg(y).arg(image.pixel(x, y) & 0xffffff, 6, 16)));
            }
    }

    // A frame that holds nothing gives no picture rather than garbage.
    void invalidFrame() { QVERIFY(frameImage(QVideoFrame()).isNull()); }
};

QTEST_MAIN(TestVideoPlayer)
#include "tst_videoplayer.moc"
