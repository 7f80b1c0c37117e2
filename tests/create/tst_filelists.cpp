// The creation screen's drive, folder and file lists as a parent meets them:
// what each list offers of a folder's entries once links are followed, a click
// that never holds the window, a medium pulled out or put in while the screen
// is open, and the highlight that stays on the file in force.

#include "CreateFixture.h"
#include "platform/Drives.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <array>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tamblo;
using namespace tamblo::test::create;

namespace {

// Frees a reader held in open() of a FIFO that a click should never have
// opened: once the click has had far longer than it needs, the FIFOs are
// opened for writing, so a hang ends and shows as a failure, not a stuck run.
class FifoWatchdog {
public:
    explicit FifoWatchdog(QStringList fifos) : thread_([this, fifos] { watch(fifos); }) {}
    ~FifoWatchdog() { stop(); }
    // True when the watchdog had to free a reader.
    bool stop() {
        {
            const std::lock_guard lock(m_);
            done_ = true;
        }
        cv_.notify_all();
        if (thread_.joinable()) thread_.join();
        return fired_;
    }

private:
    void watch(const QStringList& fifos) {
        std::unique_lock lock(m_);
        if (cv_.wait_for(lock, std::chrono::seconds(30), [this] { return done_; })) return;
        fired_ = true;
        for (const QString& f : fifos) {
            const int fd = ::open(QFile::encodeName(f).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
        }
    }
    std::mutex m_;
    std::condition_variable cv_;
    bool done_ = false;
    bool fired_ = false;
    std::thread thread_;
};

// The drives of the computer read from a mounts table the test writes, with
// the media as folders of its own; the test's fake drives are back afterwards.
struct MountedMedia {
    explicit MountedMedia(CreateDriver& d) : d_(d), drives(d.p.drive, dir.path() + "/mounts", {dir.path() + "/media"}) {
        sys().drives = &drives;
        d.p.drive.setOtherDrives([this](QChar letter) { return drives.rootOf(letter); });
        mount({});
    }
    ~MountedMedia() {
        sys().drives = &d_.p.drives;
        d_.p.drive.setOtherDrives([this](QChar letter) { return d_.p.drives.rootOf(letter); });
    }
    QString medium(const QString& name) const { return dir.path() + "/media/" + name; }
    void mount(const QStringList& names) {
        QFile f(dir.path() + "/mounts");
        QVERIFY(f.open(QIODevice::WriteOnly));
        for (const QString& n : names) {
            QVERIFY(QDir().mkpath(medium(n)));
            f.write(("/dev/sdx " + medium(n) + " vfat rw 0 0\n").toUtf8());
        }
    }

