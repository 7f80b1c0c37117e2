// The real video player on real files, headless: a word's video from the
// install tree plays to its end, from folders of any name; a missing file, a
// file of random bytes and an empty file fail at once, and the player never
// says it plays them. Clips in each pixel format a camera or an encoder gives
// (made here by ffmpeg) show their own colours. The wait a screen keeps on a
// player that stalls ends by the stall rule.
//
// The install tree's folder comes from TAMBLO_INSTALL_TREE.

#include "FakeMedia.h"
#include "FakePlayer.h"
#include "TestPlatform.h"
#include "platform/Clock.h"
#include "platform/MediaPlayer.h"
#include "platform/VideoFrames.h"
#include "video/VideoServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocalSocket>
#include <QMediaPlayer>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QVideoSink>
#include <QWidget>

#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <thread>

using namespace tamblo;
using namespace tamblo::test;

Q_DECLARE_METATYPE(tamblo::VideoWatch::End)
Q_DECLARE_METATYPE(QVideoFrameFormat::PixelFormat)
Q_DECLARE_METATYPE(QVideoFrameFormat::ColorRange)
Q_DECLARE_METATYPE(QVideoFrameFormat::ColorSpace)

namespace {

const QString kVideo = QStringLiteral("c:\\qarvix\\av\\SUN.avi");
const QString kNextVideo = QStringLiteral("c:\\qarvix\\av\\DOG.avi");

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

// The processes this test has running: its video players.
QList<int> playerProcesses() {
    QList<int> found;
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile children(QStringLiteral("/proc/self/task/%1/children").arg(task));
        if (!children.open(QIODevice::ReadOnly)) continue;
        for (const QByteArray& pid : children.readAll().split(' ')) {
            if (pid.trimmed().toInt() > 0) found << pid.trimmed().toInt();
        }
    }
    return found;
}

