// The spelling screen's word list: filling it, choosing a word by Enter or a
// double-click, mixing and sorting the database, copying a word into MY
// database, emptying it, and deleting a word with its media.

#include "../flash/FlashFixture.h"
#include "common/WordRebuild.h"
#include "words/create/WordInstall.h"
#include "words/spell/frmSpell.h"

#include <QApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QStyle>

#include <cerrno>

using namespace tamblo;
using namespace tamblo::test;
using namespace tamblo::test::flash;

namespace {

QString voice(const char* name) { return QStringLiteral("c:/qarvix/wv/") + name + ".wav"; }

// The words of a database file, record by record up to its first free record.
QStringList wordsIn(TestPlatform& p, const char* file) {
    const QByteArray bytes = p.readFile(WordFilePath(file));
    QStringList out;
    for (qsizetype at = 0; at + 21 <= bytes.size(); at += 21) {
        const QString w = QString::fromLatin1(bytes.mid(at, 12)).trimmed();
        if (w == "1") break;
        out << w;
    }
    return out;
}
// The Lang byte of each record that holds a word.
QByteArray langsIn(TestPlatform& p, const char* file) {
    const QByteArray bytes = p.readFile(WordFilePath(file));
    QByteArray out;
    for (qsizetype at = 0; at + 21 <= bytes.size(); at += 21)
        if (bytes.mid(at, 12).trimmed() != "1") out += bytes.at(at + 12);
    return out;
}
// A whole database with these words, each record with the given language.
QByteArray databaseBytes(const QStringList& words, char lang) {
    QByteArray out;
    for (int n = 0; n < 999; ++n)
        out += (n < words.size() ? words[n].toLatin1() : QByteArray("1")).leftJustified(12, ' ') + lang +
               QByteArray(8, '\0');
    return out;
}

// A whole database: each word with its own language, free records with none.
QByteArray recordsBytes(const QList<QPair<QByteArray, char>>& words) {
    QByteArray out;
    for (int n = 0; n < 999; ++n) {
        const bool word = n < words.size();
        out += (word ? words[n].first : QByteArray("1")).leftJustified(12, ' ') + (word ? words[n].second : '\0') +
               QByteArray(8, '\0');
    }
    return out;
}

// The spelling screen of database 2 (or of `choice`), its first word said.
struct Lister : Player {
    explicit Lister(const QStringList& words = {"CAT", "DOG", "SUN"}, const char* choice = "2", Build b = Build::Large,
                    char lang = kLangUS)
        : Player("frmSpell", packed(words), lang, b, "2") {
        if (QByteArray(choice) != "2") {
            writeDatabase(choice == QByteArray("1") ? "wd.ddt" : "wd5.ddt", packed(words));
            choose(choice);
            key(27);
            visit("frmSpell");
        }
        for (const QString& w : words) p.writeFile(av(w + ".avi"), QByteArrayLiteral("RIFF video"));
        p.clock.advance(60);
        quiet();
        heard();
    }
    frmSpell& spell() { return static_cast<frmSpell&>(rt.screen(QStringLiteral("frmSpell"))); }
    ListBox& box() { return s->list(QStringLiteral("List1")); }
    // The list takes the focus, as a click into it gives it.
    void focusList() {
        QApplication::setActiveWindow(s->window());
        box().setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
    }
    // Opens the list with Label8 and clicks into it.
    void openList() {
        click("Label8");
        focusList();
    }
    QPoint itemPoint(int item) { return box().visualRect(box().model()->index(item, 0)).center(); }
    void highlight(int item) { QTest::mouseClick(box().viewport(), Qt::LeftButton, {}, itemPoint(item)); }
    void doubleClick(int item) { QTest::mouseDClick(box().viewport(), Qt::LeftButton, {}, itemPoint(item)); }
    void listEnter() { QTest::keyClick(&box(), Qt::Key_Return); }
    bool listShown() { return box().isVisibleTo(s->window()); }
    bool buttonsShown() {
        for (const char* b : {"Mixwords", "Label9", "Lengthword", "AddMyData", "ClearMyData"})
            if (!shows(b)) return false;
        return true;
    }
    void afterSound() { p.clock.advance(100); }
    // One step of a parent's way, then 400 ms: "list" opens the list and
    // clicks into it, "focus" clicks into it, "itemN" highlights item N,
    // "doubleN" double-clicks it, "enter" is Enter in the list, "video" ends
    // the video playing, "wait" is a second; anything else a key or a click.
    void step(const QString& what) {
        if (what == "list")
            openList();
        else if (what == "focus")
            focusList();
        else if (what.startsWith("item"))
            highlight(what.mid(4).toInt());
        else if (what.startsWith("double"))
            doubleClick(what.mid(6).toInt());
        else if (what == "enter")
            listEnter();
        else if (what == "video")
            p.media.end();
        else if (what != "wait")
            act(what);
        p.clock.advance(what == "wait" ? 1000 : 400);
    }
    // The spelling screen opened afresh on `choice`, its first word current.
    void reopen(const char* choice) {
        if (!atMenu()) key(27);
        choose(choice);
        visit("frmSpell");
        p.clock.advance(60);
        quiet();
        heard();
    }
};

}  // namespace