    CreateDriver& d_;
    QTemporaryDir dir;
    SystemDrives drives;
};

// The files a stage's file list offers and its folder list, as the parent
// reaches them: 0 Image, 1 Sound (through the picture templates), 2 Video.
struct StageNames {
    const char* dir;
    const char* file;
    const char* section;
};
const StageNames kStage[] = {{"Dir1", "File1", "Startup"}, {"Dir2", "File2", "dir2"}, {"Dir3", "File3", "dir3"}};

void toStage(CreateDriver& d, int stage) {
    if (stage >= 1) {
        d.click("samplepicture");
        d.click("Continue");
    }
    if (stage >= 2) {
        d.click("SampleWordSound");
        d.click("Continue2");
    }
}

// Lists the folder afresh, as a parent does by going up and back in.
void relist(CreateDriver& d, int stage, const QString& folder) {
    d.doubleClick(kStage[stage].dir, "h:\\");
    d.doubleClick(kStage[stage].dir, "  " + folder);
}

QString highlightedIn(CreateDriver& d, const char* list) {
    const int row = d.s->list(QLatin1String(list)).highlighted();
    return row < 0 ? QString() : d.items(list).at(row);
}

}  // namespace

class TestFileLists : public QObject {
    Q_OBJECT
private slots:
    // Each kind of entry, under a picture's or a sound's name: what the folder
    // and file lists offer, and what a click on it does when it stands in a
    // listed file's place (put there after the list was filled). A click takes
    // a regular file, links followed, and refuses anything else at once.
    void entries_data() {
        QTest::addColumn<int>("stage");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("isFile");    // offered by the file list, and taken by a click
        QTest::addColumn<bool>("isFolder");  // offered by the folder list
        struct Row {
            const char* kind;
            bool file, folder;
        };
        const Row rows[] = {
            {"regular file", true, false},       {"link to file", true, false},   {"folder", false, true},
            {"link to folder", false, true},     {"FIFO", false, false},          {"link to FIFO", false, false},
            {"link to /dev/zero", false, false}, {"dangling link", false, false},
        };
        for (const int stage : {0, 1})
            for (const Row& r : rows)
                QTest::addRow("%s, %s", stage == 0 ? "picture" : "sound", r.kind)
                    << stage << QString(r.kind) << r.file << r.folder;
    }
    void entries() {
        QFETCH(int, stage);
        QFETCH(QString, kind);
        QFETCH(bool, isFile);
        QFETCH(bool, isFolder);
        CreateDriver d;
        const QString name = stage == 0 ? "pet.jpg" : "pet.wav";
        const QString entry = d.home("Own/" + name), target = d.home("Targets/" + name);
        const QString fifo = d.home("Targets/fifo");
        QVERIFY(QDir().mkpath(d.home("Own")));
        QVERIFY(QDir().mkpath(d.home("Targets/folder")));
        QCOMPARE(::mkfifo(qPrintable(fifo), 0600), 0);
        auto writeRegular = [&](const QString& at) {
            if (stage == 0) {
                QImage img(32, 24, QImage::Format_RGB32);
                img.fill(Qt::blue);
                QVERIFY(img.save(at, "JPG"));
            } else {
                QFile f(at);
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write(tamblo::test::makeWav(200));
            }
        };
        writeRegular(target);
        auto make = [&] {
            QFile::remove(entry);
            QDir(entry).removeRecursively();
            if (kind == "regular file") writeRegular(entry);
            if (kind == "link to file") QVERIFY(QFile::link(target, entry));
            if (kind == "folder") QVERIFY(QDir().mkpath(entry));
            if (kind == "link to folder") QVERIFY(QFile::link(d.home("Targets/folder"), entry));
            if (kind == "FIFO") QCOMPARE(::mkfifo(qPrintable(entry), 0600), 0);
            if (kind == "link to FIFO") QVERIFY(QFile::link(fifo, entry));
            if (kind == "link to /dev/zero") QVERIFY(QFile::link("/dev/zero", entry));
            if (kind == "dangling link") QVERIFY(QFile::link(d.home("Targets/nowhere"), entry));
        };
        make();
        d.remember(kStage[stage].section, "h:\\Own");
        d.open();
        toStage(d, stage);
        if (stage == 0) d.doubleClick("Dir1", "  Own");
        const char* dir = kStage[stage].dir;
        const char* file = kStage[stage].file;
        QCOMPARE(d.screen().folderShown(stage), QString("h:\\Own"));
        QCOMPARE(d.items(file), isFile ? QStringList{name} : QStringList{});
        QCOMPARE(d.items(dir),
                 (QStringList{"h:\\", "  Own"} + (isFolder ? QStringList{"    " + name} : QStringList{})));

        // A regular file is listed, then the entry takes its place.
        QFile::remove(entry);
        QDir(entry).removeRecursively();
        writeRegular(entry);
        relist(d, stage, "Own");
        QCOMPARE(d.items(file), QStringList{name});
        make();
        d.heard();
        FifoWatchdog watchdog({fifo, entry});
        d.pick(file, name);
        QVERIFY2(!watchdog.stop(), "the click waited on a FIFO");

        frmnamespell& f = d.screen();
        const QString path = "h:\\Own\\" + name;
        const qint16 choice = stage == 0 ? f.pictureChoice() : f.soundChoice();
        const QString chosen = stage == 0 ? f.pictureFile() : f.soundFile();
        if (isFile) {
            QCOMPARE(choice, qint16(11));
            QCOMPARE(chosen, path);
            QCOMPARE(d.p.desktop.warnings, QStringList{});
            QCOMPARE(d.heard(), QStringList{stage == 0 ? "c:\\qarvix\\wd\\name.wav" : path});
        } else {
            QCOMPARE(choice, qint16(0));
            QCOMPARE(d.p.desktop.warnings,
                     QStringList{(stage == 0 ? "This picture cannot be shown: " : "This sound cannot be played: ") +
                                 path + "\nNothing has changed: please choose another file or a template."});
            QCOMPARE(d.heard(), QStringList{});
            QCOMPARE(highlightedIn(d, file), QString());
        }
    }