// The video player program the players start, for as long as it lives: the
// real one, or a shell script in its place, or none at all.
class PlayerProgram {
public:
    enum Kind { Real, Script, Missing };
    PlayerProgram(Kind kind, const QByteArray& script = {}) : before_(qgetenv("TAMBLO_VIDEO_PLAYER")) {
        if (kind == Real) return;
        const QString path = dir_.filePath(QStringLiteral("plimko-video"));
        if (kind == Script) {
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write("#!/bin/sh\n" + script + "\n");
            file.close();
            file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        qputenv("TAMBLO_VIDEO_PLAYER", path.toLocal8Bit());
    }
    ~PlayerProgram() { qputenv("TAMBLO_VIDEO_PLAYER", before_); }

private:
    QByteArray before_;
    QTemporaryDir dir_;
};

QByteArray treeBytes() {
    QFile f(treeVideo());
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Sets an environment variable for as long as it lives.
class EnvSet {
public:
    EnvSet(const char* name, const QByteArray& value)
        : name_(name), was_(qgetenv(name)), set_(qEnvironmentVariableIsSet(name)) {
        qputenv(name, value);
    }
    ~EnvSet() { set_ ? qputenv(name_, was_) : qunsetenv(name_); }

private:
    const char* name_;
    QByteArray was_;
    bool set_;
};

// A video player spoken to as the program speaks to it, over `device`;
// `waitForMore` lets the player say more.
class PlayerTalk {
public:
    // What the player says: a line, or "frame" and the frame's picture.
    struct Said {
        QByteArray line;
        QImage frame;
    };
    PlayerTalk(QIODevice& device, std::function<void()> waitForMore)
        : device_(device), waitForMore_(std::move(waitForMore)) {}
    void send(const QByteArray& line) { device_.write(line + '\n'); }
    // The next thing said; an empty line when nothing comes within 15 s.
    Said next() {
        QDeadlineTimer deadline(15000);
        while (!device_.canReadLine() && !deadline.hasExpired()) waitForMore_();
        if (!device_.canReadLine()) return {};
        Said said{device_.readLine().trimmed(), {}};
        const QList<QByteArray> words = said.line.split(' ');
        if (words.size() != 3 || words.at(0) != "frame") return said;
        said.line = "frame";
        said.frame = QImage(words.at(1).toInt(), words.at(2).toInt(), QImage::Format_RGB32);
        const qint64 bytes = said.frame.sizeInBytes();
        while (device_.bytesAvailable() < bytes && !deadline.hasExpired()) waitForMore_();
        if (device_.read(reinterpret_cast<char*>(said.frame.bits()), bytes) != bytes) return {};
        return said;
    }
    // Reads until a line that starts with `first`; false if none comes.
    bool readUntil(const QByteArray& first, int* frames = nullptr) {
        for (Said said; !(said = next()).line.isEmpty();) {
            if (frames && !said.frame.isNull()) ++*frames;
            if (said.line.startsWith(first)) return true;
        }
        return false;
    }

private:
    QIODevice& device_;
    std::function<void()> waitForMore_;
};

// The real player process.
struct RealServer {
    explicit RealServer(QSize place) {
        process.start(qEnvironmentVariable("TAMBLO_VIDEO_PLAYER"),
                      {QString::number(place.width()), QString::number(place.height()),
                       QString::number(QCoreApplication::applicationPid())});
    }
    ~RealServer() {
        if (!process.waitForFinished(0)) process.kill();
        process.waitForFinished(5000);
    }
    QProcess process;
    PlayerTalk talk{process, [this] { process.waitForReadyRead(100); }};
};

// The player in this process, talked to over a socket pair; no server when
// the pair cannot be made.
struct LocalServer {
    LocalServer() {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return;
        program.setSocketDescriptor(ends[0]);
        server.emplace(QSize(32, 24), ends[1], ends[1]);
    }
    ~LocalServer() {
        if (!server) return;
        server.reset();
        ::close(ends[1]);
    }
    int ends[2] = {-1, -1};
    QLocalSocket program;
    std::optional<VideoServer> server;
    PlayerTalk talk{program, [] { QTest::qWait(5); }};
};

// Makes a clip of one colour with ffmpeg; false when there is no ffmpeg.
bool makeClip(const QString& path, const char* colour, QSize size, double seconds) {
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) return false;
    QProcess make;
    make.start(ffmpeg, {"-v", "error", "-y", "-f", "lavfi", "-i",
                        QStringLiteral("color=%1:s=%2x%3:d=%4:r=25")
                            .arg(QLatin1String(colour))
                            .arg(size.width())
                            .arg(size.height())
                            .arg(seconds),
                        "-c:v", "mjpeg", "-pix_fmt", "yuvj420p", path});
    return make.waitForFinished(60000) && make.exitCode() == 0;
}

// A window of 320x240, black, with a video player over the whole of it.
struct VideoWindow {
    VideoWindow() {
        window.resize(320, 240);
        window.setStyleSheet(QStringLiteral("background: black"));
        window.show();
        player = media->create(&window, QRect(0, 0, 320, 240));
    }
    QWidget window;
    std::unique_ptr<MediaFactory> media = makeSystemMedia();
    std::unique_ptr<MediaPlayer> player;
};

// A player that plays for as long as the test says, at the position it sets.
struct ScriptedPlayer final : MediaPlayer {
    void setUrl(const QString&) override {}
    void setVisible(bool) override {}
    void play() override {}
    int playState() const override { return kPlaying; }
    QString status() const override { return QStringLiteral("Playing"); }
    void close() override {}
    bool failed() const override { return false; }
    int picturesShown() const override { return 1; }
    void abandon() override {}
    qint64 position() const override { return at; }
    qint64 duration() const override { return 3000; }
    qint64 at = 0;
};

// The system's player over a small window, its process played by the test.
struct FakeRun {
    explicit FakeRun(bool ignoresQuit = false) : fake(ignoresQuit) {
        p.writeFile(kVideo, QByteArrayLiteral("RIFF video"));
        p.writeFile(kNextVideo, QByteArrayLiteral("RIFF video"));
        window.resize(kPlace.size());
        window.show();
        player = media->create(&window, kPlace);
        player->setVisible(true);
    }
    // Starts `file` and answers its open and its play as a player does.
    void start(const QString& file, qint64 durationMs) {
        player->setUrl(file);
        player->play();
        QVERIFY(fake.answerNext(durationMs).startsWith("open "));
        QVERIFY(fake.answerNext(durationMs).startsWith("play "));
        QTRY_COMPARE(player->duration(), durationMs);
    }
    // What the window shows where the video is.
    QRgb shown() { return window.grab().toImage().pixel(kPlace.center()) & 0xffffff; }

