// The launcher's notice on screens of every size and scale that no build fits:
// its picture, the title painted in it, its text and its Quit button all lie
// wholly on the screen, shrunk together by one factor, and Quit still ends it.
// A scale is the toolkit's from its start, so each screen is shown by this
// program started again on it, which prints where each part lies.

#include "ScreenEnvironment.h"
#include "TestPlatform.h"
#include "common/BuildRule.h"
#include "common/Screen.h"
#include "launcher/frmMain.h"
#include "platform/Desktop.h"
#include "platform/DriveMap.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace tamblo;

namespace {

constexpr const char* kShow = "--show-notice";
// The font of the notice's text in the table, in window pixels (12 points).
constexpr int kTextPixels = 16;

LayoutTable launcherTable() { return LayoutTable::fromFile(QStringLiteral(TAMBLO_LAYOUTS "/launcher.json")); }

// The title's box in the launcher's picture, in the picture's pixels.
QRect titleBox(const LayoutTable& table) {
    QFile f(QStringLiteral(TAMBLO_LAYOUTS "/launcher.json"));
    if (!f.open(QIODevice::ReadOnly)) qFatal("cannot read the launcher's table");
    const QJsonArray items = QJsonDocument::fromJson(f.readAll())["pictures"]["launcher"]["items"].toArray();
    for (const QJsonValue& item : items) {
        if (item["type"].toString() != QLatin1String("title")) continue;
        const QJsonArray p = item["place"].toArray();
        return {table.toPixels(p[0].toInt()), table.toPixels(p[1].toInt()), table.toPixels(p[2].toInt()),
                table.toPixels(p[3].toInt())};
    }
    qFatal("the launcher's picture has no title");
    return {};
}

QRect scaled(const QRect& r, double f) {
    return QRect(QPoint(qRound(r.left() * f), qRound(r.top() * f)),
                 QPoint(qRound((r.left() + r.width()) * f) - 1, qRound((r.top() + r.height()) * f) - 1));
}

QJsonArray toJson(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }
QRect toRect(const QJsonValue& v) { return {v[0].toInt(), v[1].toInt(), v[2].toInt(), v[3].toInt()}; }

// How far a part of the window's grab is from the same part of the design
// picture shrunk to the window: the mean difference of a colour channel.
double differenceFromDesign(const QImage& grab, const QImage& design, const QRect& part) {
    const QRect r = part.intersected(grab.rect()).intersected(design.rect());
    if (r.isEmpty()) return 255;
    qint64 sum = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb a = grab.pixel(x, y), b = design.pixel(x, y);
            sum += qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
        }
    return double(sum) / (3.0 * r.width() * r.height());
}

// The child: the launcher's window on this process's screen, as plimko-notice
// shows it, and where its parts lie, in one line of JSON.
int showAndMeasure(int argc, char** argv) {
    QApplication app(argc, argv);
    test::TestPlatform p;
    DriveMap drive(QDir::tempPath());
    p.desktop.size = SystemDesktop(drive).screenSize();
    Runtime rt(launcherTable());
    rt.add(std::make_unique<launcher::frmMain>());
    Screen& main = rt.screen("frmMain");
    rt.guard([&] { rt.show(main); });
    QJsonObject out{{"started", p.desktop.started.join(',')}};
    if (main.isShown()) {
        const LayoutTable& t = rt.table();
        QWidget* w = main.window();
        const QScreen* screen = QGuiApplication::primaryScreen();
        const double ratio = screen->devicePixelRatio();
        const double f = double(w->width()) / t.innerPixels(*t.screen("frmMain")).width();
        const QPoint origin = w->mapToGlobal(QPoint(0, 0));
        const QRect title = scaled(titleBox(t), f);
        Label& text = main.label("wrongres");
        Label& quit = main.label("lblQuit");
        // The grab and the design, both in the screen's own pixels.
        const QImage grab = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage picture(QStringLiteral(":/pictures/launcher.jpg"));
        const QImage design =
            picture.scaled(picture.size() * (f * ratio), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_RGB32);
        const auto inDevice = [ratio](const QRect& r) { return scaled(r, ratio); };
        out.insert("screen", toJson(screen->availableGeometry()));
        out.insert("window", toJson(w->frameGeometry()));
        out.insert("picture", toJson(QRect(origin, w->size())));
        out.insert("title", toJson(title.translated(origin)));
        out.insert("text", toJson(text.geometry().translated(origin)));
        out.insert("quit", toJson(quit.geometry().translated(origin)));
        out.insert("textFits", text.heightForWidth(text.width()) <= text.height());
        out.insert("textPixels", text.font().pixelSize());
        out.insert("titleDiff", differenceFromDesign(grab, design, inDevice(title)));
        out.insert("quitDiff", differenceFromDesign(grab, design, inDevice(quit.geometry())));
        QTest::mouseClick(&quit, Qt::LeftButton);
        out.insert("quitEnds", p.desktop.exits == 1);
    }
    std::printf("%s\n", QJsonDocument(out).toJson(QJsonDocument::Compact).constData());
    return 0;
}

}  // namespace