    // The picture chosen from a stick, the stick pulled out, the picture
    // clicked again: the box says nothing has changed, and the preview still
    // shows the picture chosen, not the design picture.
    void pulledStickKeepsThePreview() {
        CreateDriver d;
        QTemporaryDir stick;
        QImage img(32, 24, QImage::Format_RGB32);
        img.fill(Qt::blue);
        QVERIFY(img.save(stick.path() + "/pet.jpg", "JPG"));
        d.p.drives.put(QLatin1Char('d'), stick.path(), "STICK");
        d.open();
        d.pick("Drive1", "d: [STICK]");
        d.pick("File1", "pet.jpg");
        Picture& image = d.s->picture("Image1");
        QCOMPARE(image.source(), QString("d:\\pet.jpg"));
        const QColor seen = image.grab().toImage().pixelColor(image.rect().center());

        d.p.drives.remove(QLatin1Char('d'));
        QVERIFY(QDir(stick.path()).removeRecursively());
        d.pick("File1", "pet.jpg");
        QCOMPARE(d.p.desktop.warnings, QStringList{"This picture cannot be shown: d:\\pet.jpg\nNothing has changed: "
                                                   "please choose another file or a template."});
        frmnamespell& f = d.screen();
        QCOMPARE(f.pictureChoice(), qint16(11));
        QCOMPARE(f.pictureFile(), QString("d:\\pet.jpg"));
        QCOMPARE(image.source(), QString("d:\\pet.jpg"));
        QVERIFY(image.isVisible());
        QCOMPARE(image.grab().toImage().pixelColor(image.rect().center()), seen);
        QCOMPARE(highlightedIn(d, "File1"), QString("pet.jpg"));
    }

    // A medium put in while the screen is open joins the three drive lists in
    // its letter's place within a second, the drive shown staying highlighted;
    // pulled out, its line stays and says it is unavailable; a second medium
    // takes the next letter, and the first keeps its own when put back.
    void mediumPutInWhileOpen() {
        CreateDriver d;
        MountedMedia media(d);
        d.open();
        const QStringList fixed{"c: [drive C]", "h: [home]", "z: [computer]"};
        for (const char* list : {"Drive1", "Drive2", "Drive3"}) QCOMPARE(d.items(list), fixed);
        d.pick("Drive1", "h: [home]");

        media.mount({"STICK1"});
        d.p.clock.advance(1000);
        const QStringList withStick{"c: [drive C]", "d: [STICK1]", "h: [home]", "z: [computer]"};
        for (const char* list : {"Drive1", "Drive2", "Drive3"}) QCOMPARE(d.items(list), withStick);
        QCOMPARE(highlightedIn(d, "Drive1"), QString("h: [home]"));
        QCOMPARE(d.screen().folderShown(0), QString("h:\\"));
        QImage img(32, 24, QImage::Format_RGB32);
        img.fill(Qt::blue);
        QVERIFY(img.save(media.medium("STICK1") + "/pet.jpg", "JPG"));
        d.pick("Drive1", "d: [STICK1]");
        QCOMPARE(d.screen().folderShown(0), QString("d:\\"));
        QCOMPARE(d.items("File1"), QStringList{"pet.jpg"});

        media.mount({});
        d.p.clock.advance(1000);
        QCOMPARE(d.items("Drive1"), withStick);
        d.pick("Drive1", "c: [drive C]");
        d.pick("Drive1", "d: [STICK1]");
        QCOMPARE(d.p.desktop.warnings,
                 QStringList{"Device d: [STICK1] unavailable!\nPlease check is there disk in this drive?"});

        media.mount({"STICK2", "STICK1"});
        d.p.clock.advance(1000);
        QCOMPARE(d.items("Drive2"),
                 (QStringList{"c: [drive C]", "d: [STICK1]", "e: [STICK2]", "h: [home]", "z: [computer]"}));
        // Back in, the drive still highlighted is listed at its first click.
        QVERIFY(!d.listShown("Dir1"));
        d.pick("Drive1", "d: [STICK1]");
        QVERIFY(d.listShown("Dir1"));
        QCOMPARE(d.screen().folderShown(0), QString("d:\\"));
        d.pick("Drive1", "c: [drive C]");
        d.pick("Drive1", "d: [STICK1]");
        QCOMPARE(d.items("File1"), QStringList{"pet.jpg"});
        QCOMPARE(d.p.desktop.warnings.size(), 1);
    }