    static constexpr QRect kPlace{0, 0, 32, 24};
    TestPlatform p;
    FakePlayer fake;
    QWidget window;
    std::unique_ptr<MediaFactory> media = makeSystemMedia();
    std::unique_ptr<MediaPlayer> player;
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
    // The backend the player process chooses, also for the player run in this
    // process, on a machine without a sound server: the videos' sound where
    // one runs is the end-to-end sound test's.
    void initTestCase() {
        chooseMediaBackend();
        qputenv("PULSE_SERVER", "unix:/nonexistent");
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
            p.writeFile(kVideo, treeBytes());
        } else if (content == "random") {
            p.writeFile(kVideo, randomBytes(64 * 1024));
        } else if (content == "empty") {
            p.writeFile(kVideo, QByteArray());
        }
        VideoWindow w;
        const auto& player = w.player;
        qint64 furthest = 0;
        bool pictured = false;
        QCOMPARE(playToTheEnd(*player, kVideo, &furthest, &w.window, &pictured), end);
        // The frames are painted into the window, not only decoded.
        QCOMPARE(pictured, end == VideoWatch::End::Ended);
        QCOMPARE(player->playState(), MediaPlayer::kStopped);
        QVERIFY(player->status() != QStringLiteral("Playing"));
        QCOMPARE(player->failed(), end == VideoWatch::End::Failed);
        if (end == VideoWatch::End::Ended) QVERIFY2(furthest > 1000, "the video was never seen playing");
    }

    // A parent's video plays from whatever folder it is in: accents, Cyrillic,
    // spaces and the characters URLs give a meaning to; also when the player
    // runs with a plain C locale.
    void anyFolderName_data() {
        QTest::addColumn<QString>("drivePath");
        QTest::addColumn<bool>("cLocale");
        QTest::newRow("café") << QStringLiteral("c:\\home\\café\\sun.avi") << false;
        QTest::newRow("Vidéos") << QStringLiteral("c:\\Vidéos\\Été à la mer.avi") << false;
        QTest::newRow("Cyrillic") << QStringLiteral("c:\\Видео\\клип.avi") << false;
        QTest::newRow("spaces") << QStringLiteral("c:\\My Videos\\the sun.avi") << false;
        QTest::newRow("percent") << QStringLiteral("c:\\100%\\a%20b%zz.avi") << false;
        QTest::newRow("hash and question mark") << QStringLiteral("c:\\#1\\sun#2?.avi") << false;
        QTest::newRow("accents, C locale") << QStringLiteral("c:\\Vidéos\\клип é.avi") << true;
    }
    void anyFolderName() {
        QFETCH(QString, drivePath);
        QFETCH(bool, cLocale);
        if (!QFile::exists(treeVideo())) QSKIP("no install tree: TAMBLO_INSTALL_TREE names no folder with av/SUN.avi");
        TestPlatform p;
        p.writeFile(drivePath, treeBytes());
        QVERIFY(QFile::exists(p.host(drivePath)));
        // The player process takes the locale it is started with.
        const EnvSet locale("LC_ALL", cLocale ? "C" : qgetenv("LC_ALL"));
        VideoWindow w;
        bool pictured = false;
        QCOMPARE(playToTheEnd(*w.player, drivePath, nullptr, &w.window, &pictured), VideoWatch::End::Ended);
        QVERIFY(pictured);
    }