class TestWordList : public QObject {
    Q_OBJECT
private slots:
    // The list holds the words up to the first free record: "1" alone for a
    // database without words, all 999 and datafull for a full one.
    void fillingTheList_data() {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<int>("items");
        QTest::addColumn<bool>("full");
        QTest::addColumn<Build>("build");
        QTest::newRow("three words") << QStringList{"CAT", "DOG", "SUN"} << 3 << false << Build::Large;
        QTest::newRow("three words, small build") << QStringList{"CAT", "DOG", "SUN"} << 3 << false << Build::Small;
        QTest::newRow("998 words") << numbered(99) + QStringList(899, "ZZ") << 998 << false << Build::Large;
        QTest::newRow("full") << numbered(99) + QStringList(900, "ZZ") << 999 << true << Build::Small;
    }
    void fillingTheList() {
        QFETCH(QStringList, words);
        QFETCH(int, items);
        QFETCH(bool, full);
        QFETCH(Build, build);
        Lister r(words, "2", build);
        r.click("Label8");
        QVERIFY(r.listShown());
        QVERIFY(r.buttonsShown());
        QVERIFY(r.shows("Levelallon"));
        QCOMPARE(r.box().count(), 0);  // filled only when it takes the focus
        r.focusList();
        QCOMPARE(r.box().count(), items);
        QCOMPARE(r.box().items().first(), words.first());
        QCOMPARE(r.shows("datafull"), full);
        QCOMPARE(r.spell().listFilled(), 1);
        if (full) {
            r.click("datafull");
            QVERIFY(r.atMenu());
            QCOMPARE(r.spell().listFilled(), 0);
        }
    }