    // Each stage's drive list highlights the drive whose folder its folder list
    // shows, and its file list lists that folder, whatever folder the stage
    // remembers and wherever the last visit left the program's current folder;
    // a medium put in meanwhile changes none of it. A click on the highlighted
    // drive then lists that drive.
    void listsAgree_data() {
        QTest::addColumn<int>("stage");
        QTest::addColumn<QString>("remembered");  // the stage's remembered folder; "pulled" on a medium since pulled
        QTest::addColumn<QString>("start");       // where the last visit left the current folder
        QTest::addColumn<QString>("folder");      // the folder then listed
        for (const int stage : {0, 1, 2}) {
            const char* medium = std::array{"picture", "sound", "video"}.at(size_t(stage));
            // The picture stage's drive list goes to the remembered folder's
            // drive, whose root it lists; the later stages list the folder itself.
            QTest::addRow("%s, remembered on c:", medium) << stage << "c:\\Own"
                                                          << "h" << (stage == 0 ? "c:\\" : "c:\\Own");
            QTest::addRow("%s, remembered on h:", medium) << stage << "h:\\Own"
                                                          << "c" << (stage == 0 ? "h:\\" : "h:\\Own");
            QTest::addRow("%s, remembered on a medium since pulled", medium) << stage << "pulled"
                                                                             << "h"
                                                                             << "h:\\";
            QTest::addRow("%s, none remembered", medium) << stage << QString() << "h"
                                                         << "h:\\";
        }
    }
    void listsAgree() {
        QFETCH(int, stage);
        QFETCH(QString, remembered);
        QFETCH(QString, start);
        QFETCH(QString, folder);
        CreateDriver d;
        const char* exts[] = {"jpg", "wav", "avi"};
        // One file of the stage's kind in each folder, named after it.
        const QHash<QString, QString> fileIn{
            {"c:\\", "croot"}, {"c:\\Own", "cown"}, {"h:\\", "hroot"}, {"h:\\Own", "hown"}};
        for (auto it = fileIn.cbegin(); it != fileIn.cend(); ++it) {
            const QString name = it.value() + "." + exts[stage];
            const QString path = it.key().mid(3).replace('\\', '/');
            if (it.key().startsWith('c'))
                d.p.writeFile("c:/" + (path.isEmpty() ? "" : path + "/") + name, "RIFF");
            else
                d.writeHome((path.isEmpty() ? "" : path + "/") + name, "RIFF");
        }
        QTemporaryDir stick;
        if (remembered == "pulled") {
            QVERIFY(QDir().mkpath(stick.path() + "/Own"));
            d.p.drives.put('d', stick.path(), "STICK");
            d.remember(kStage[stage].section, "d:\\Own");
            d.p.settings.write(kApp, kStage[stage].section, "Medium", stick.path());
            d.p.drives.remove('d');
        } else if (!remembered.isEmpty()) {
            d.remember(kStage[stage].section, remembered);
        }
        // A visit before, left from the start drive.
        d.open();
        d.pick("Drive1", start == "c" ? "c: [drive C]" : "h: [home]");
        d.click("Label1");

        d.open();
        toStage(d, stage);
        const char* drive = std::array{"Drive1", "Drive2", "Drive3"}.at(size_t(stage));
        const char* dir = kStage[stage].dir;
        const char* file = kStage[stage].file;
        auto agree = [&](const QString& shown) {
            QCOMPARE(d.screen().folderShown(stage), shown);
            QCOMPARE(highlightedIn(d, drive).left(2), shown.left(2));
            QCOMPARE(d.items(dir).value(0), shown.left(3));
            QCOMPARE(d.items(dir).value(d.listBox(dir).currentRow()).trimmed(),
                     shown.size() == 3 ? shown : shown.mid(shown.lastIndexOf('\\') + 1));
            QCOMPARE(d.items(file), QStringList{fileIn.value(shown) + "." + exts[stage]});
            QVERIFY(d.listShown(drive) && d.listShown(dir) && d.listShown(file));
        };
        agree(folder);
        if (QTest::currentTestFailed()) return;
        // A medium put in meanwhile joins the list; the highlight stays.
        QTemporaryDir other;
        d.p.drives.put('e', other.path(), "PHONE");
        d.p.clock.advance(1000);
        QVERIFY(d.items(drive).contains("e: [PHONE]"));
        agree(folder);
        if (QTest::currentTestFailed()) return;
        // The highlighted drive clicked: that drive is listed.
        d.pick(drive, highlightedIn(d, drive));
        agree(folder);
        if (QTest::currentTestFailed()) return;
        QCOMPARE(d.p.desktop.warnings, QStringList{});
    }

