// The drives stand-in, the settings store and the free-space figure.

#include <QTest>

class TestDrives : public QObject {
    Q_OBJECT
private slots:
    void placeholder() {}
};

QTEST_MAIN(TestDrives)
#include "tst_drives.moc"