class TestNotice : public QObject {
    Q_OBJECT
private slots:
    void wholeAtEveryScale_data() {
        QTest::addColumn<QSize>("screen");   // in the device's own pixels
        QTest::addColumn<QString>("scale");  // QT_SCALE_FACTOR; empty: none
        QTest::addColumn<QString>("started");
        const QString none;
        QTest::newRow("1280x1024") << QSize(1280, 1024) << none << kLargeProgram;
        QTest::newRow("1280x1024 scaled by 2") << QSize(1280, 1024) << "2" << none;
        QTest::newRow("1280x1024 scaled by 3") << QSize(1280, 1024) << "3" << none;
        QTest::newRow("1280x1024 scaled by 4") << QSize(1280, 1024) << "4" << none;
        QTest::newRow("1024x768") << QSize(1024, 768) << none << kSmallProgram;
        QTest::newRow("1024x768 scaled by 2") << QSize(1024, 768) << "2" << none;
        QTest::newRow("1024x768 scaled by 4") << QSize(1024, 768) << "4" << none;
        QTest::newRow("800x600, room for all") << QSize(800, 600) << none << none;
        QTest::newRow("640x480") << QSize(640, 480) << none << none;
    }
    void wholeAtEveryScale() {
        QFETCH(QSize, screen);
        QFETCH(QString, scale);
        QFETCH(QString, started);
        const QJsonObject got = showOn(screen, scale);
        QCOMPARE(got["started"].toString(), started);
        if (!started.isEmpty()) {
            QVERIFY(!got.contains("window"));
            return;
        }
        const QRect on = toRect(got["screen"]);
        const QRect window = toRect(got["window"]);
        const QRect picture = toRect(got["picture"]);
        QVERIFY2(on.contains(window), qPrintable(QString::fromUtf8(QJsonDocument(got).toJson())));
        const LayoutTable t = launcherTable();
        const ScreenSpec& spec = *t.screen("frmMain");
        const double f = double(picture.width()) / t.innerPixels(spec).width();
        // One factor for the whole window, never above its own size: as large
        // as the screen has room for, across or down, its frame included.
        const QSize inner = t.innerPixels(spec), frame = t.outerPixels(spec) - inner;
        QVERIFY(qAbs(inner.height() * f - picture.height()) <= 1);
        QVERIFY(f <= 1);
        if (f < 1)
            QVERIFY(picture.width() + frame.width() >= on.width() - 1 ||
                    picture.height() + frame.height() >= on.height() - 1);
        if (screen == QSize(800, 600)) QCOMPARE(f, 1.0);
        for (const char* part : {"picture", "title", "text", "quit"}) {
            const QRect r = toRect(got[part]);
            QVERIFY2(on.contains(r) && picture.contains(r), part);
        }
        // The controls shrink with the picture, each to its own place in it.
        for (const char* control : {"wrongres", "lblQuit"}) {
            const QRect want = scaled(t.pixels(*spec.control(control)), f);
            const QRect r = toRect(got[control == QLatin1String("wrongres") ? "text" : "quit"]);
            const QRect in = r.translated(-picture.topLeft());
            QVERIFY2(qAbs(in.left() - want.left()) <= 1 && qAbs(in.top() - want.top()) <= 1 &&
                         qAbs(in.right() - want.right()) <= 1 && qAbs(in.bottom() - want.bottom()) <= 1,
                     control);
        }
        // The picture's title and its Quit key show where the picture puts them.
        QVERIFY2(got["titleDiff"].toDouble() < 8, qPrintable(QString::number(got["titleDiff"].toDouble())));
        QVERIFY2(got["quitDiff"].toDouble() < 8, qPrintable(QString::number(got["quitDiff"].toDouble())));
        // The text is whole in its box, in a font shrunk with the rest.
        QVERIFY(got["textFits"].toBool());
        QVERIFY2(got["textPixels"].toInt() <= qRound(kTextPixels * f) &&
                     got["textPixels"].toInt() >= qRound(kTextPixels * f) - 2,
                 qPrintable(QString::number(got["textPixels"].toInt())));
        QVERIFY(got["quitEnds"].toBool());
    }

private:
    // This program started again on a screen of `size` device pixels scaled by `scale`.
    static QJsonObject showOn(const QSize& size, const QString& scale) {
        QTemporaryDir dir;
        QProcess child;
        child.setProcessEnvironment(test::screenEnvironment(dir, size, 96, scale));
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {kShow});
        if (!child.waitForFinished(20000)) child.kill();
        return QJsonDocument::fromJson(child.readAllStandardOutput()).object();
    }
};

int main(int argc, char** argv) {
    if (argc > 1 && qstrcmp(argv[1], kShow) == 0) return showAndMeasure(argc, argv);
    QCoreApplication app(argc, argv);
    TestNotice test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_notice.moc"
