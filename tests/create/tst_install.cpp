// Naming and installing a new word on the word-creation screen, driven as a
// parent drives it: the word typed into Text1, Create, YES or NO, and the
// notices; what reaches the databases and the av folder, and what is seen.

#include "CreateFixture.h"
#include "common/SoundNames.h"
#include "words/create/WordInstall.h"
#include "words/create/WordMedia.h"

#include <QApplication>
#include <QClipboard>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>

using namespace tamblo;
using namespace tamblo::test::create;

namespace {

const QString kNamePrompt = QStringLiteral("c:\\qarvix\\wd\\name.wav");
const QString kOno = QStringLiteral("c:\\qarvix\\wv\\Ono.wav");
const QString kAv = QStringLiteral("c:\\qarvix\\av\\");
const QStringList kQuestion{"Wordel", "Wordelno", "Wordelyes"};
const QStringList kSpellAndCreate{"stagespell", "stagecreate", "entername",  "Text1",    "Command1",
                                  "Reset",      "Wordel",      "Wordelyes",  "Wordelno", "badname",
                                  "wordexists", "wordinstall", "Wordretype", "wordexit", "Noroom"};

// A whole database: `words` from record 1 with their own spare bytes, free records after them.
QByteArray databaseOf(const QStringList& words) {
    QByteArray out;
    for (int n = 0; n < 999; ++n)
        out += n < words.size() ? rec(words[n].toLatin1(), "A" + QByteArray(8, 's')) : freeRec();
    return out;
}
// What happens to a chosen file between its preview and YES.
enum Change { Overwritten, RewrittenInPlace, Removed, SameSizeOther, Unreadable };

QStringList someWords(int n) {
    QStringList w;
    for (int i = 1; i <= n; ++i) w << QStringLiteral("WORD%1").arg(i);
    return w;
}

struct Installer : CreateDriver {
    explicit Installer(Build b = Build::Large) : CreateDriver(b) {
        QDir().mkpath(p.dir.path() + QStringLiteral("/qarvix/av"));
        p.writeWav(QStringLiteral("c:/qarvix/wv/Ono.wav"), 40);
    }

    // Through the three stages with the templates of these labels, into the Spell stage.
    void toSpellStage(const char* picture = "SampleWordPic", const char* sound = "SampleNameSound",
                      const char* video = "SampleVeryGoodVideo") {
        click(picture);
        click("Continue");
        click(sound);
        click("Continue2");
        click(video);
        p.media.end();
        p.clock.advance(100);
        click("Continue3");
        heard();
    }
    TextBox& text1() { return s->textBox(QStringLiteral("Text1")); }
    // Keys typed where the focus is, as the parent types them.
    void type(const QString& keys) {
        QWidget* focus = s->window()->focusWidget();
        QVERIFY2(focus == &text1(), "Text1 has not the focus");
        for (const QChar c : keys) {
            std::unique_ptr<QKeyEvent> e(tamblo::test::newKeyEvent(QEvent::KeyPress, c.toLatin1(), 0));
            if (c == QLatin1Char('\b')) e.reset(new QKeyEvent(QEvent::KeyPress, Qt::Key_Backspace, {}, "\b"));
            // Another keyboard's letter: its key and text are the character itself.
            if (c.unicode() > 0xFF) e.reset(new QKeyEvent(QEvent::KeyPress, c.toUpper().unicode(), {}, QString(c)));
            QCoreApplication::sendEvent(focus, e.get());
            if (!s->isLoaded()) return;
        }
    }
    // Text put into the box by the clipboard, as the box's Paste gives it.
    void paste(const QString& text) {
        QApplication::clipboard()->setText(text);
        text1().paste();
    }
    void createWord(const QString& word) {
        type(word);
        click("Command1");
    }
    QStringList shownOfSpellAndCreate() { return shownOf(kSpellAndCreate); }
    // Opens on database 1 with the parent's folders h:\pics, h:\snd and h:\vid
    // remembered. The picture folder is on another drive, so the screen opens
    // at that drive's root; the parent goes into it.
    void openInOwnFolders() {
        remember("Startup", "h:\\pics");
        remember("dir2", "h:\\snd");
        remember("dir3", "h:\\vid");
        open("1");
        doubleClick("Dir1", "  pics");
    }
    QStringList avFiles() {
        return QDir(p.dir.path() + QStringLiteral("/qarvix/av")).entryList(QDir::Files, QDir::Name);
    }
    // Files left under a temporary name anywhere in the install folder.
    QStringList leftovers() { return p.leftovers(); }
    QByteArray av(const QString& name) { return p.readFile(kAv + name); }
};

}  // namespace

