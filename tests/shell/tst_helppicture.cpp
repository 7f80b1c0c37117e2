// The help screen's painted alphabet frieze keeps off every control of the
// screen, in both builds, so no label or button hides part of a letter.

#include "BuildTables.h"
#include "Frieze.h"

#include <QTest>

#include <algorithm>

using namespace tamblo;
using tamblo::art::FriezeLetter;

Q_DECLARE_METATYPE(tamblo::Build)

namespace {
QList<int> places(const QList<FriezeLetter>& letters) {
    QList<int> p;
    for (const FriezeLetter& l : letters) p << l.place;
    return p;
}
}  // namespace

class TestHelpPicture : public QObject {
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
};

QTEST_MAIN(TestHelpPicture)
#include "tst_helppicture.moc"