    // Clips as cameras, phones and encoders make them, one per pixel format
    // the decoders give, each red above and blue below: the painted frame
    // shows red above and blue below. Planar RGB and 10-bit 4:2:2 and 4:4:4
    // are formats whose frames the toolkit does not hand over whole.
    void pixelFormats_data() {
        QTest::addColumn<QString>("file");          // its name gives ffmpeg the container
        QTest::addColumn<QStringList>("encoding");  // ffmpeg's options for the video
        const auto row = [](const char* name, const char* file, const char* options) {
            QTest::newRow(name) << QString::fromLatin1(file) << QString::fromLatin1(options).split(' ');
        };
        row("MJPEG 4:2:0, full range", "a.avi", "-c:v mjpeg -pix_fmt yuvj420p");
        row("MJPEG 4:2:2, full range (cameras)", "a.avi", "-c:v mjpeg -pix_fmt yuvj422p");
        row("MJPEG 4:4:4, full range", "a.avi", "-c:v mjpeg -pix_fmt yuvj444p");
        row("MJPEG 4:2:2, limited range", "a.avi", "-c:v mjpeg -pix_fmt yuv422p -strict -1");
        row("H.264 4:2:0", "a.mp4", "-c:v libx264 -pix_fmt yuv420p");
        row("H.264 4:2:2", "a.mp4", "-c:v libx264 -pix_fmt yuv422p");
        row("H.264 4:4:4", "a.mp4", "-c:v libx264 -pix_fmt yuv444p");
        row("H.264 4:2:0 10-bit", "a.mp4", "-c:v libx264 -pix_fmt yuv420p10le");
        row("H.264 full range", "a.mp4", "-c:v libx264 -pix_fmt yuvj420p");
        row("H.264 high definition colours", "a.mp4",
            "-vf scale=out_color_matrix=bt709:out_range=tv,format=yuv420p -c:v libx264 -colorspace bt709");
        row("MPEG-1", "a.mpg", "-c:v mpeg1video");
        row("packed YUYV", "a.avi", "-c:v rawvideo -pix_fmt yuyv422");
        row("packed UYVY", "a.avi", "-c:v rawvideo -pix_fmt uyvy422");
        row("4:1:1 (DV)", "a.avi", "-c:v ffv1 -pix_fmt yuv411p");
        row("RGB 24-bit", "a.nut", "-c:v rawvideo -pix_fmt rgb24");
        row("BGR 24-bit", "a.avi", "-c:v rawvideo -pix_fmt bgr24");
        row("BGR0 32-bit", "a.avi", "-c:v ffv1 -pix_fmt bgr0");
        row("planar RGB (Ut Video)", "a.avi", "-c:v utvideo -pix_fmt gbrp");
        row("planar RGB (x264 RGB)", "a.mp4", "-c:v libx264rgb");
        row("4:2:2 10-bit", "a.avi", "-c:v ffv1 -pix_fmt yuv422p10le");
        row("4:4:4 10-bit", "a.avi", "-c:v ffv1 -pix_fmt yuv444p10le");
        row("ProRes 4444 (4:4:4 12-bit)", "a.mov", "-c:v prores_ks -profile:v 4444 -pix_fmt yuv444p10le");
    }
    void pixelFormats() {
        QFETCH(QString, file);
        QFETCH(QStringList, encoding);
        const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
        if (ffmpeg.isEmpty()) QSKIP("no ffmpeg to make the clips with");
        TestPlatform p;
        const QString drivePath = QStringLiteral("c:\\clips\\") + file;
        QProcess make;
        make.start(ffmpeg, QStringList{"-v", "error", "-y", "-f", "lavfi", "-i",
                                       "color=red:s=64x32:d=1,format=rgb24[a];"
                                       "color=blue:s=64x32:d=1,format=rgb24[b];[a][b]vstack"}
                               << encoding << p.host(drivePath));
        QVERIFY(make.waitForFinished(60000));
        // An ffmpeg built without that encoder makes no clip: there is nothing to try.
        if (make.exitCode() != 0) QSKIP(make.readAllStandardError().left(200).constData());
        VideoWindow w;
        w.player->setUrl(drivePath);
        w.player->setVisible(true);
        w.player->play();
        QImage shot;
        QTRY_VERIFY_WITH_TIMEOUT(!isBlack(shot = w.window.grab().toImage()), 10000);
        QVERIFY(!w.player->failed());
        auto near = [](QRgb got, QRgb want) {
            return std::abs(qRed(got) - qRed(want)) <= 16 && std::abs(qGreen(got) - qGreen(want)) <= 16 &&
                   std::abs(qBlue(got) - qBlue(want)) <= 16;
        };
        for (const QPoint at : {QPoint(40, 30), QPoint(280, 90), QPoint(40, 150), QPoint(280, 210)}) {
            const QRgb want = at.y() < 120 ? qRgb(255, 0, 0) : qRgb(0, 0, 255);
            QVERIFY2(near(shot.pixel(at), want),
                     qPrintable(
                         QStringLiteral("%1,%2 is #%3").arg(at.x()).arg(at.y()).arg(shot.pixel(at) & 0xffffff, 6, 16)));
        }
    }