class TestInstall : public QObject {
    Q_OBJECT
private slots:
    // The check for a word already there reads records 1 to 998 of both
    // databases, so a full database never takes the same word twice.
    void theWordExistsCheckReaches998_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("record");
        QTest::addColumn<int>("holding");
        QTest::newRow("database 1, record 998") << "wd.ddt" << 998 << 1;
        QTest::newRow("database 2, record 998") << "wd2.ddt" << 998 << 2;
        QTest::newRow("database 2, record 1") << "wd2.ddt" << 1 << 2;
    }
    void theWordExistsCheckReaches998() {
        QFETCH(QString, file);
        QFETCH(int, record);
        QFETCH(int, holding);
        test::TestPlatform p;
        QStringList full = someWords(998);
        full[record - 1] = "OWL";
        p.writeFile(WordFilePath("wd.ddt"), databaseOf(someWords(3)));
        p.writeFile(WordFilePath("wd2.ddt"), databaseOf({"CLOCK"}));
        p.writeFile(WordFilePath(qPrintable(file)), databaseOf(full));
        QCOMPARE(DatabaseHolding("OWL"), holding);
    }

    // Only letters reach the box; Backspace, digits, blanks and Enter are swallowed.
    void theKeyFilter_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::newRow("letters in the case typed") << "CaT"
                                                   << "CaT";
        QTest::newRow("digits and blanks") << "c4a t9"
                                           << "cat";
        QTest::newRow("punctuation") << "d.o/g-_'\"\\"
                                     << "dog";
        QTest::newRow("backspace and enter") << "ox\b\r"
                                             << "ox";
        QTest::newRow("letters of other alphabets") << QString::fromUtf8("c\u00e9\u0436a\u03a9t\u00df") << "cat";
    }
    void theKeyFilter() {
        QFETCH(QString, keys);
        QFETCH(QString, text);
        Installer d;
        d.open();
        d.toSpellStage();
        d.type(keys);
        QCOMPARE(d.text1().text(), text);
        QCOMPARE(d.shown(), QString("frmnamespell"));
        QCOMPARE(d.heard(), QStringList{});
    }

    // Esc in the box leaves for the main menu with the picture choice undone.
    void escLeaves() {
        Installer d;
        d.open();
        d.toSpellStage();
        d.type("ca\x1b");
        QCOMPARE(d.shown(), QString("frmMain"));
        QCOMPARE(d.screen().pictureChoice(), qint16(0));
        QCOMPARE(d.screen().soundChoice(), qint16(2));
        QVERIFY(d.heard().contains(BlankSound()));
    }

    // Create takes 2 to 12 letters and refuses the words of its list exactly as
    // spelled there; whatever was pasted is checked the same.
    void theWordTable_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("one letter") << "a"
                                    << "" << false;
        QTest::newRow("two letters") << "ox"
                                     << "" << true;
        QTest::newRow("12 letters") << "abcdefghijkl"
                                    << "" << true;
        QTest::newRow("13 letters") << "abcdefghijklm"
                                    << "" << false;
        QTest::newRow("7 letters beginning SHIT") << "SHITAKE"
                                                  << "" << false;
        QTest::newRow("the same in mixed case") << "ShitAke"
                                                << "" << true;
        QTest::newRow("fuck and more") << "fucks"
                                       << "" << false;
        QTest::newRow("CUNT") << "CUNT"
                              << "" << false;
        QTest::newRow("bastard and more") << "bastards"
                                          << "" << false;
        QTest::newRow("Bastard") << "Bastard"
                                 << "" << true;
        QTest::newRow("piss") << "piss"
                              << "" << false;
        QTest::newRow("Piss") << "Piss"
                              << "" << true;
        QTest::newRow("BITCH") << "BITCH"
                               << "" << false;
        QTest::newRow("bItch") << "bItch"
                               << "" << true;
        QTest::newRow("ars") << "ars"
                             << "" << false;
        QTest::newRow("arse: only the whole word") << "arse"
                                                   << "" << true;
        QTest::newRow("farts: only the whole word") << "farts"
                                                    << "" << true;
        QTest::newRow("pasted ../x") << ""
                                     << "../x" << false;
        QTest::newRow("pasted with a blank") << ""
                                             << "my cat" << false;
        QTest::newRow("pasted with a digit") << ""
                                             << "cat2" << false;
        QTest::newRow("pasted accented") << "" << QString::fromUtf8("café") << false;
        QTest::newRow("typed and pasted letters") << "c"
                                                  << "ats" << true;
        QTest::newRow("nothing") << ""
                                 << "" << false;
    }
    void theWordTable() {
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        QFETCH(bool, accepted);
        Installer d;
        const QByteArray wd = d.words("wd.ddt");
        d.open();
        d.toSpellStage();
        d.type(typed);
        if (!pasted.isEmpty()) d.paste(pasted);
        QCOMPARE(d.text1().text(), typed + pasted);
        d.click("Command1");
        if (accepted) {
            QCOMPARE(d.shownOfSpellAndCreate(), sorted(QStringList{"stagecreate", "entername", "Text1"} + kQuestion));
            QCOMPARE(d.heard(), QStringList{kNamePrompt});
            d.click("Wordelno");
        } else {
            QCOMPARE(d.shownOfSpellAndCreate(), sorted({"stagecreate", "entername", "badname"}));
            QCOMPARE(d.heard(), QStringList{kOno});
            d.click("badname");
        }
        // Either way the box is empty again, with Create and Retype.
        QCOMPARE(d.shownOfSpellAndCreate(), sorted({"stagecreate", "entername", "Text1", "Command1", "Reset"}));
        QCOMPARE(d.text1().text(), QString());
        d.type("ok");
        QCOMPARE(d.text1().text(), QString("ok"));
        d.click("Reset");
        QCOMPARE(d.text1().text(), QString());
        QCOMPARE(d.words("wd.ddt"), wd);
    }

    // During the naming stage a click on no control of its own (the screen's
    // picture, the painted panel, a label) leaves the focus in Text1.
    void text1KeepsTheFocus_data() {
        QTest::addColumn<Build>("build");
        QTest::addColumn<QString>("where");  // a control, or a bare point "x,y"
        for (const auto& [build, name, panel] :
             {std::tuple{Build::Large, "1280x1024", "828,866"}, {Build::Small, "1024x768", "612,640"}}) {
            QTest::addRow("%s, the background", name) << build << "5,5";
            QTest::addRow("%s, the panel \"Your own word\"", name) << build << panel;
            QTest::addRow("%s, the prompt", name) << build << "entername";
            QTest::addRow("%s, the stage label", name) << build << "stagespell";
        }
    }
    void text1KeepsTheFocus() {
        QFETCH(Build, build);
        QFETCH(QString, where);
        Installer d(build);
        d.open();
        d.toSpellStage();
        d.type("ab");
        if (where.contains(',')) {
            const QPoint at(where.section(',', 0, 0).toInt(), where.section(',', 1, 1).toInt());
            QCOMPARE(d.s->window()->childAt(at), nullptr);
            QTest::mouseClick(d.s->window(), Qt::LeftButton, {}, at);
        } else {
            d.click(qPrintable(where));
        }
        d.type("cd");
        QCOMPARE(d.text1().text(), QString("abcd"));
    }

    // A pick that cannot be previewed, after one that could: the word is
    // installed with what was previewed, and the parent was told.
    void installsWhatWasPreviewed_data() {
        QTest::addColumn<char>("medium");
        QTest::addColumn<QByteArray>("bad");
        for (const char medium : {'p', 's', 'v'}) {
            QTest::addRow("%c, 0 bytes", medium) << medium << QByteArray();
            QTest::addRow("%c, text", medium) << medium << QByteArray("not what it says\n");
        }
    }
    void installsWhatWasPreviewed() {
        QFETCH(char, medium);
        QFETCH(QByteArray, bad);
        Installer d;
        d.writeHomePicture("pics/sun.jpg");
        const QByteArray wav = tamblo::test::makeWav(120), avi("RIFF a video");
        d.writeHome("snd/sun.wav", wav);
        d.writeHome("vid/sun.avi", avi);
        const QString badFile = medium == 'p' ? "bad.jpg" : medium == 's' ? "bad.wav" : "bad.avi";
        d.writeHome((medium == 'p' ? "pics/" : medium == 's' ? "snd/" : "vid/") + badFile, bad);
        d.openInOwnFolders();
        d.pick("File1", "sun.jpg");
        if (medium == 'p') d.pick("File1", badFile);
        d.click("Continue");
        d.pick("File2", "sun.wav");
        if (medium == 's') d.pick("File2", badFile);
        d.click("Continue2");
        d.pick("File3", "sun.avi");
        d.p.media.end();
        d.p.clock.advance(100);
        if (medium == 'v') d.pick("File3", badFile);
        d.p.clock.advance(100);
        d.click("Continue3");
        d.createWord("sun");
        d.click("Wordelyes");
        QCOMPARE(d.shown(), QString("frmMain"));
        QCOMPARE(d.avFiles(), (QStringList{"SUN.avi", "SUN.jpg", "SUN.wav", "SUN1.wav"}));
        QFile jpg(d.home("pics/sun.jpg"));
        QVERIFY(jpg.open(QIODevice::ReadOnly));
        QCOMPARE(d.av("SUN.jpg"), jpg.readAll());
        QCOMPARE(d.av("SUN.wav"), wav);
        QCOMPARE(d.av("SUN.avi"), avi);
        const QString what = medium == 'p'   ? "This picture cannot be shown: "
                             : medium == 's' ? "This sound cannot be played: "
                                             : "This video cannot be played: ";
        const QString folder = medium == 'p' ? "h:\\pics\\" : medium == 's' ? "h:\\snd\\" : "h:\\vid\\";
        QCOMPARE(d.p.desktop.warnings, QStringList{what + folder + badFile +
                                                   "\nNothing has changed: please choose another file or a template."});
    }

    // A chosen file that is not the one previewed by the time of YES (or
    // Replace), or cannot be read then: the box names it as the parent chose
    // it, nothing is written, and the parent is back at its stage; chosen
    // again, it is installed as it now is.
    void aChangedFileInstallsNothing_data() {
        QTest::addColumn<int>("change");
        QTest::addColumn<QString>("file");  // h:\..., or a template
        QTest::addColumn<bool>("replace");  // the word is there already: Replace
        QTest::addColumn<QString>("stage");
        QTest::newRow("picture overwritten by a text")
            << int(Overwritten) << "h:\\pics\\sun.jpg" << false << "stagepicture";
        QTest::newRow("picture rewritten, its size and time kept")
            << int(RewrittenInPlace) << "h:\\pics\\sun.jpg" << false << "stagepicture";
        QTest::newRow("sound removed") << int(Removed) << "h:\\snd\\sun.wav" << false << "stagesound";
        QTest::newRow("video replaced by another of its size and time")
            << int(SameSizeOther) << "h:\\vid\\sun.avi" << false << "stagevideo";
        QTest::newRow("sound made unreadable") << int(Unreadable) << "h:\\snd\\sun.wav" << false << "stagesound";
        QTest::newRow("Replace: video removed") << int(Removed) << "h:\\vid\\sun.avi" << true << "stagevideo";
        QTest::newRow("template sound removed") << int(Removed) << "c:\\qarvix\\wd\\harp.wav" << false << "stagesound";
    }
    void aChangedFileInstallsNothing() {
        QFETCH(int, change);
        QFETCH(QString, file);
        QFETCH(bool, replace);
        QFETCH(QString, stage);
        Installer d;
        d.writeWords("wd.ddt", databaseOf(someWords(3)));
        d.writeWords("wd2.ddt", databaseOf({"CLOCK", "SUN"}));
        d.writeHomePicture("pics/sun.jpg");
        d.writeHome("snd/sun.wav", tamblo::test::makeWav(120));
        d.writeHome("vid/sun.avi", "RIFF a video of the sun");
        if (replace) d.p.writeFile(kAv + "SUN.avi", "the old video");
        const QByteArray wd = d.words("wd.ddt"), wd2 = d.words("wd2.ddt");
        const QString word = replace ? "sun" : "van";
        const bool templateSound = file.startsWith("c:");
        const QString host = templateSound ? d.p.host(file) : d.home(file.mid(3).replace('\\', '/'));
        bool relist = false;  // the folder of a file put back is opened afresh, to list it
        auto reopen = [&](const char* dir, const char* folder) {
            if (!relist) return;
            d.doubleClick(dir, "h:\\");
            d.doubleClick(dir, folder);
            relist = false;
        };
        // The stages from `from` on (0 Image, 1 Sound, 2 Video), then the word typed and Create.
        auto chooseFrom = [&](int from) {
            if (from <= 0) {
                d.pick("File1", "sun.jpg");
                d.click("Continue");
            }
            if (from <= 1) {
                reopen("Dir2", "  snd");
                templateSound ? d.click("SampleNameSound") : d.pick("File2", "sun.wav");
                d.click("Continue2");
            }
            reopen("Dir3", "  vid");
            d.pick("File3", "sun.avi");
            d.p.media.end();
            d.p.clock.advance(100);
            d.click("Continue3");
            d.createWord(word);
        };
        auto yes = [&] {
            d.click("Wordelyes");
            if (replace) d.click("wordinstall");
        };
        auto bytesNow = [&] {
            QFile now(host);
            return now.open(QIODevice::ReadOnly) ? now.readAll() : QByteArray();
        };
        d.openInOwnFolders();
        chooseFrom(0);
        const QStringList av = d.avFiles();

        QFile f(host);
        struct stat was {};
        QCOMPARE(::stat(QFile::encodeName(host).constData(), &was), 0);
        // The time to the nanosecond, as the file had it.
        auto putTimeBack = [&](const QString& path) {
            const timespec times[2] = {was.st_atim, was.st_mtim};
            QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
        };
        switch (Change(change)) {
            case Overwritten:
                QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write("a text, not a picture.\n");
                break;
            case RewrittenInPlace:
                QVERIFY(f.open(QIODevice::ReadWrite));
                f.write(QByteArray(f.size(), 'x'));
                f.close();
                putTimeBack(host);
                break;
            case Removed: QVERIFY(f.remove()); break;
            case SameSizeOther: {
                QFile other(host + ".part");
                QVERIFY(other.open(QIODevice::WriteOnly));
                other.write("RIFF" + QByteArray(f.size() - 4, 'v'));
                other.close();
                putTimeBack(other.fileName());
                QVERIFY(::rename(QFile::encodeName(other.fileName()), QFile::encodeName(host)) == 0);
                break;
            }
            case Unreadable: QVERIFY(f.setPermissions({})); break;
        }
        f.close();
        yes();

        const QString what = stage == "stagepicture" ? "picture" : stage == "stagesound" ? "sound" : "video";
        QCOMPARE(d.p.desktop.warnings,
                 QStringList{"This " + what + " has changed since it was shown, or cannot be read:\n" + file +
                             "\nNothing was saved: please choose it again."});
        QCOMPARE(d.words("wd.ddt"), wd);
        QCOMPARE(d.words("wd2.ddt"), wd2);
        QCOMPARE(d.avFiles(), av);
        if (replace) QCOMPARE(d.av("SUN.avi"), QByteArray("the old video"));
        QCOMPARE(d.leftovers(), QStringList{});
        QCOMPARE(d.shown(), QString("frmnamespell"));
        QCOMPARE(d.shownOf({"stagepicture", "stagesound", "stagevideo", "stagespell", "stagecreate", "Text1"}),
                 QStringList{stage});

        // Put right and chosen again from that stage on: installed as it is now.
        if (change == Unreadable) QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        if (change == Removed && templateSound)
            d.p.writeWav(file, 60);
        else if (change == Removed) {
            d.writeHome(file.mid(3).replace('\\', '/'),
                        what == "sound" ? tamblo::test::makeWav(90) : QByteArray("RIFF the video found again"));
            relist = true;
        }
        if (change == Overwritten || change == RewrittenInPlace) d.writeHomePicture("pics/sun.jpg");
        d.p.desktop.warnings.clear();
        chooseFrom(stage == "stagepicture" ? 0 : stage == "stagesound" ? 1 : 2);
        yes();
        QCOMPARE(d.p.desktop.warnings, QStringList{});
        QCOMPARE(d.shown(), QString("frmMain"));
        const QString ext = what == "picture" ? ".jpg" : what == "sound" ? ".wav" : ".avi";
        QCOMPARE(d.av(word.toUpper() + ext), bytesNow());
    }

    // YES into a database of 12 words: the word first, the others after it,
    // and the parent's own picture (a GIF), sound and video (an MPG) copied
    // byte for byte under the word's names.
    void installsIntoTwelveWords_data() {
        QTest::addColumn<Build>("build");
        QTest::newRow("1280x1024") << Build::Large;
        QTest::newRow("1024x768") << Build::Small;
    }
    void installsIntoTwelveWords() {
        QFETCH(Build, build);
        Installer d(build);
        const QStringList twelve = someWords(12);
        d.writeWords("wd.ddt", databaseOf(twelve));
        const QByteArray wd2 = d.words("wd2.ddt");
        d.p.files.closeAll();
        QFile::remove(d.p.host(WordFilePath("wc.ddt")));
        QByteArray mpg(50000, '\0');
        for (int i = 0; i < mpg.size(); ++i) mpg[i] = char(i * 13 + 1);
        mpg.replace(0, 4, QByteArray("\0\0\x01\xba", 4));  // an MPEG stream's pack header
        // One white pixel; Qt reads GIF but does not write it.
        const QByteArray gif(
            "GIF89a\x01\0\x01\0\x80\0\0\xff\xff\xff\0\0\0!\xf9\x04\x01\0\0\0\0,\0\0\0\0\x01\0\x01\0\0\x02\x02"
            "D\x01\0;",
            43);
        d.writeHome("pics/pet.gif", gif);
        const QByteArray wav = tamblo::test::makeWav(120);
        d.writeHome("snd/me.wav", wav);
        d.writeHome("vid/pet.mpg", mpg);
        d.openInOwnFolders();
        d.pick("File1", "pet.gif");
        d.click("Continue");
        d.pick("File2", "me.wav");
        d.click("Continue2");
        d.pick("File3", "pet.mpg");
        d.p.media.end();
        d.p.clock.advance(100);
        d.click("Continue3");
        d.heard();

        d.createWord("pEt");
        d.heard();
        d.click("Wordelyes");

        QCOMPARE(d.shown(), QString("frmMain"));
        const QByteArray wd = d.words("wd.ddt");
        QByteArray expected;
        for (int n = 1; n <= 999; ++n) {
            const QByteArray w = n == 1 ? "PET" : n <= 13 ? twelve[n - 2].toLatin1() : "1";
            expected += rec(w, "A" + QByteArray(8, '\0'));  // the scratch file's fields: the language in force
        }
        QCOMPARE(wd, expected);
        QCOMPARE(d.words("wc.ddt"), expected);
        QCOMPARE(d.words("wd2.ddt"), wd2);
        QCOMPARE(d.avFiles(), (QStringList{"PET.avi", "PET.jpg", "PET.wav", "PET1.wav"}));
        QCOMPARE(d.av("PET.jpg"), gif);
        QCOMPARE(d.av("PET.wav"), wav);
        QCOMPARE(d.av("PET1.wav"), wav);
        QCOMPARE(d.av("PET.avi"), mpg);
        QCOMPARE(d.leftovers(), QStringList{});
        QCOMPARE(d.screen().pictureChoice(), qint16(0));
        QCOMPARE(d.screen().soundChoice(), qint16(0));
        QCOMPARE(d.screen().videoChoice(), qint16(0));
        QCOMPARE(d.p.desktop.warnings, QStringList{});
    }

    // A word in the other database: the notice names it, nothing is written;
    // Replace then copies the new picture, sound and video over the word's
    // own and keeps its international sound. A picture chosen from the word's
    // own file stays as it is.
    void existingWordInTheOtherDatabase() {
        Installer d;
        d.writeWords("wd.ddt", databaseOf(someWords(3)));
        d.writeWords("wd2.ddt", databaseOf({"CLOCK", "DOG", "CAT"}));
        const QByteArray wd = d.words("wd.ddt"), wd2 = d.words("wd2.ddt");
        d.writePicture(kAv + "CAT.jpg");
        const QByteArray catPicture = d.av("CAT.jpg");
        d.p.writeFile(kAv + "CAT.wav", "cat sound");
        d.p.writeFile(kAv + "CAT1.wav", "cat international");
        d.p.writeFile(kAv + "CAT.avi", "cat video");
        d.remember("Startup", "c:\\qarvix\\av");
        d.open("1");
        d.pick("File1", "CAT.jpg");
        d.click("Continue");
        d.click("SampleNameSound");
        d.click("Continue2");
        d.click("SampleNoVideo");
        d.p.media.end();
        d.p.clock.advance(100);
        d.click("Continue3");
        d.createWord("Cat");
        d.click("Wordelyes");

        QCOMPARE(d.caption("wordexists"), QString(" Word already exists in database 2"));
        QCOMPARE(d.shownOf({"wordexists", "wordexit", "wordinstall", "Wordretype"}),
                 sorted({"wordexists", "wordexit", "wordinstall", "Wordretype"}));
        QCOMPARE(d.words("wd.ddt"), wd);
        QCOMPARE(d.words("wd2.ddt"), wd2);
        QCOMPARE(d.av("CAT.wav"), QByteArray("cat sound"));

        // Retype first: the notice goes, the box is empty; the same word again.
        d.click("Wordretype");
        QCOMPARE(d.shownOfSpellAndCreate(), sorted({"stagecreate", "entername", "Text1", "Command1", "Reset"}));
        QCOMPARE(d.text1().text(), QString());
        d.createWord("cat");
        d.click("Wordelyes");
        d.click("wordinstall");

        QCOMPARE(d.shown(), QString("frmMain"));
        QCOMPARE(d.words("wd.ddt"), wd);
        QCOMPARE(d.words("wd2.ddt"), wd2);
        QCOMPARE(d.av("CAT.jpg"), catPicture);
        QCOMPARE(d.av("CAT.wav"), d.p.readFile("c:/qarvix/wd/harp.wav"));
        QCOMPARE(d.av("CAT1.wav"), QByteArray("cat international"));
        QCOMPARE(d.av("CAT.avi"), d.p.readFile("c:/qarvix/wd/NoVideo.avi"));
        QCOMPARE(d.avFiles(), (QStringList{"CAT.avi", "CAT.jpg", "CAT.wav", "CAT1.wav"}));
        QCOMPARE(d.screen().videoChoice(), qint16(0));
    }

    // CLOCK, in any case, cannot be changed: Exit only.
    void clockCannotBeChanged_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("clock") << "clock";
        QTest::newRow("Clock") << "Clock";
        QTest::newRow("CLOCK") << "CLOCK";
    }
    void clockCannotBeChanged() {
        QFETCH(QString, typed);
        Installer d;
        d.writeWords("wd.ddt", databaseOf(someWords(3)));
        const QByteArray wd = d.words("wd.ddt"), wd2 = d.words("wd2.ddt");
        d.open("1");
        d.toSpellStage();
        d.createWord(typed);
        d.click("Wordelyes");
        QCOMPARE(d.caption("wordexists"), QString("Sorry! This word cannot be changed"));
        QCOMPARE(d.shownOf({"wordexists", "wordexit", "wordinstall", "Wordretype"}),
                 sorted({"wordexists", "wordexit"}));
        d.click("wordexit");
        QCOMPARE(d.shown(), QString("frmMain"));
        QCOMPARE(d.words("wd.ddt"), wd);
        QCOMPARE(d.words("wd2.ddt"), wd2);
        QCOMPARE(d.avFiles(), QStringList{});
    }

    // Room: record 998 of the chosen database must be free; the other one's fill does not matter.
    void roomInTheChosenDatabase_data() {
        QTest::addColumn<QByteArray>("choice");
        QTest::addColumn<int>("words");
        QTest::addColumn<bool>("room");
        QTest::newRow("database 1, 997 words") << QByteArray("1") << 997 << true;
        QTest::newRow("database 1, 998 words") << QByteArray("1") << 998 << false;
        QTest::newRow("database 2, 997 words") << QByteArray("2") << 997 << true;
        QTest::newRow("database 2, 998 words") << QByteArray("2") << 998 << false;
    }
    void roomInTheChosenDatabase() {
        QFETCH(QByteArray, choice);
        QFETCH(int, words);
        QFETCH(bool, room);
        Installer d;
        const char* chosen = choice == "1" ? "wd.ddt" : "wd2.ddt";
        const char* other = choice == "1" ? "wd2.ddt" : "wd.ddt";
        QStringList full = someWords(words);
        full[0] = QStringLiteral("CLOCK");
        d.writeWords(chosen, databaseOf(full));
        d.writeWords(other, databaseOf(QStringList{"CLOCK"} + someWords(999).mid(1)));
        const QByteArray before = d.words(chosen);
        d.open(choice);
        d.toSpellStage();
        d.createWord("zebra");
        d.click("Wordelyes");
        const QByteArray after = d.words(chosen);
        if (room) {
            QCOMPARE(d.shown(), QString("frmMain"));
            QCOMPARE(after.left(21), rec("ZEBRA", "A" + QByteArray(8, '\0')));
            QCOMPARE(after.mid(997 * 21, 12), QByteArray("WORD997").leftJustified(12, ' '));
            QCOMPARE(after.mid(998 * 21, 12), QByteArray("1").leftJustified(12, ' '));
            QCOMPARE(d.avFiles(), (QStringList{"ZEBRA.avi", "ZEBRA.jpg", "ZEBRA.wav", "ZEBRA1.wav"}));
        } else {
            QVERIFY(d.shows("Noroom"));
            QCOMPARE(after, before);
            QCOMPARE(d.avFiles(), QStringList{});
            d.click("Noroom");
            QCOMPARE(d.shown(), QString("frmMain"));
            QCOMPARE(d.screen().pictureChoice(), qint16(0));
        }
    }

    // A copy or the word file's save that fails: no word without its media and
    // no media without their word. The database and the av folder stay as they
    // were, nothing is left half-written, and the box names the file as the
    // program knows it. A copy's failure leaves for the main menu with the
    // choices kept for another try; the word file's leaves the question shown.
    void aFailureInstallsNothing_data() {
        QTest::addColumn<int>("failFrom");  // save steps: five a file (open, write, fsync, close, rename)
        QTest::addColumn<int>("errnum");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a full disk at the sound's copy")
            << 5 + 2 << ENOSPC << "Your C:\\ HARD DISK IS FULL!!\nPlease DELETE some WORDS"
            << "frmMain";
        QTest::newRow("the word file cannot be saved")
            << 4 * 5 + 1 << EACCES
            << "Could not save c:\\qarvix\\wd\\wc.ddt: there is no permission to change it or its folder."
            << "frmnamespell";
    }
    void aFailureInstallsNothing() {
        QFETCH(int, failFrom);
        QFETCH(int, errnum);
        QFETCH(QString, box);
        QFETCH(QString, shown);
        Installer d;
        d.writeWords("wd.ddt", databaseOf(someWords(12)));
        const QByteArray wd = d.words("wd.ddt");
        d.open("1");
        d.toSpellStage();
        d.createWord("Owl");
        d.p.disk.failFrom(failFrom, errnum);
        d.click("Wordelyes");
        QCOMPARE(d.p.desktop.warnings, QStringList{box});
        QCOMPARE(d.shown(), shown);
        QCOMPARE(d.words("wd.ddt"), wd);
        QCOMPARE(d.avFiles(), QStringList{});
        QCOMPARE(d.leftovers(), QStringList{});
        QCOMPARE(d.screen().pictureChoice(), qint16(1));
        QCOMPARE(d.screen().soundChoice(), qint16(2));
        QCOMPARE(d.screen().videoChoice(), qint16(2));
    }

    // The database took the word, and only the flush of its folder failed: the
    // parent is told, and the word keeps its media, never a record without them.
    void aWordSavedKeepsItsMedia() {
        Installer d;
        d.writeWords("wd.ddt", databaseOf(someWords(12)));
        d.open("1");
        d.toSpellStage();
        d.createWord("Owl");
        d.p.disk.beforeRename = [&] {
            if (d.p.disk.calls.last().endsWith(" wd.ddt")) d.p.disk.failNext(FaultyDisk::Call::SyncFolder, EIO);
        };
        d.click("Wordelyes");
        QCOMPARE(d.p.desktop.warnings.size(), 1);
        QCOMPARE(WordFile::read(WordFilePath("wd.ddt")).get(1).wordTrimmed(), QStringLiteral("OWL"));
        QCOMPARE(d.avFiles(), (QStringList{"OWL.avi", "OWL.jpg", "OWL.wav", "OWL1.wav"}));
        QCOMPARE(d.leftovers(), QStringList{});
    }

    // A video larger than a copy's piece: the window's events run between the
    // pieces, while a parent's clicks and keys meanwhile (YES again, NO, Esc,
    // the close box) reach nothing, so the word is installed once, whole, and
    // the screen leaves for the main menu as after any installation.
    void aLongCopyPaintsAndTakesNoInput() {
        Installer d;
        d.writeWords("wd.ddt", databaseOf(someWords(3)));
        QByteArray video(qsizetype(Disk::kPieceBytes * 5 / 2), Qt::Uninitialized);
        for (qsizetype i = 0; i < video.size(); ++i) video[i] = char(i * 31 + i / 1021);
        video.replace(0, 4, "RIFF");  // the preview takes only what starts like a video
        d.p.writeFile("c:/qarvix/wd/VeryGood.avi", video);
        d.open("1");
        d.toSpellStage();
        d.createWord("Owl");
        int videoWrites = 0;
        bool posted = false, ran = false;
        d.p.disk.beforeWrite = [&] {
            if (!d.p.disk.calls.last().startsWith("write OWL.avi")) return;
            if (++videoWrites == 1) {
                QMetaObject::invokeMethod(
                    qApp, [&] { ran = true; }, Qt::QueuedConnection);
                posted = true;
            }
            if (videoWrites != 2) return;
            d.click("Wordelyes");
            d.click("Wordelno");
            QTest::keyClick(d.s->window()->focusWidget(), Qt::Key_Escape);
            d.s->window()->close();
        };
        d.click("Wordelyes");
        QVERIFY(posted && ran);
        QCOMPARE(videoWrites, 3);
        QCOMPARE(d.shown(), QString("frmMain"));
        const QByteArray wd = d.words("wd.ddt");
        const QByteArray tail = "A" + QByteArray(8, '\0');  // the scratch file's fields
        QCOMPARE(wd.left(21 * 5),
                 rec("OWL", tail) + rec("WORD1", tail) + rec("WORD2", tail) + rec("WORD3", tail) + freeRec(tail));
        QCOMPARE(d.avFiles(), (QStringList{"OWL.avi", "OWL.jpg", "OWL.wav", "OWL1.wav"}));
        QCOMPARE(d.av("OWL.avi"), video);
        QCOMPARE(d.leftovers(), QStringList{});
        QCOMPARE(d.p.desktop.warnings, QStringList{});
        QCOMPARE(d.screen().videoChoice(), qint16(0));
    }

    // The close box pressed while a large video is copied: the window stays
    // with the screen on it, and the copy goes on to its end, as after YES.
    void theCloseBoxWaitsForTheCopy() {
        Installer d;
        d.writeWords("wd.ddt", databaseOf(someWords(3)));
        QByteArray video(qsizetype(Disk::kPieceBytes * 3), 'v');
        video.replace(0, 4, "RIFF");
        d.p.writeFile("c:/qarvix/wd/VeryGood.avi", video);
        d.open("1");
        d.toSpellStage();
        d.createWord("Owl");
        Screen& creation = *d.s;
        int videoWrites = 0;
        std::optional<bool> closed, stayed;
        d.p.disk.beforeWrite = [&] {
            if (!d.p.disk.calls.last().startsWith("write OWL.avi") || ++videoWrites != 2) return;
            closed = creation.window()->close();
            QCoreApplication::processEvents();
            stayed = creation.isShown() && creation.window()->isVisible();
        };
        d.click("Wordelyes");
        QCOMPARE(closed, std::optional<bool>(false));
        QCOMPARE(stayed, std::optional<bool>(true));
        QCOMPARE(videoWrites, 3);
        QCOMPARE(d.av("OWL.avi"), video);
        QCOMPARE(d.words("wd.ddt").left(12), QByteArray("OWL         "));
        QCOMPARE(d.shown(), QString("frmMain"));
        QCOMPARE(d.p.desktop.exits, 0);
        QVERIFY(!d.rt.ended());
    }

    // Stages left by a drive change alone choose nothing, and nothing is copied.
    void choiceZeroCopiesNothing() {
        Installer d;
        d.writeWords("wd.ddt", databaseOf(someWords(2)));
        d.open("1");
        for (const char* stage : {"1", "2", "3"}) {
            const QString drive = QStringLiteral("Drive") + stage;
            QString home;
            for (const QString& item : d.items(qPrintable(drive)))
                if (item.startsWith(QLatin1String("h:"))) home = item;
            d.pick(qPrintable(drive), home);
            d.click(stage == QByteArray("1") ? "Continue" : stage == QByteArray("2") ? "Continue2" : "Continue3");
        }
        QCOMPARE(d.screen().soundChoice(), qint16(0));
        QCOMPARE(d.screen().videoChoice(), qint16(0));
        d.createWord("Ant");
        d.click("Wordelyes");
        QCOMPARE(d.shown(), QString("frmMain"));
        QCOMPARE(d.words("wd.ddt").left(12), QByteArray("ANT         "));
        QCOMPARE(d.avFiles(), QStringList{});
        QCOMPARE(d.p.desktop.warnings, QStringList{});
    }
};

QTEST_MAIN(TestInstall)
#include "tst_install.moc"
