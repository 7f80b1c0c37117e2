#pragma once
// One flash-word player opened as the flash-word menu opens it (shown over the
// main menu, then its timer started), on a database the test writes, with a
// short voice and a small picture for every word unless a test takes them away.

#include "ScreenDriver.h"
#include "common/SoundNames.h"
#include "common/WordFiles.h"
#include "platform/FileTable.h"
#include "platform/Platform.h"

#include <QBuffer>
#include <QImage>
#include <QMap>
#include <QTest>

Q_DECLARE_METATYPE(tamblo::Build)

namespace tamblo::test::flash {

using namespace tamblo::test;

// A word's media as the players name them.
inline QString av(const QString& name) { return QStringLiteral("c:/qarvix/av/") + name; }

// Record number -> word; every other record of the 999 is free.
using Words = QMap<int, QString>;

// The given words at records 1, 2, 3, ...
inline Words packed(const QStringList& words) {
    Words w;
    for (int i = 0; i < words.size(); ++i) w.insert(i + 1, words.at(i));
    return w;
}

// n words, W01, W02, ...
inline QStringList numbered(int n) {
    QStringList w;
    for (int i = 1; i <= n; ++i) w << QStringLiteral("W%1").arg(i, 2, 10, QLatin1Char('0'));
    return w;
}

inline QByteArray smallJpeg() {
    QImage image(32, 24, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

struct Player : ScreenDriver {
    explicit Player(const char* screen, const Words& words = packed({"CAT", "DOG", "SUN"}), char lang = kLangUS,
                    Build b = Build::Large, const char* choice = "2")
        : ScreenDriver(b, {}, lang), lang_(lang) {
        p.desktop.size = b == Build::Large ? QSize(1280, 1024) : QSize(1024, 768);
        // The main menu stays loaded behind the word screens.
        rt.show(rt.screen(QStringLiteral("frmMain")));
        writeDatabase("wd2.ddt", words);
        choose(choice);
        visit(screen);
    }

    // Shows the player as the flash-word menu does, and starts its timer.
    void visit(const char* screen) {
        flushDeletes();
        open(screen, "frmMain");
        s->timer(QStringLiteral("Timer1")).setEnabled(true);
        opened = p.clock.nowMs();
    }

    // All 999 records, with a 40 ms voice in both languages and a picture for
    // each word.
    void writeDatabase(const char* file, const Words& words) {
        static const QByteArray voice = makeWav(40), jpeg = smallJpeg();
        FileTable& f = *sys().files;
        f.close(2);
        f.openRandom(2, WordFilePath(file), WordRecord::kSize);
        for (int n = 1; n <= kDatabaseRecords; ++n) {
            WordRecord r = WordRecord::fresh(words.value(n, FreeSlotMarker()));
            r.lang = lang_;  // as every record of an installed database 1 carries it
            PutRecord(2, n, r);
        }
        f.close(2);
        for (const QString& w : words) {
            p.writeFile(av(w + ".wav"), voice);
            p.writeFile(av(w + "1.wav"), voice);
            p.writeFile(av(w + ".jpg"), jpeg);
        }
    }

    // Record 1 of the choice file, as a database menu writes it.
    void choose(const char* word) {
        FileTable& f = *sys().files;
        f.close(2);
        f.openRandom(2, WordFilePath("datab.ddt"), WordRecord::kSize);
        PutRecord(2, 1, WordRecord::fresh(QLatin1String(word)));
        f.close(2);
    }

    // Only the setting's byte of wd.ddt, so database 1's words stay.
    void setLanguage(char lang) {
        FileTable& f = *sys().files;
        f.close(2);
        f.openRandom(2, WordFilePath("wd.ddt"), WordRecord::kSize);
        WordRecord r = GetRecord(2, 1);
        r.lang = lang;
        PutRecord(2, 1, r);
        f.close(2);
    }

    // Moves the clock to `ms` after the player was opened.
    void runTo(qint64 ms) { p.clock.advance(opened + ms - p.clock.nowMs()); }
    // Lets the word's voice end; the manual players' timer does nothing meanwhile.
    void quiet() { p.clock.advance(50); }
    // Enter once the voice that plays has ended.
    void enter() {
        quiet();
        key(13);
    }

    Picture& image() { return s->picture(QStringLiteral("Image1")); }

    // What the stage shows: the big word ("CAT"), the word under its picture
    // ("CAT+pic", or "CAT+none" over an empty stage), or "" for nothing.
    QString view() {
        if (shows("Label4")) return caption("Label4").trimmed();
        const bool pictureShown = image().isVisibleTo(s->window());
        const QString under = shows("Label2") ? caption("Label2").trimmed() : QString();
        if (!pictureShown) return under;
        return under + (image().isEmpty() ? "+none" : "+pic");
    }

    // A click at a point of the window, in twips: whatever shows on top there takes it.
    void clickAt(int leftTwips, int topTwips) {
        const QPoint at(rt.table().toPixels(leftTwips), rt.table().toPixels(topTwips));
        QWidget* top = s->window()->childAt(at);
        if (top)
            QTest::mouseClick(top, Qt::LeftButton, {}, top->mapFrom(s->window(), at));
        else
            QTest::mouseClick(s->window(), Qt::LeftButton, {}, at);
    }
    // No control shows at that point: a click there is the screen's own.
    bool bareAt(int leftTwips, int topTwips) {
        return !s->window()->childAt(QPoint(rt.table().toPixels(leftTwips), rt.table().toPixels(topTwips)));
    }

    bool atMenu() { return !s->isLoaded() && rt.screen(QStringLiteral("frmMain")).isShown(); }

    qint64 opened = 0;

private:
    char lang_;
};

}  // namespace tamblo::test::flash