    // A refused file leaves the highlight on the file in force: the parent's
    // own file chosen before, or none when a template or nothing is chosen;
    // the folder listed again highlights it too.
    void refusedFileLeavesTheHighlightOnTheChoice_data() {
        QTest::addColumn<int>("stage");
        QTest::addColumn<QString>("before");  // a template clicked, or a file picked, first
        QTest::addColumn<QString>("highlighted");
        const char* files[] = {"good.jpg", "good.wav", "good.avi"};
        const char* templates[] = {"SampleNamePic", "SampleNameSound", "SampleVeryGoodVideo"};
        for (const int stage : {0, 1, 2}) {
            const char* medium = std::array{"picture", "sound", "video"}.at(size_t(stage));
            QTest::addRow("%s, own file before", medium)
                << stage << QString("File=") + files[stage] << QString(files[stage]);
            QTest::addRow("%s, template before", medium) << stage << QString(templates[stage]) << QString();
            QTest::addRow("%s, nothing before", medium) << stage << QString() << QString();
        }
    }
    void refusedFileLeavesTheHighlightOnTheChoice() {
        QFETCH(int, stage);
        QFETCH(QString, before);
        QFETCH(QString, highlighted);
        CreateDriver d;
        d.writeHomePicture("Own/good.jpg");
        d.writeHome("Own/good.wav", tamblo::test::makeWav(200));
        d.writeHome("Own/good.avi", "RIFF video");
        for (const char* bad : {"bad.jpg", "bad.wav", "bad.avi"}) d.writeHome(QStringLiteral("Own/") + bad, "a note\n");
        for (const StageNames& s : kStage) d.remember(s.section, "h:\\Own");
        d.open();
        toStage(d, stage);
        if (stage == 0) d.doubleClick("Dir1", "  Own");
        const char* file = kStage[stage].file;
        auto settle = [&] {
            // A video's preview ends before the next click.
            if (stage != 2) return;
            d.p.media.end();
            d.p.clock.advance(100);
        };
        if (before.startsWith("File="))
            d.pick(file, before.mid(5));
        else if (!before.isEmpty())
            d.click(qPrintable(before));
        settle();
        d.pick(file, std::array{"bad.jpg", "bad.wav", "bad.avi"}.at(size_t(stage)));
        settle();
        QCOMPARE(d.p.desktop.warnings.size(), 1);
        QCOMPARE(highlightedIn(d, file), highlighted);
        // So it is when the parent comes back to the folder.
        relist(d, stage, "Own");
        QCOMPARE(highlightedIn(d, file), highlighted);
    }
};

QTEST_MAIN(TestFileLists)
#include "tst_filelists.moc"