    // A word of twelve letters is wider than a column of the list: it is
    // drawn smaller, whole, while short words keep the list's font.
    void aLongWordIsListedWhole_data() {
        QTest::addColumn<Build>("build");
        QTest::newRow("large") << Build::Large;
        QTest::newRow("small") << Build::Small;
    }
    void aLongWordIsListedWhole() {
        QFETCH(Build, build);
        Lister r({"CAT", "WWWWWWWWWWWW", "PAMWQMWQMWQ", "HAMWQMWQMW"}, "2", build);
        r.openList();
        ListBox& box = r.box();
        const int margin = box.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &box) + 1;
        for (int i = 0; i < box.count(); ++i) {
            const QListWidgetItem* it = box.item(i);
            const QFont drawn = it->data(Qt::FontRole).isValid() ? it->font() : box.font();
            const int room = box.visualRect(box.model()->index(i, 0)).width() - 2 * margin;
            QVERIFY2(QFontMetricsF(drawn).horizontalAdvance(it->text()) <= room, qPrintable(it->text()));
        }
        QVERIFY(!box.item(0)->data(Qt::FontRole).isValid());
    }

    void anEmptyDatabaseListsOne() {
        Lister r({"CAT"});
        r.writeDatabase("wd2.ddt", {});
        r.openList();
        QCOMPARE(r.box().items(), QStringList{"1"});
    }

    // Enter says the word in its own record's language; a double-click in the
    // language setting. Without a highlight the first word is taken.
    void choosingAWord_data() {
        QTest::addColumn<bool>("byEnter");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("said");
        QTest::addColumn<int>("saved");
        QTest::newRow("Enter on DOG") << true << 1 << av("DOG1.wav") << 0;
        QTest::newRow("Enter, nothing highlighted") << true << -1 << av("CAT1.wav") << 0;
        QTest::newRow("double-click on SUN") << false << 2 << av("SUN.wav") << 3;
    }
    void choosingAWord() {
        QFETCH(bool, byEnter);
        QFETCH(int, item);
        QFETCH(QString, said);
        QFETCH(int, saved);
        Lister r;
        // The words' own records say international; the setting stays US.
        QByteArray wd2 = r.p.readFile(WordFilePath("wd2.ddt"));
        for (int n = 0; n < 3; ++n) wd2[n * 21 + 12] = 'E';
        r.p.writeFile(WordFilePath("wd2.ddt"), wd2);
        r.openList();
        r.afterSound();
        r.heard();
        if (item >= 0) r.highlight(item);
        if (byEnter)
            r.listEnter();
        else
            r.doubleClick(item);
        QCOMPARE(r.heard(), QStringList{said});
        const int index = item >= 0 ? item + 1 : 1;
        QCOMPARE(r.spell().currentIndex(), index);
        if (!byEnter) QCOMPARE(r.spell().savedIndex(), saved);
        QCOMPARE(r.caption("Label1"), "  " + StarsRow(3));
        QVERIFY(!r.listShown());
        QVERIFY(!r.shows("Mixwords"));
    }

    // Filling the list reads every record; the buffer is left holding the
    // shown word's own record, not the free record 999, so what follows
    // speaks in the word's language.
    void afterTheListTheWordIsSpoken_data() {
        QTest::addColumn<QString>("then");
        QTest::addColumn<QStringList>("said");
        QTest::newRow("say again") << "\r" << QStringList{av("CAT1.wav")};
        QTest::newRow("a level click") << "Level3" << QStringList{av("CAT1.wav")};
        QTest::newRow("automatic spelling") << "(" << QStringList{"c:/qarvix/wv/Ce.wav"};
        QTest::newRow("the notice's reload") << "Noword" << QStringList{av("CAT1.wav")};
    }
    void afterTheListTheWordIsSpoken() {
        QFETCH(QString, then);
        QFETCH(QStringList, said);
        Lister l({"CAT", "BIRD"});
        // The words say international in their own records; the free ones nothing.
        l.p.writeFile(WordFilePath("wd2.ddt"), recordsBytes({{"CAT", 'E'}, {"BIRD", 'E'}}));
        if (then == "Noword") {
            l.click("Level7");
            l.p.clock.advance(1000);
            QVERIFY(l.shows("Noword"));
        }
        l.openList();
        l.afterSound();
        l.heard();
        l.act(then);
        l.p.clock.advance(then == "(" ? 1000 : then == "Noword" ? 4000 : 1000);
        if (then == "Noword") {
            l.heard();
            l.key(13);
        }
        QStringList heard = l.heard();
        heard.removeAll(voice("blank"));
        QCOMPARE(heard.mid(0, said.size()), said);
    }

    // MY database as the first start makes it holds records without a
    // language; a word copied into it takes the one in force. Every way a
    // word of it is said speaks it in the language in force, here
    // international, also with the free record's or CLOCK's zero byte left
    // in the buffer by the list.
    void myWordsAreHeardFromAFirstStart_data() {
        QTest::addColumn<QString>("steps");  // the last one is heard
        QTest::addColumn<QString>("said");
        QTest::newRow("say again") << "list \r" << av("CLOCK1.wav");
        QTest::newRow("Label3") << "list Label3" << av("CLOCK1.wav");
        QTest::newRow("Enter on CLOCK in the list") << "list item0 enter" << av("CLOCK1.wav");
        QTest::newRow("Enter on BIRD in the list") << "list item1 enter" << av("BIRD1.wav");
        QTest::newRow("double-click on BIRD") << "list double1" << av("BIRD1.wav");
        QTest::newRow("a level click") << "list Level4" << av("BIRD1.wav");
        QTest::newRow("next") << "list +" << av("BIRD1.wav");
        QTest::newRow("a letter typed") << "list c" << wv("Ce.wav");
        QTest::newRow("automatic spelling") << "list (" << wv("Ce.wav");
        QTest::newRow("automatic spelling, all words") << "list :" << wv("Ce.wav");
        QTest::newRow("the notice's reload, then Enter") << "Level7 wait list Noword \r" << av("CLOCK1.wav");
        QTest::newRow("a finished word, the next one") << "list c l o c k wait video" << av("BIRD1.wav");
        QTest::newRow("flash words") << "flash" << av("CLOCK1.wav");
    }
    void myWordsAreHeardFromAFirstStart() {
        QFETCH(QString, steps);
        QFETCH(QString, said);
        Lister l({"CAT", "BIRD"}, "1", Build::Large, kLangInt);
        l.writeDatabase("wd3.ddt", packed({"CLOCK"}));  // for CLOCK's media
        l.p.writeFile(av("CLOCK.avi"), QByteArrayLiteral("RIFF video"));
        for (const char* f : {"wd2.ddt", "wd3.ddt", "wd4.ddt", "wd5.ddt", "datab.ddt", "wc.ddt"})
            QFile::remove(l.p.host(WordFilePath(f)));
        FirstRunSetup();
        const QByteArray made = l.p.readFile(WordFilePath("wd5.ddt"));
        QCOMPARE(made.at(12), '\0');

        // BIRD copied into MY database: its free record with the language in force.
        l.openList();
        l.highlight(1);
        l.click("AddMyData");
        QByteArray expected = made;
        expected.replace(21, 13, QByteArray("BIRD").leftJustified(12, ' ') + 'E');
        QCOMPARE(l.p.readFile(WordFilePath("wd5.ddt")), expected);
        QCOMPARE(l.heard(), QStringList{voice("twang4")});

        l.key(27);
        l.choose("5");
        l.visit("frmSpell");
        l.p.clock.advance(60);
        QStringList opening = l.heard();
        opening.removeAll(voice("blank"));
        QCOMPARE(opening, QStringList{av("CLOCK1.wav")});  // the first word on opening
        l.afterSound();

        const QStringList list = steps.split(' ');
        for (int k = 0; k < list.size(); ++k) {
            if (k == list.size() - 1) l.heard();
            if (list.at(k) == "flash") {
                l.key(27);
                l.visit("frmWordsM");
            } else {
                l.step(list.at(k));
            }
        }
        l.p.clock.advance(1000);
        QStringList heard = l.heard();
        heard.removeAll(voice("blank"));
        heard.removeAll(voice("twang2"));
        QVERIFY2(!heard.isEmpty(), "silent");
        QCOMPARE(heard.first(), said);
    }

    // The key "/" opens the list without touching the level.
    void slashOpensTheList() {
        Lister r;
        r.click("Level3");
        r.p.clock.advance(3000);
        r.key('/');
        QVERIFY(r.listShown());
        QCOMPARE(r.spell().level(), 3);
    }

    // Every order can come out; the words stay the same ones, free records after
    // them, and they take the language in force, whatever wc.ddt held.
    void mixing_data() {
        QTest::addColumn<double>("r");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("first each time") << 0.0 << QStringList{"CAT", "DOG", "SUN", "ZOO"};
        QTest::newRow("last each time") << 0.999 << QStringList{"ZOO", "SUN", "DOG", "CAT"};
        QTest::newRow("a generator out of range") << 7.0 << QStringList{"ZOO", "SUN", "DOG", "CAT"};
    }
    void mixing() {
        QFETCH(double, r);
        QFETCH(QStringList, order);
        Lister l({"CAT", "DOG", "SUN", "ZOO"});
        l.p.writeFile(WordFilePath("wc.ddt"), databaseBytes({}, 'E'));
        l.spell().setRandom([r] { return r; });
        l.openList();
        l.click("Mixwords");
        QCOMPARE(wordsIn(l.p, "wd2.ddt"), order);
        QCOMPARE(langsIn(l.p, "wd2.ddt"), QByteArray("AAAA"));
        QCOMPARE(l.p.readFile(WordFilePath("wd2.ddt")).size(), 999 * 21);
        QCOMPARE(l.p.readFile(WordFilePath("wc.ddt")), l.p.readFile(WordFilePath("wd2.ddt")));
        // The word shown, CAT, stays current at its new place.
        QCOMPARE(l.spell().currentIndex(), order.indexOf("CAT") + 1);
        QCOMPARE(l.spell().listFilled(), 0);
        // The next focus loads the new order.
        l.focusList();
        QCOMPARE(l.box().items(), order);
    }

    void mixingWithTheClocksGenerator() {
        Lister l(numbered(30));
        l.openList();
        l.click("Mixwords");
        QStringList mixed = wordsIn(l.p, "wd2.ddt");
        QVERIFY(mixed != numbered(30));  // 1 in 30! that it stays
        mixed.sort();
        QCOMPARE(mixed, numbered(30));
    }

    // The alphabetic sort goes through we.ddt; the length sort drops one-letter
    // words. The word shown stays current at its new place.
    void sorting_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QStringList>("sorted");
        QTest::newRow("alphabetic") << "Label9" << QStringList{"ZOO", "CATS", "ANT", "CAT"}
                                    << QStringList{"ANT", "CAT", "CATS", "ZOO"};
        QTest::newRow("alphabetic, one word") << "Label9" << QStringList{"ZOO"} << QStringList{"ZOO"};
        // A damaged word file: the line feed is part of the word's field.
        QTest::newRow("alphabetic, a word holding a line feed")
            << "Label9" << QStringList{"ZOO", "CA\nT", "ANT"} << QStringList{"ANT", "CA\nT", "ZOO"};
        QTest::newRow("length") << "Lengthword" << QStringList{"CATS", "A", "OX", "DOG"}
                                << QStringList{"OX", "DOG", "CATS"};
        QTest::newRow("length, equal lengths keep their order")
            << "Lengthword" << QStringList{"SUN", "ELEPHANT", "CAT", "GO"}
            << QStringList{"GO", "SUN", "CAT", "ELEPHANT"};
        QTest::newRow("length, twelve letters") << "Lengthword" << QStringList{"STRAWBERRIES", "CAT", "ELEVENLETTR"}
                                                << QStringList{"CAT", "ELEVENLETTR", "STRAWBERRIES"};
    }
    void sorting() {
        QFETCH(QString, button);
        QFETCH(QStringList, words);
        QFETCH(QStringList, sorted);
        Lister l(words);
        l.p.writeFile(WordFilePath("wc.ddt"), databaseBytes({}, 'E'));
        l.openList();
        l.click(qPrintable(button));
        QCOMPARE(wordsIn(l.p, "wd2.ddt"), sorted);
        QCOMPARE(langsIn(l.p, "wd2.ddt"), QByteArray(sorted.size(), 'A'));
        QCOMPARE(l.spell().currentIndex(), sorted.indexOf(words.first()) + 1);
        QCOMPARE(l.spell().savedIndex(), l.spell().currentIndex());
        if (button == "Label9") {
            QByteArray we;
            for (const QString& w : sorted) we += '"' + w.toLatin1().leftJustified(12, ' ') + "\"\r\n";
            QCOMPARE(l.p.readFile("C:\\qarvix\\wd\\we.ddt"), we);
        }
        l.focusList();
        QCOMPARE(l.box().items(), sorted);
    }

    // The language in force survives every list operation, install and
    // deletion: a rebuild never carries one database's language bytes into
    // another, and every record of wd.ddt keeps the setting.
    void theLanguageSurvivesEveryRebuild_data() {
        QTest::addColumn<bool>("firstStart");
        QTest::addColumn<QStringList>("steps");
        const auto row = [](const char* name, bool first, const char* steps) {
            QTest::newRow(name) << first << QString(steps).split(", ");
        };
        row("delete in 2, mix 1", false, "delete 2, mix 1");
        row("delete in 2, sort 1", false, "delete 2, sort 1");
        row("delete in 2, sort 1 by length", false, "delete 2, length 1");
        row("delete in 2, install in 1", false, "delete 2, install 1");
        row("delete in MY, mix 1", false, "delete 5, mix 1");
        row("delete in MY, sort 1", false, "delete 5, sort 1");
        row("toggle, delete in 2, mix 1", false, "toggle A, delete 2, mix 1");
        row("toggle, delete in 2, delete in 1, sort 1", false, "toggle A, delete 2, delete 1, sort 1");
        row("first start, mix 1", true, "mix 1");
        row("first start, sort 1", true, "sort 1");
        row("first start, sort 1 by length", true, "length 1");
        row("first start, install in 1", true, "install 1");
        row("first start, delete in 1", true, "delete 1, mix 1");
        row("first start, install in 2, delete in 2, mix 1", true, "install 2, delete 2, mix 1");
        row("first start, delete in MY, sort 1", true, "install 2, delete 5, sort 1");
    }
    void theLanguageSurvivesEveryRebuild() {
        QFETCH(bool, firstStart);
        QFETCH(QStringList, steps);
        // Database 1 as installed (US) or as a toggle to international leaves
        // it and wc.ddt; database 2 and MY with CLOCK as the set-up makes it.
        char lang = firstStart ? 'A' : 'E';
        Lister l({"DUCK", "CAT", "MOON"}, "1", Build::Large, lang);
        l.writeDatabase("wd3.ddt", packed({"DOG", "MUM", "HAT", "CLOCK"}));  // for their media
        QFile::remove(l.p.host(WordFilePath("wd3.ddt")));
        if (firstStart) {
            for (const char* f : {"wd2.ddt", "wd5.ddt", "wc.ddt"}) QFile::remove(l.p.host(WordFilePath(f)));
            FirstRunSetup();
        } else {
            l.p.writeFile(WordFilePath("wc.ddt"), databaseBytes({}, 'E'));
            l.p.writeFile(WordFilePath("wd2.ddt"), recordsBytes({{"DOG", 'E'}, {"CLOCK", '\0'}}));
            l.p.writeFile(WordFilePath("wd5.ddt"), recordsBytes({{"MUM", 'E'}, {"CLOCK", '\0'}}));
        }
        l.spell().setRandom([] { return 0.999; });
        for (const QString& step : steps) {
            const QString what = step.section(' ', 0, 0);
            const QByteArray db = step.section(' ', 1).toLatin1();
            RecordBuffer buffer;
            if (what == "toggle") {
                lang = db.at(0);
                WriteLanguage(buffer, lang);
            } else if (what == "install") {
                PutWordFirst(db.toInt(), db == "1" ? "HAT" : "MUM", buffer);
                if (db == "2") {  // MY database takes a copy, as a parent copies it
                    l.reopen("2");
                    l.openList();
                    l.click("AddMyData");
                    QCOMPARE(wordsIn(l.p, "wd5.ddt"), (QStringList{"CLOCK", "MUM"}));
                }
            } else {
                l.reopen(db.constData());
                if (what == "delete") {
                    if (l.image().source().contains("CLOCK")) l.key('+');
                    l.p.clock.advance(400);
                    l.click("Label7");
                    l.click("Wordelyes");
                } else {
                    l.openList();
                    l.click(what == "mix" ? "Mixwords" : what == "sort" ? "Label9" : "Lengthword");
                }
            }
            QCOMPARE(ReadLanguage(buffer), lang);
            const QByteArray wd = l.p.readFile(WordFilePath("wd.ddt"));
            QCOMPARE(wd.size(), 999 * 21);
            for (int r = 0; r < 999; ++r)
                QVERIFY2(wd.at(r * 21 + 12) == lang, qPrintable(QString("after %1: record %2").arg(step).arg(r + 1)));
        }
    }

    // Copies go into the first free record of MY database, once; from MY
    // database itself nothing is copied; a full one says so.
    void addingToMyDatabase() {
        Lister l({"CAT", "DOG"});
        const QByteArray fresh = FreshDatabase().bytes();
        l.p.writeFile(WordFilePath("wd5.ddt"), fresh);
        l.openList();
        l.highlight(1);
        l.click("AddMyData");
        QCOMPARE(wordsIn(l.p, "wd5.ddt"), (QStringList{"CLOCK", "DOG"}));
        QCOMPARE(l.heard(), QStringList{voice("twang4")});
        QCOMPARE(l.spell().currentIndex(), 2);
        QVERIFY(l.listShown());  // opened again
        const QByteArray once = l.p.readFile(WordFilePath("wd5.ddt"));
        l.afterSound();
        l.focusList();
        l.highlight(1);
        l.click("AddMyData");
        QCOMPARE(l.heard(), QStringList{voice("oops")});
        QCOMPARE(l.p.readFile(WordFilePath("wd5.ddt")), once);
    }

    // MOON on screen, CAT copied into MY database: CAT is now current and
    // shown, and a delete then takes CAT and only its media.
    void aDeleteAfterACopyTakesTheWordShown() {
        Lister l({"CAT", "DOG", "MOON"});
        l.p.writeFile(WordFilePath("wd5.ddt"), FreshDatabase().bytes());
        for (int n = 0; n < 2; ++n) {
            l.key('+');
            l.p.clock.advance(400);
        }
        QVERIFY(l.image().source().endsWith("MOON.jpg"));
        l.openList();
        l.highlight(0);
        l.click("AddMyData");
        QCOMPARE(wordsIn(l.p, "wd5.ddt"), (QStringList{"CLOCK", "CAT"}));
        QVERIFY(l.image().source().endsWith("CAT.jpg"));
        QCOMPARE(l.caption("Label1"), "  " + StarsRow(3));
        l.afterSound();
        l.key(']');
        l.click("Wordelyes");
        QCOMPARE(wordsIn(l.p, "wd2.ddt"), (QStringList{"DOG", "MOON"}));
        QCOMPARE(wordsIn(l.p, "wd5.ddt"), QStringList{"CLOCK"});
        const QStringList left = QDir(l.p.host("c:\\qarvix\\av")).entryList(QDir::Files);
        QCOMPARE(left, (QStringList{"DOG.avi", "DOG.jpg", "DOG.wav", "DOG1.wav", "MOON.avi", "MOON.jpg", "MOON.wav",
                                    "MOON1.wav"}));
    }

    void addingToAMissingMyDatabase() {
        Lister l({"CAT"});
        QFile::remove(l.p.host(WordFilePath("wd5.ddt")));
        l.openList();
        l.click("AddMyData");
        QCOMPARE(l.p.readFile(WordFilePath("wd5.ddt")).size(), 20979);
        QCOMPARE(wordsIn(l.p, "wd5.ddt"), QStringList{"CAT"});
    }

    // A delete takes the word on screen with its four media, whatever put it
    // there: a reordering of the file, a choice in the list, a level. The
    // word that followed it is shown and said next. In the second after a
    // level button the question asked before it deletes nothing.
    void aDeleteTakesTheWordShown_data() {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("shown");  // when YES is clicked
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QString>("next");
        // Database 1: ZEBRA DOG CAT ANT HORSE; "+" shows DOG.
        QTest::newRow("alphabetic sort") << "+ list Label9"
                                         << "DOG" << QStringList{"ANT", "CAT", "HORSE", "ZEBRA"} << "HORSE";
        QTest::newRow("alphabetic sort, the list filled again")
            << "+ list Label9 focus"
            << "DOG" << QStringList{"ANT", "CAT", "HORSE", "ZEBRA"} << "HORSE";
        QTest::newRow("length sort") << "+ list Lengthword"
                                     << "DOG" << QStringList{"CAT", "ANT", "ZEBRA", "HORSE"} << "CAT";
        QTest::newRow("mix") << "+ list Mixwords"
                             << "DOG" << QStringList{"HORSE", "ANT", "CAT", "ZEBRA"} << "ZEBRA";
        QTest::newRow("mix, the list filled again") << "+ list Mixwords focus"
                                                    << "DOG" << QStringList{"HORSE", "ANT", "CAT", "ZEBRA"} << "ZEBRA";
        QTest::newRow("sort, then Enter on CAT") << "+ list Label9 focus item1 enter"
                                                 << "CAT" << QStringList{"ANT", "DOG", "HORSE", "ZEBRA"} << "DOG";
        QTest::newRow("length sort, then a double-click on HORSE")
            << "list Lengthword focus double4"
            << "HORSE" << QStringList{"DOG", "CAT", "ANT", "ZEBRA"} << "DOG";
        QTest::newRow("a level") << "Level5 wait"
                                 << "HORSE" << QStringList{"ZEBRA", "DOG", "CAT", "ANT"} << "ZEBRA";
        QTest::newRow("the second after a level button")
            << "+ ] Level5"
            << "DOG" << QStringList{"ZEBRA", "DOG", "CAT", "ANT", "HORSE"} << "DOG";
    }
    void aDeleteTakesTheWordShown() {
        QFETCH(QString, steps);
        QFETCH(QString, shown);
        QFETCH(QStringList, left);
        QFETCH(QString, next);
        const QStringList words{"ZEBRA", "DOG", "CAT", "ANT", "HORSE"};
        Lister l(words, "1");
        l.spell().setRandom([] { return 0.999; });
        for (const QString& step : steps.split(' ')) l.step(step);
        if (!steps.contains(']')) l.key(']');
        QVERIFY(l.image().source().endsWith(shown + ".jpg"));
        QCOMPARE(l.caption("Label1"), "  " + StarsRow(int(shown.size())));
        l.heard();
        l.click("Wordelyes");
        QCOMPARE(wordsIn(l.p, "wd.ddt"), left);
        for (const QString& w : words) {
            for (const char* end : {".jpg", ".wav", "1.wav", ".avi"})
                QVERIFY2(l.p.exists(av(w + end)) == left.contains(w), qPrintable(w + end));
        }
        QVERIFY(l.image().source().endsWith(next + ".jpg"));
        QCOMPARE(l.caption("Label1"), "  " + StarsRow(int(next.size())));
        if (next != shown) QCOMPARE(l.heard(), QStringList{av(next + ".wav")});
        QVERIFY(!l.shows("Wordel"));
    }

    // A length sort that drops the one-letter word shown leaves no word on
    // screen and none current: "]" asks nothing.
    void aDroppedWordLeavesTheScreen() {
        Lister l({"A", "OX", "DOG"});
        l.openList();
        l.click("Lengthword");
        QCOMPARE(l.spell().currentIndex(), 0);
        QCOMPARE(l.caption("Label1"), QString());
        QVERIFY(l.image().isEmpty());
        l.key(']');
        QVERIFY(!l.shows("Wordel"));
        QCOMPARE(wordsIn(l.p, "wd2.ddt"), (QStringList{"OX", "DOG"}));
    }

    void addingFromMyDatabase() {
        Lister l({"MUM"}, "5");
        const QByteArray before = l.p.readFile(WordFilePath("wd5.ddt"));
        l.openList();
        l.click("AddMyData");
        QCOMPARE(l.heard(), QStringList{voice("ono")});
        QCOMPARE(l.p.readFile(WordFilePath("wd5.ddt")), before);
        QVERIFY(l.listShown());
    }

    void addingToAFullMyDatabase() {
        Lister l({"CAT"});
        l.p.writeFile(WordFilePath("wd5.ddt"), databaseBytes(QStringList(998, "MUM"), 'A'));
        const QByteArray before = l.p.readFile(WordFilePath("wd5.ddt"));
        l.openList();
        l.click("AddMyData");
        QVERIFY(l.shows("Noroom"));
        QVERIFY(!l.listShown());
        QCOMPARE(l.p.readFile(WordFilePath("wd5.ddt")), before);
        l.click("Noroom");
        QVERIFY(l.atMenu());
    }

    // A copy that cannot be saved leaves MY database as it was, and says so.
    void aFailedCopyLeavesTheOldFile() {
        Lister l({"CAT"});
        const QByteArray before = FreshDatabase().bytes();
        l.p.writeFile(WordFilePath("wd5.ddt"), before);
        l.openList();
        l.p.disk.failFrom(2, ENOSPC);
        l.click("AddMyData");
        l.p.disk.heal();
        QCOMPARE(l.p.readFile(WordFilePath("wd5.ddt")), before);
        QVERIFY(l.p.leftovers().isEmpty());
        QCOMPARE(l.p.desktop.warnings.size(), 1);
    }

    // Emptying asks first; YES copies wd4.ddt, made again when it is missing.
    void emptyingMyDatabase_data() {
        QTest::addColumn<bool>("wd4There");
        QTest::newRow("wd4.ddt there") << true;
        QTest::newRow("wd4.ddt missing") << false;
    }
    void emptyingMyDatabase() {
        QFETCH(bool, wd4There);
        Lister l({"CAT"});
        l.p.writeFile(WordFilePath("wd5.ddt"), databaseBytes({"MUM", "DAD"}, 'A'));
        if (wd4There)
            l.p.writeFile(WordFilePath("wd4.ddt"), FreshDatabase().bytes());
        else
            QFile::remove(l.p.host(WordFilePath("wd4.ddt")));
        l.openList();
        l.click("ClearMyData");
        QVERIFY(l.shows("MYdel"));
        QVERIFY(!l.shows("Label10"));
        QVERIFY(l.listShown());
        QCOMPARE(l.heard(), QStringList{voice("twang6")});
        l.click("MYdelno");
        QVERIFY(!l.shows("MYdel"));
        QVERIFY(l.shows("Label10"));
        QCOMPARE(wordsIn(l.p, "wd5.ddt"), (QStringList{"MUM", "DAD"}));
        l.click("ClearMyData");
        l.click("MYdelyes");
        QVERIFY(l.atMenu());
        QCOMPARE(l.p.readFile(WordFilePath("wd5.ddt")).size(), 20979);
        QCOMPARE(l.p.readFile(WordFilePath("wd5.ddt")), l.p.readFile(WordFilePath("wd4.ddt")));
        QCOMPARE(wordsIn(l.p, "wd5.ddt"), QStringList{"CLOCK"});
    }

    // Deleting CAT from database 1 takes it out of MY database too and deletes
    // its media, none of CATS's; the word that followed is shown.
    void deletingFromDatabaseOne() {
        Lister l({"CAT", "DOG", "CATS"}, "1");
        l.p.writeFile(WordFilePath("wd5.ddt"), databaseBytes({"CLOCK", "CATS", "MUM", "DAD", "CAT"}, 'A'));
        QByteArray wd = l.p.readFile(WordFilePath("wd.ddt"));
        wd[21 + 12] = 'E';  // DOG's own language stays
        l.p.writeFile(WordFilePath("wd.ddt"), wd);
        for (const char* f : {"CAT.avi", "cat.bmp", "CATS.jpg", "CATS.wav", "CATS1.wav", "CATS.avi", "CAT1.wav"})
            l.p.writeFile(av(f), "x");
        l.click("Label7");
        QCOMPARE(l.caption("Wordel"), QStringLiteral("         DELETE THIS WORD?"));
        QVERIFY(l.shows("Wordelyes"));
        QCOMPARE(l.heard(), QStringList{voice("twang6")});
        l.afterSound();
        l.click("Wordelyes");
        QCOMPARE(wordsIn(l.p, "wd.ddt"), (QStringList{"DOG", "CATS"}));
        QCOMPARE(langsIn(l.p, "wd.ddt").left(2), QByteArray("EA"));
        QCOMPARE(wordsIn(l.p, "wd5.ddt"), (QStringList{"CLOCK", "CATS", "MUM", "DAD"}));
        QStringList left = QDir(l.p.host("c:\\qarvix\\av")).entryList(QDir::Files);
        QStringList expected{"CATS.avi", "CATS.jpg", "CATS.wav", "CATS1.wav",
                             "DOG.avi",  "DOG.jpg",  "DOG.wav",  "DOG1.wav"};
        QCOMPARE(left, expected);
        QCOMPARE(l.caption("Label1"), "  " + StarsRow(3));
        QCOMPARE(l.spell().currentIndex(), 2);
        QVERIFY(!l.shows("Wordel"));
        QCOMPARE(l.spell().listFilled(), 0);
    }

    // The database is saved before the media go: when it cannot be, the word
    // and every file of it stay, and the parent is told.
    void aFailedDeleteKeepsTheMedia() {
        Lister l({"CAT", "DOG"});
        const QByteArray before = l.p.readFile(WordFilePath("wd2.ddt"));
        const QStringList media = QDir(l.p.host("c:\\qarvix\\av")).entryList(QDir::Files);
        l.click("Label7");
        l.p.disk.failFrom(1, ENOSPC);
        l.click("Wordelyes");
        l.p.disk.heal();
        QCOMPARE(l.p.readFile(WordFilePath("wd2.ddt")), before);
        QCOMPARE(QDir(l.p.host("c:\\qarvix\\av")).entryList(QDir::Files), media);
        QCOMPARE(l.p.desktop.warnings.size(), 1);
        QVERIFY(l.p.leftovers().isEmpty());
    }

    // From MY database the word goes, its media stay, and the screen leaves.
    void deletingFromMyDatabase() {
        Lister l({"CLOCK", "MUM", "DAD"}, "5");
        l.key('+');
        l.p.clock.advance(400);
        l.key(']');
        QCOMPARE(l.caption("Wordel"), QStringLiteral("        DELETE THIS WORD?"));
        l.click("Wordelyes");
        QVERIFY(l.atMenu());
        QCOMPARE(wordsIn(l.p, "wd5.ddt"), (QStringList{"CLOCK", "DAD"}));
        QVERIFY(l.p.exists(av("MUM.jpg")));
        QVERIFY(l.p.exists(av("MUM.wav")));
    }

    void clockIsNeverDeleted() {
        Lister l({"CLOCK", "DOG"});
        const QByteArray before = l.p.readFile(WordFilePath("wd2.ddt"));
        l.click("Label7");
        QVERIFY(l.shows("WordNo"));
        QVERIFY(!l.shows("Wordel"));
        l.click("WordNo");
        QVERIFY(l.shows("WordNo"));
        QCOMPARE(l.p.readFile(WordFilePath("wd2.ddt")), before);
        QVERIFY(l.p.exists(av("CLOCK.jpg")));
    }

    // Deleting the only word beside CLOCK leaves CLOCK, shown next.
    void deletingTheLastWordButClock() {
        Lister l({"CLOCK", "DOG"});
        l.key('+');
        l.p.clock.advance(400);
        l.click("Label7");
        l.click("Wordelyes");
        QCOMPARE(wordsIn(l.p, "wd2.ddt"), QStringList{"CLOCK"});
        QCOMPARE(l.caption("Label1"), "  " + StarsRow(5));
        QVERIFY(!l.p.exists(av("DOG.jpg")));
    }

    // A stored word that is no plain run of letters deletes no file at all.
    void hostileWordsDeleteNoMedia_data() {
        QTest::addColumn<QString>("word");
        QTest::newRow("a pattern") << "*";
        QTest::newRow("a pattern with letters") << "CA?";
        QTest::newRow("up a folder") << "..";
        QTest::newRow("a path") << "..\\WD\\WD";
        QTest::newRow("a slash") << "../wd/wd";
        QTest::newRow("a blank inside") << "CA T";
    }
    void hostileWordsDeleteNoMedia() {
        QFETCH(QString, word);
        Lister l({"DOG"});
        l.p.writeFile(WordFilePath("wd2.ddt"), databaseBytes({word, "DOG"}, 'A'));
        l.p.writeFile(WordFilePath("wc.ddt"), databaseBytes({}, 'A'));
        l.key(27);
        l.visit("frmSpell");
        l.p.writeFile(av("CAT.jpg"), "x");
        const QStringList media = QDir(l.p.host("c:\\qarvix\\av")).entryList(QDir::Files);
        const QStringList words = QDir(l.p.host("c:\\qarvix\\wd")).entryList(QDir::Files);
        l.click("Label7");
        l.click("Wordelyes");
        QCOMPARE(wordsIn(l.p, "wd2.ddt"), QStringList{"DOG"});
        QCOMPARE(QDir(l.p.host("c:\\qarvix\\av")).entryList(QDir::Files), media);
        QCOMPARE(QDir(l.p.host("c:\\qarvix\\wd")).entryList(QDir::Files), words);
    }

    // Closing the question leaves everything as it was.
    void answeringNo() {
        Lister l;
        const QByteArray before = l.p.readFile(WordFilePath("wd2.ddt"));
        l.openList();
        l.click("Label7");
        QVERIFY(!l.listShown());
        l.click("Wordelno");
        QVERIFY(!l.shows("Wordel"));
        QVERIFY(!l.shows("Wordelyes"));
        QCOMPARE(l.p.readFile(WordFilePath("wd2.ddt")), before);
    }
};

QTEST_MAIN(TestWordList)
#include "tst_wordlist.moc"