    // One player serves every word: a word whose video failed leaves it able
    // to play the next word's.
    void playsAgainAfterAFailure() {
        if (!QFile::exists(treeVideo())) QSKIP("no install tree: TAMBLO_INSTALL_TREE names no folder with av/SUN.avi");
        TestPlatform p;
        p.writeFile(kVideo, treeBytes());
        p.writeFile(QStringLiteral("c:\\qarvix\\av\\BAD.avi"), randomBytes(4096));
        QWidget window;
        window.show();
        const auto media = makeSystemMedia();
        const auto player = media->create(&window, QRect(0, 0, 320, 240));
        QCOMPARE(playToTheEnd(*player, QStringLiteral("c:\\qarvix\\av\\BAD.avi")), VideoWatch::End::Failed);
        QCOMPARE(playToTheEnd(*player, kVideo), VideoWatch::End::Ended);
    }

    // The video plays in a process of the player's own, started as the player
    // is made (before any video) and ended, not left behind, with the player.
    void processLivesWithThePlayer() {
        TestPlatform p;
        QWidget window;
        const auto media = makeSystemMedia();
        auto player = media->create(&window, QRect(0, 0, 32, 24));
        QTRY_COMPARE_WITH_TIMEOUT(playerProcesses().size(), 1, 10000);
        player.reset();
        QCOMPARE(playerProcesses().size(), 0);
    }

    // A player process that is missing, is killed while it plays, or says
    // what it should not: the video fails (the screen's wait ends at once),
    // the process is ended, and the next video gets a player process afresh.
    void brokenPlayer_data() {
        QTest::addColumn<QString>("program");  // a shell script as the player; "kill": the real one, killed
        QTest::newRow("missing") << "";
        QTest::newRow("killed mid-video") << "kill";
        QTest::newRow("a line of garbage") << "echo ready; echo 'fly away 12'; exec cat >/dev/null";
        QTest::newRow("random bytes") << "head -c 100000 /dev/urandom; exec cat >/dev/null";
        QTest::newRow("a frame wider than any") << "echo 'frame 100000 1'; exec cat >/dev/null";
        QTest::newRow("a frame taller than any") << "echo 'frame 1 100000'; exec cat >/dev/null";
        QTest::newRow("an answer to no command") << "echo 'done 9'; exec cat >/dev/null";
        QTest::newRow("a line too long") << "head -c 9000 /dev/zero | tr '\\0' a; exec cat >/dev/null";
        QTest::newRow("ends at once") << "exit 3";
    }
    void brokenPlayer() {
        QFETCH(QString, program);
        TestPlatform p;
        const bool killed = program == "kill";
        if (killed && !QFile::exists(treeVideo()))
            QSKIP("no install tree: TAMBLO_INSTALL_TREE names no folder with av/SUN.avi");
        p.writeFile(kVideo, killed ? treeBytes() : QByteArrayLiteral("RIFF video"));
        const PlayerProgram use(killed              ? PlayerProgram::Real
                                : program.isEmpty() ? PlayerProgram::Missing
                                                    : PlayerProgram::Script,
                                program.toUtf8());
        QWidget window;
        const auto media = makeSystemMedia();
        const auto player = media->create(&window, QRect(0, 0, 32, 24));
        player->setUrl(kVideo);
        player->play();
        VideoWatch watch(*player, p.clock);
        if (killed) {
            QTRY_VERIFY_WITH_TIMEOUT(player->position() > 0, 15000);
            QCOMPARE(watch.look(), VideoWatch::End::NotYet);
            QCOMPARE(playerProcesses().size(), 1);
            ::kill(playerProcesses().at(0), SIGKILL);
        }
        QTRY_VERIFY_WITH_TIMEOUT(player->failed(), 10000);
        QCOMPARE(watch.look(), VideoWatch::End::Failed);
        QCOMPARE(player->playState(), MediaPlayer::kStopped);
        QTRY_COMPARE_WITH_TIMEOUT(playerProcesses().size(), 0, 5000);
        // The next video is another player process's.
        player->setUrl(kVideo);
        QCOMPARE(player->failed(), program.isEmpty());
        if (killed) QCOMPARE(playToTheEnd(*player, kVideo), VideoWatch::End::Ended);
    }

