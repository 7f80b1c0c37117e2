#pragma once
// The word-creation screen on a build's real table, opened over the main menu
// as the creation menu opens it, with drives and folders of the test's own: a
// home folder with pictures, sounds and videos, and drive C with the
// program's templates.

#include "../words/WordsFixture.h"
#include "words/create/frmnamespell.h"

#include <QDir>
#include <QListWidget>

namespace tamblo::test::create {

using namespace tamblo::test::words;

inline const QStringList kOtherScreens{"frmSpell", "frmWordsA", "frmWordsAc", "frmWordsM", "frmWordsMc"};
inline const QString kApp = QStringLiteral("0plimko1280share214");

inline QStringList sorted(QStringList l) {
    l.sort();
    return l;
}

struct CreateDriver : WordsDriver {
    explicit CreateDriver(Build b = Build::Large) : WordsDriver(b, kOtherScreens) {
        for (const char* t : {"sample.jpg", "word.jpg", "name.jpg"}) writePicture(QStringLiteral("c:/qarvix/wd/") + t);
        for (const char* t : {"name.wav", "sample.wav", "pop.wav", "harp.wav", "blank.wav"})
            p.writeWav(QStringLiteral("c:/qarvix/wd/") + t, 40);
        p.writeWav(QStringLiteral("c:/qarvix/wv/blank.wav"), 10);
        for (const char* t : {"sample.avi", "WellDone.avi", "VeryGood.avi", "NoVideo.avi"})
            p.writeFile(QStringLiteral("c:/qarvix/wd/") + t, "RIFF video");
    }

    // Writes the choice file as the creation menu would, then opens the screen.
    void open(const QByteArray& choice = "1") {
        writeWords("datab.ddt", rec(choice));
        Screen& main = rt.screen(QStringLiteral("frmMain"));
        rt.hide(main);
        s = &rt.screen(QStringLiteral("frmnamespell"));
        rt.show(*s);
    }
    frmnamespell& screen() { return static_cast<frmnamespell&>(rt.screen(QStringLiteral("frmnamespell"))); }

    // A file in the home folder (drive H), made with its folders.
    QString home(const QString& path) const { return p.outside.path() + QStringLiteral("/home/") + path; }
    void writeHome(const QString& path, const QByteArray& bytes) const {
        QDir().mkpath(QFileInfo(home(path)).path());
        QFile f(home(path));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    void writePicture(const QString& drivePath) const {
        QImage img(32, 24, QImage::Format_RGB32);
        img.fill(Qt::darkGreen);
        QVERIFY(img.save(p.host(drivePath), "JPG"));
    }
    void writeHomePicture(const QString& path) const {
        QDir().mkpath(QFileInfo(home(path)).path());
        QImage img(32, 24, QImage::Format_RGB32);
        img.fill(Qt::blue);
        QVERIFY(img.save(home(path), "JPG"));
    }
    // A white GIF of one pixel; Qt reads GIF but does not write it.
    void writeHomeGif(const QString& path) const {
        writeHome(path, QByteArray("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00"
                                   ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                                   35));
    }

    QListWidget& listBox(const char* name) { return s->list(QLatin1String(name)); }
    QStringList items(const char* name) { return s->list(QLatin1String(name)).items(); }
    bool listShown(const char* name) { return s->list(QLatin1String(name)).isVisibleTo(s->window()); }
    // The item's place in its list, scrolled into view.
    QPoint itemPoint(const char* list, const QString& text) {
        QListWidget& box = listBox(list);
        for (int i = 0; i < box.count(); ++i) {
            if (box.item(i)->text() != text) continue;
            box.scrollToItem(box.item(i));
            return box.visualItemRect(box.item(i)).center();
        }
        return {-1, -1};
    }
    // A click on the item of a list, as the parent's mouse gives it.
    void pick(const char* list, const QString& text) {
        const QPoint at = itemPoint(list, text);
        QVERIFY2(at.x() >= 0, qPrintable(QLatin1String(list) + QStringLiteral(": no ") + text));
        QTest::mouseClick(listBox(list).viewport(), Qt::LeftButton, {}, at);
    }
    void doubleClick(const char* list, const QString& text) {
        const QPoint at = itemPoint(list, text);
        QVERIFY2(at.x() >= 0, qPrintable(QLatin1String(list) + QStringLiteral(": no ") + text));
        QTest::mouseDClick(listBox(list).viewport(), Qt::LeftButton, {}, at);
    }
    QString setting(const char* section) {
        return p.settings.read(kApp, QLatin1String(section), QStringLiteral("Path"));
    }
    void remember(const char* section, const QString& folder) {
        p.settings.write(kApp, QLatin1String(section), QStringLiteral("Path"), folder);
    }
    // The controls shown of those named, sorted.
    QStringList shownOf(const QStringList& names) {
        QStringList out;
        for (const QString& n : names) {
            if (s->control(n).isVisibleTo(s->window())) out << n;
        }
        out.sort();
        return out;
    }
    QStringList allControls() {
        QStringList out;
        for (const ControlSpec& c : rt.table().screen(s->name())->controls) out << c.name;
        return out;
    }
};

}  // namespace tamblo::test::create
