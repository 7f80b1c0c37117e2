// What the picture painter places from the layout tables: the help screen's
// alphabet frieze keeps off every control, so no label or button hides part
// of a letter, and the painted keys of a row come out alike, on their hot
// spots and inside what covers them.

#include "BuildTables.h"
#include "Frieze.h"
#include "KeyRows.h"

#include <QTest>

#include <algorithm>

using namespace tamblo;
using tamblo::art::FriezeLetter;
using tamblo::art::KeySpot;

Q_DECLARE_METATYPE(tamblo::Build)

namespace {
QList<int> places(const QList<FriezeLetter>& letters) {
    QList<int> p;
    for (const FriezeLetter& l : letters) p << l.place;
    return p;
}
}  // namespace

class TestPictures : public QObject {
    Q_OBJECT
private slots:
    void friezeKeepsOffTheControls_data() {
        QTest::addColumn<Build>("build");
        QTest::newRow("1280x1024") << Build::Large;
        QTest::newRow("1024x768") << Build::Small;
    }
    void friezeKeepsOffTheControls() {
        QFETCH(Build, build);
        const LayoutTable t = test::buildTable(build);
        const ScreenSpec& help = *t.screen("frmHelp");
        const QRectF shown(QPointF(0, 0), t.innerPixels(help));
        const QList<QRectF> controls = art::controlRects(t, help);
        // The title, Exit, the paragraphs, the buttons and the notices that show later.
        QCOMPARE(controls.size(), int(help.controls.size()));
        const QList<FriezeLetter> all = art::friezeLetters(shown, {});
        const QList<FriezeLetter> letters = art::friezeLetters(shown, controls);
        for (const FriezeLetter& letter : letters) {
            QVERIFY(shown.contains(letter.path.boundingRect()));
            for (const QRectF& c : controls)
                QVERIFY2(!c.intersects(letter.path.boundingRect()), qPrintable(QString::number(letter.place)));
        }
        // Only the letters under controls go: the frieze still runs where the
        // paper is bare.
        QVERIFY(letters.size() < all.size());
        QVERIFY2(letters.size() >= all.size() / 3, qPrintable(QString::number(letters.size())));
    }

    // A control over a single letter takes out that letter and no other.
    void aLetterUnderAControlIsLeftOut() {
        const QRectF area(0, 0, 1000, 800);
        const QList<FriezeLetter> all = art::friezeLetters(area, {});
        QVERIFY(all.size() > 52);  // two rows of A to Z and the columns between them
        for (const int k : {0, 7, 30, int(all.size()) - 1}) {
            const QPointF centre = all.at(k).path.boundingRect().center();
            const QList<FriezeLetter> left = art::friezeLetters(area, {QRectF(centre, QSizeF(2, 2))});
            QList<int> expected = places(all);
            expected.removeOne(all.at(k).place);
            QCOMPARE(places(left), expected);
        }
    }

    // The alphabet bar of the upper-case screens: "+ Lower" has a shorter,
    // lower spot than its neighbours, yet its key is drawn like theirs, on
    // their line, in the middle of its spot across.
    void barKeysOfARowAreAlike() {
        const double h = 89, w = 97;
        const QList<KeySpot> row{{true, {240, 88, w, h}},
                                 {true, {352, 88, w, h}},
                                 {true, {800, 96, w, 81}},  // + Lower
                                 {true, {912, 88, w, h}},
                                 {true, {1024, 88, 89, h}}};
        const QList<QRectF> keys = art::keyPlaces(row, {});
        QCOMPARE(keys.size(), row.size());
        for (qsizetype i = 0; i < row.size(); ++i) {
            QCOMPARE(keys.at(i).size(), QSizeF(w, h));
            QCOMPARE(keys.at(i).top(), 88.0);
            QCOMPARE(keys.at(i).center().x(), row.at(i).spot.center().x());
        }
    }

    // Keys that only happen to lie near the same height, in columns of their
    // own, keep their own places; word keys keep their own widths.
    void keysNotInARowKeepTheirPlaces() {
        const QList<KeySpot> keys{{true, {32, 234, 160, 54}},   // Previous, on the left
                                  {true, {813, 222, 160, 60}},  // Delete, on the right
                                  {false, {100, 500, 177, 57}},
                                  {false, {300, 500, 257, 57}}};
        const QList<QRectF> drawn = art::keyPlaces(keys, {});
        for (qsizetype i = 0; i < keys.size(); ++i) QCOMPARE(drawn.at(i), keys.at(i).spot);
    }

    // The flash-word menu: the white cover hides Auto and Manual until a case
    // is chosen; the Auto spot sticks out 8 pixels to its left, its key does not.
    void aKeyLiesInsideItsCover() {
        const QRectF cover(536, 512, 465, 73);
        const QList<KeySpot> keys{{false, {528, 520, 177, 57}}, {false, {736, 520, 257, 57}}};
        const QList<QRectF> drawn = art::keyPlaces(keys, {cover, QRectF(0, 0, 20, 20)});
        for (qsizetype i = 0; i < keys.size(); ++i) {
            QVERIFY(cover.contains(drawn.at(i)));
            QCOMPARE(drawn.at(i).center(), keys.at(i).spot.center());
            QCOMPARE(drawn.at(i).height(), keys.at(i).spot.height());
        }
        QCOMPARE(drawn.at(0).width(), 2 * (keys.at(0).spot.center().x() - cover.left()));
        QCOMPARE(drawn.at(1), keys.at(1).spot);
    }
};

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