    // A player process that takes commands and never answers is hung: the
    // video fails once a command has waited ten seconds.
    void hungPlayer() {
        TestPlatform p;
        const PlayerProgram use(PlayerProgram::Script, "exec cat >/dev/null");
        p.writeFile(kVideo, QByteArrayLiteral("RIFF video"));
        QWidget window;
        const auto media = makeSystemMedia();
        const auto player = media->create(&window, QRect(0, 0, 32, 24));
        player->setUrl(kVideo);
        player->play();
        QTest::qWait(200);
        p.clock.advance(9999);
        QVERIFY(!player->failed());
        QCOMPARE(player->status(), QStringLiteral("Playing"));
        p.clock.advance(1);
        QVERIFY(player->failed());
        QTRY_COMPARE_WITH_TIMEOUT(playerProcesses().size(), 0, 5000);
    }

    // A video longer than the time a command may wait for its answer, with
    // no command waiting: it plays to its end and is never taken for hung.
    void longVideoIsNotHung() {
        FakeRun r;
        r.start(kVideo, 12000);
        VideoWatch watch(*r.player, r.p.clock);
        for (qint64 at = 500; at <= 12000; at += 500) {
            r.p.clock.advance(500);
            r.fake.say("position " + QByteArray::number(at) + '\n');
            QTRY_COMPARE(r.player->position(), at);
            QCOMPARE(watch.look(), VideoWatch::End::NotYet);
        }
        r.fake.say("state stopped\nend\n");
        QTRY_COMPARE(watch.look(), VideoWatch::End::Ended);
        QVERIFY(!r.player->failed());
        QCOMPARE(r.fake.started(), 1);
    }

    // A player that answers nothing while words keep coming, a word every
    // four seconds: it is hung ten seconds after its first command went
    // unanswered, however many came after, and ended; the next word's video
    // starts a fresh player.
    void hungPlayerWhileWordsKeepComing() {
        FakeRun r;
        for (int word = 0; word < 3; ++word) {
            if (word > 0) r.p.clock.advance(4000);
            r.player->setUrl(kVideo);
            r.player->play();
            QVERIFY(r.fake.command().startsWith("open "));
            QVERIFY(r.fake.command().startsWith("play "));
            QVERIFY(!r.player->failed());
        }
        r.p.clock.advance(1999);
        QVERIFY(!r.player->failed());
        QCOMPARE(playerProcesses().size(), 1);
        r.p.clock.advance(1);
        QVERIFY(r.player->failed());
        QCOMPARE(r.player->playState(), MediaPlayer::kStopped);
        QCOMPARE(playerProcesses().size(), 0);
        QTRY_COMPARE(r.fake.started(), 1);
        r.start(kNextVideo, 3000);
        QCOMPARE(r.fake.started(), 2);
        QCOMPARE(r.player->playState(), MediaPlayer::kPlaying);
        QVERIFY(!r.player->failed());
    }

    // A player stopped at its first frame (SIGSTOP) answers nothing: once the
    // watch finds its video standing still the player is ended at once, no
    // process left behind, and the next video plays on a fresh one.
    void stuckPlayerIsReplaced() {
        FakeRun r;
        r.start(kVideo, 3000);
        r.fake.frame(FakeRun::kPlace.size(), Qt::red);
        QCOMPARE(r.fake.command(), QByteArray("ack"));
        const int stuck = r.fake.pid();
        QCOMPARE(playerProcesses(), QList<int>{stuck});
        ::kill(stuck, SIGSTOP);
        VideoWatch watch(*r.player, r.p.clock);
        r.p.clock.advance(VideoWatch::kStallMs);
        QCOMPARE(watch.look(), VideoWatch::End::Stalled);
        r.player->abandon();
        QCOMPARE(playerProcesses().size(), 0);
        QCOMPARE(r.player->playState(), MediaPlayer::kStopped);
        r.start(kNextVideo, 3000);
        QCOMPARE(r.fake.started(), 2);
        QVERIFY(r.fake.pid() != stuck);
        QCOMPARE(r.player->playState(), MediaPlayer::kPlaying);
        r.fake.frame(FakeRun::kPlace.size(), Qt::blue);
        QCOMPARE(r.fake.command(), QByteArray("ack"));
        QTRY_COMPARE(r.shown(), QColor(Qt::blue).rgb() & 0xffffff);
    }

