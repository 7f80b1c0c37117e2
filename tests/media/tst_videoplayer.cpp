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

#include <QFile>
#include <QRandomGenerator>
#include <QTest>
#include <QWidget>

using namespace tamblo;
using namespace tamblo::test;

Q_DECLARE_METATYPE(tamblo::VideoWatch::End)

namespace {

const QString kVideo = QStringLiteral("c:\\qarvix\\av\\SUN.avi");

QString treeVideo() { return qEnvironmentVariable("TAMBLO_INSTALL_TREE") + QStringLiteral("/av/SUN.avi"); }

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
    static VideoWatch::End playToTheEnd(MediaPlayer& player, const QString& drivePath, qint64* furthest = nullptr) {
        SystemClock clock;
        player.setUrl(drivePath);
        player.setVisible(true);
        player.play();
        VideoWatch watch(player, clock);
        VideoWatch::End end = watch.look();
        while (end == VideoWatch::End::NotYet) {
            if (furthest) *furthest = std::max(*furthest, player.position());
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
        window.show();
        const auto media = makeSystemMedia();
        const auto player = media->create(&window, QRect(0, 0, 320, 240));
        qint64 furthest = 0;
        QCOMPARE(playToTheEnd(*player, kVideo, &furthest), end);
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
};

QTEST_MAIN(TestVideoPlayer)
#include "tst_videoplayer.moc"
