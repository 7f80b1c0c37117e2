// The word-creation screen's rows in both builds' tables.

#include "BuildTables.h"
#include "common/Layout.h"

#include <QTest>

using namespace tamblo;

Q_DECLARE_METATYPE(tamblo::Build)

class TestCreateLayout : public QObject {
    Q_OBJECT
private slots:
    void placeholder() {}
};

QTEST_MAIN(TestCreateLayout)
#include "tst_createlayout.moc"