    // What the player says of the last file once the next is opened, before
    // it has answered the open: late, and not believed. The next word's
    // video neither ends, fails nor moves on by it, and no frame of the last
    // video flashes over it.
    void lateWordsOfTheLastFile_data() {
        QTest::addColumn<QByteArray>("late");
        QTest::newRow("end") << QByteArray("state stopped\nend\n");
        QTest::newRow("error") << QByteArray("error\n");
        QTest::newRow("position") << QByteArray("position 2900\n");
        QTest::newRow("a frame") << FakePlayer::frameBytes(FakeRun::kPlace.size(), Qt::red);
    }
    void lateWordsOfTheLastFile() {
        QFETCH(QByteArray, late);
        FakeRun r;
        r.start(kVideo, 3000);
        r.fake.frame(FakeRun::kPlace.size(), Qt::red);
        QCOMPARE(r.fake.command(), QByteArray("ack"));
        QTRY_COMPARE(r.shown(), QColor(Qt::red).rgb() & 0xffffff);
        r.player->setUrl(kNextVideo);
        r.player->play();
        const QByteArray open = r.fake.command(), play = r.fake.command();
        r.fake.say(late);
        if (late.startsWith("frame")) QCOMPARE(r.fake.command(), QByteArray("ack"));
        r.fake.answer(open, 5000);
        r.fake.answer(play, 5000);
        QTRY_COMPARE(r.player->duration(), 5000);
        QCOMPARE(r.player->playState(), MediaPlayer::kPlaying);
        QVERIFY(!r.player->failed());
        QCOMPARE(r.player->position(), 0);
        QCOMPARE(r.player->picturesShown(), 0);
        QCOMPARE(r.shown(), 0u);
        r.fake.frame(FakeRun::kPlace.size(), Qt::blue);
        QCOMPARE(r.fake.command(), QByteArray("ack"));
        QTRY_COMPARE(r.shown(), QColor(Qt::blue).rgb() & 0xffffff);
        QCOMPARE(r.player->picturesShown(), 1);
    }

    // The pictures a file has shown are counted as they differ: a still
    // picture sent again is one.
    void picturesShown() {
        FakeRun r;
        r.start(kVideo, 0);
        for (const QColor colour : {Qt::red, Qt::red, Qt::blue}) {
            r.fake.frame(FakeRun::kPlace.size(), colour);
            QCOMPARE(r.fake.command(), QByteArray("ack"));
        }
        QCOMPARE(r.player->picturesShown(), 2);
    }

    // A player that takes no notice of "quit" nor of its input's end is
    // killed when the player goes (the screen is left), and no process is
    // left behind, running or dead; nothing is said of it on the error output.
    void playerIgnoringQuit() {
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        FakeRun r(true);
        r.start(kVideo, 3000);
        QCOMPARE(playerProcesses(), QList<int>{r.fake.pid()});
        r.player.reset();
        QCOMPARE(playerProcesses().size(), 0);
    }

    // The real player sends a frame only once the last was taken ("ack"):
    // a whole video played without one gives a single frame, and the ack
    // brings the newest frame that waited.
    void framesWaitForTheirAck() {
        if (!QFile::exists(treeVideo())) QSKIP("no install tree: TAMBLO_INSTALL_TREE names no folder with av/SUN.avi");
        RealServer server(QSize(32, 24));
        QVERIFY(server.process.waitForStarted());
        server.talk.send("open 1 " + QUrl::toPercentEncoding(treeVideo(), "/"));
        server.talk.send("play 2");
        int frames = 0;
        QVERIFY(server.talk.readUntil("end", &frames));
        QCOMPARE(frames, 1);
        server.talk.send("ack");
        QVERIFY(server.talk.readUntil("frame", &frames));
        QCOMPARE(frames, 2);
        server.talk.send("quit");
        QVERIFY(server.process.waitForFinished(5000));
    }

    // Word after word, one player: each open, made while the last video
    // still plays, gives frames of its own file (each clip is one colour).
    void oneVideoAfterAnother() {
        QTemporaryDir dir;
        const QString red = dir.filePath(QStringLiteral("red.avi")), blue = dir.filePath(QStringLiteral("blue.avi"));
        if (!makeClip(red, "red", QSize(64, 48), 10) || !makeClip(blue, "blue", QSize(48, 64), 10))
            QSKIP("no ffmpeg to make the clips with");
        LocalServer here;
        QVERIFY(here.server);
        PlayerTalk& talk = here.talk;
        QVERIFY(talk.readUntil("ready"));
        int id = 0;
        for (int i = 0; i < 20; ++i) {
            const bool isRed = i % 2 == 0;
            talk.send("open " + QByteArray::number(++id) + ' ' + QUrl::toPercentEncoding(isRed ? red : blue, "/"));
            talk.send("play " + QByteArray::number(++id));
            QVERIFY(talk.readUntil("done " + QByteArray::number(id)));
            PlayerTalk::Said said;
            // A frame of the last file may still be on its way; answered and passed over.
            do {
                said = talk.next();
                QVERIFY2(!said.line.isEmpty() && said.line != "error", qPrintable(QStringLiteral("open %1 gave no frame").arg(i)));
                if (!said.frame.isNull()) talk.send("ack");
            } while (said.frame.isNull() || (qRed(said.frame.pixel(16, 12)) > 160) != isRed);
        }
    }

    // A frame the decoder made of the last file just as the next one is
    // opened, handed over from its thread while the open is carried out,
    // never comes after the open's "done": the last file is red, the next
    // blue. The player runs in this process, so the frame comes on cue.
    void noFrameOfTheLastFileAfterTheOpen() {
        QTemporaryDir dir;
        const QString last = dir.filePath(QStringLiteral("red.avi")), next = dir.filePath(QStringLiteral("blue.avi"));
        if (!makeClip(last, "red", QSize(64, 48), 10) || !makeClip(next, "blue", QSize(48, 64), 3))
            QSKIP("no ffmpeg to make the clips with");
        LocalServer here;
        QVERIFY(here.server);
        PlayerTalk& talk = here.talk;
        const auto isRed = [](const QImage& frame) { return qRed(frame.pixel(16, 12)) > 160; };
        QVERIFY(talk.readUntil("ready"));
        talk.send("open 1 " + QUrl::toPercentEncoding(last, "/"));
        talk.send("play 2");
        PlayerTalk::Said said;
        while (said.frame.isNull()) QVERIFY(!(said = talk.next()).line.isEmpty());
        QVERIFY(isRed(said.frame));
        talk.send("ack");
        // The last file's frame, made as the player lets go of that file.
        QVideoFrame red(QVideoFrameFormat(QSize(32, 24), QVideoFrameFormat::Format_BGRX8888));
        red.map(QVideoFrame::WriteOnly);
        for (int i = 0; i < red.mappedBytes(0); i += 4) std::memcpy(red.bits(0) + i, "\0\0\xff\xff", 4);
        red.unmap();
        auto* const sink = here.server->findChild<QVideoSink*>();
        QVERIFY(sink);
        bool made = false;
        QObject::connect(here.server->findChild<QMediaPlayer*>(), &QMediaPlayer::sourceChanged, [&] {
            if (!std::exchange(made, true)) std::thread([&] { emit sink->videoFrameChanged(red); }).join();
        });
        talk.send("open 3 " + QUrl::toPercentEncoding(next, "/"));
        talk.send("play 4");
        // A frame of the last file sent before the open's "done" is the
        // program's to take, as every frame: it answers it, as the program does.
        int before = 0;
        QVERIFY(talk.readUntil("done 3", &before));
        if (before > 0) talk.send("ack");
        QVERIFY(made);
        for (said = {}; said.frame.isNull();) QVERIFY(!(said = talk.next()).line.isEmpty());
        QVERIFY2(!isRed(said.frame), "a frame of the last file came after the open");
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
