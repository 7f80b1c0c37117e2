// What the launcher reads of the desktop before any toolkit starts: whether the
// environment leaves the toolkit unscaled on X, and the DPI the desktop forces;
// and how the launcher hands over to its toolkit part, or says it is missing.

#include "launcher/XScreen.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <optional>
#include <string>
#include <variant>
#include <vector>

using namespace tamblo::launcher;

// Registering std::optional<double> lets the DPI columns tell three cases apart. A disengaged
// optional is a value the reader rejects, while 0.0 is the answer the rows give when nothing
// forces a DPI.
Q_DECLARE_METATYPE(std::optional<double>)

namespace {

// An XSETTINGS property: `settings` of integers and strings, in the byte order asked.
struct Setting {
    // The setting's name, written after a 16-bit length and padded to a multiple of four bytes.
    QByteArray name;
    // The alternative held here picks the setting's type byte in xsettings(): 0 for an integer, 1
    // for a string.
    std::variant<qint32, QByteArray> value;
};

// Builds a 12-byte header of byte order, serial and count, then one record per setting. For
// example, {"Xft/DPI", 96 * 1024} takes 4 bytes of type and name length, 7 of name plus 1 of
// padding, a 4-byte serial and a 4-byte value, 20 bytes in all.
QByteArray xsettings(const std::vector<Setting>& settings, bool bigEndian = false) {
    QByteArray out;
    auto u32 = [&](quint32 v) {
        char b[4];
        bigEndian ? qToBigEndian(v, b) : qToLittleEndian(v, b);
        out.append(b, 4);
    };
    auto u16 = [&](quint16 v) {
        char b[2];
        bigEndian ? qToBigEndian(v, b) : qToLittleEndian(v, b);
        out.append(b, 2);
    };
    // Pads the whole buffer to a multiple of four. Every record begins on such a boundary, so this
    // is the same as padding the field just written.
    auto pad = [&] {
        while (out.size() % 4) out.append('\0');
    };
    // 'B' marks big-endian and 'l' little-endian. Three zero bytes then fill out the first 4-byte
    // unit.
    out.append(bigEndian ? 'B' : 'l').append(3, '\0');
    u32(7);  // serial
    u32(static_cast<quint32>(settings.size()));
    for (const Setting& s : settings) {
        // The type byte, then one unused zero byte before the name length.
        out.append(char(std::holds_alternative<qint32>(s.value) ? 0 : 1)).append('\0');
        u16(static_cast<quint16>(s.name.size()));
        out.append(s.name);
        // The name is padded before the setting's serial, so a reader has to skip the padding to
        // find the value.
        pad();
        u32(1);  // the setting's serial
        // An integer is its 32-bit value alone. A string carries a 32-bit length, then its bytes,
        // padded like the name.
        if (const auto* i = std::get_if<qint32>(&s.value)) {
            u32(static_cast<quint32>(*i));
        } else {
            const QByteArray& text = std::get<QByteArray>(s.value);
            u32(static_cast<quint32>(text.size()));
            out.append(text);
            pad();
        }
    }
    return out;
}

}  // namespace

class TestLauncher : public QObject {
    Q_OBJECT
private slots:
    void environment_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("fast");
        QTest::newRow("nothing set") << QByteArray() << QByteArray() << true;
        QTest::newRow("scale factor") << QByteArray("QT_SCALE_FACTOR") << QByteArray("2") << false;
        QTest::newRow("screen factors") << QByteArray("QT_SCREEN_SCALE_FACTORS") << QByteArray("1.5") << false;
        QTest::newRow("font dpi") << QByteArray("QT_FONT_DPI") << QByteArray("120") << false;
        QTest::newRow("platform xcb") << QByteArray("QT_QPA_PLATFORM") << QByteArray("xcb") << true;
        QTest::newRow("platform offscreen") << QByteArray("QT_QPA_PLATFORM") << QByteArray("offscreen") << false;
        QTest::newRow("wayland session") << QByteArray("XDG_SESSION_TYPE") << QByteArray("wayland") << false;
        QTest::newRow("x11 session") << QByteArray("XDG_SESSION_TYPE") << QByteArray("x11") << true;
        QTest::newRow("wayland display") << QByteArray("WAYLAND_DISPLAY") << QByteArray("wayland-0") << false;
    }
    // Each row sets at most one variable. The lambda answers only for that name, so every other
    // lookup finds nothing, and an empty name answers nothing at all.
    void environment() {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, value);
        QFETCH(bool, fast);
        const auto env = [&](const char* asked) -> std::optional<std::string> {
            if (name == asked) return value.toStdString();
            return std::nullopt;
        };
        // Only unset, xcb and an x11 session allow the fast path. Any scaling variable, the
        // offscreen platform or a Wayland session or display rules it out.
        QCOMPARE(environmentAllowsFastPath(env), fast);
    }

    void resources_data() {
        QTest::addColumn<QByteArray>("resources");
        QTest::addColumn<std::optional<double>>("dpi");
        // No resources at all give 0.0, meaning no forced DPI. An Xft.dpi entry that is empty,
        // unreadable or negative gives an empty optional instead.
        QTest::newRow("none") << QByteArray() << std::optional<double>(0.0);
        QTest::newRow("96 among others") << QByteArray("Xft.antialias:\t1\nXft.dpi:\t96\nXcursor.size:\t24\n")
                                         << std::optional<double>(96.0);
        QTest::newRow("doubled") << QByteArray("Xft.dpi: 192\n") << std::optional<double>(192.0);
        QTest::newRow("unreadable") << QByteArray("Xft.dpi:\tlarge\n") << std::optional<double>();
        QTest::newRow("empty") << QByteArray("Xft.dpi:\n") << std::optional<double>();
        QTest::newRow("negative") << QByteArray("Xft.dpi: -96\n") << std::optional<double>();
    }
    // The resource text is handed over as a std::string. Other entries, such as Xft.antialias in
    // the second row, must be passed over.
    void resources() {
        QFETCH(QByteArray, resources);
        QFETCH(std::optional<double>, dpi);
        QCOMPARE(forcedDpiOfResources(resources.toStdString()), dpi);
    }

    void settings_data() {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<std::optional<double>>("dpi");
        // XSETTINGS stores Xft/DPI in 1024ths of a dot per inch, so 96 * 1024 must read back as
        // 96.0. The theme string comes first, so the reader has to step over a padded string
        // record.
        const QByteArray themed = xsettings({{"Net/ThemeName", QByteArray("Adwaita")}, {"Xft/DPI", 96 * 1024}});
        QTest::newRow("no property") << QByteArray() << std::optional<double>(0.0);
        QTest::newRow("no dpi") << xsettings({{"Net/ThemeName", QByteArray("Adwaita")}}) << std::optional<double>(0.0);
        QTest::newRow("96 after a string") << themed << std::optional<double>(96.0);
        QTest::newRow("doubled") << xsettings({{"Xft/DPI", 192 * 1024}}) << std::optional<double>(192.0);
        QTest::newRow("big-endian") << xsettings({{"Xft/DPI", 144 * 1024}}, true) << std::optional<double>(144.0);
        // Dropping the last two bytes leaves the DPI value's 32 bits incomplete. This must give an
        // empty optional, not 0.0.
        QTest::newRow("cut short") << themed.left(themed.size() - 2) << std::optional<double>();
        // Twelve bytes, the size of a header, but the first byte is neither 'B' nor 'l'.
        QTest::newRow("no byte order") << QByteArray("x").append(11, '\0') << std::optional<double>();
    }
    void settings() {
        QFETCH(QByteArray, property);
        QFETCH(std::optional<double>, dpi);
        QCOMPARE(forcedDpiOfXSettings(property.toStdString()), dpi);
    }

    // Where the X server cannot tell (no display here), the toolkit part takes
    // the launcher's place with its arguments; without it, a message and an end.
    void handsOver_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no arguments") << QStringList();
        QTest::newRow("toolkit options") << QStringList{"-platform", "offscreen"};
    }
    // The script writes its $0 and arguments to "ran" beside itself and exits with 3. A code of 3
    // together with that file shows the launcher was replaced by plimko-notice with its own
    // arguments passed on.
    void handsOver() {
        QFETCH(QStringList, args);
        QTemporaryDir dir;
        // The launcher runs from the temporary folder, and plimko-notice is put into (or left out
        // of) that same folder. The paths the checks expect are all in it.
        const QString launcher = copyLauncher(dir);
        QFile part(dir.filePath("plimko-notice"));
        QVERIFY(part.open(QIODevice::WriteOnly));
        part.write("#!/bin/sh\necho \"$0\" \"$@\" >\"$(dirname \"$0\")/ran\"\nexit 3\n");
        part.close();
        // Without the owner's execute bit the script cannot be started.
        QVERIFY(part.setPermissions(part.permissions() | QFile::ExeOwner));
        QProcess p;
        runWithoutDisplay(p, launcher, args);
        QCOMPARE(p.exitCode(), 3);  // the part's own: it ran in the launcher's place
        QFile ran(dir.filePath("ran"));
        QVERIFY(ran.open(QIODevice::ReadOnly));
        // $0 is the full path in the temporary folder. The arguments follow it, joined by single
        // spaces, so the "no arguments" row expects the path alone.
        QCOMPARE(QString::fromLocal8Bit(ran.readAll()).trimmed(),
                 (QStringList{dir.filePath("plimko-notice")} + args).join(' '));
    }
    // With no plimko-notice beside it, the launcher must end with a nonzero code. Its error output
    // has to name the missing path and ask for a fresh install.
    void missingPart() {
        QTemporaryDir dir;
        const QString launcher = copyLauncher(dir);
        QProcess p;
        runWithoutDisplay(p, launcher, {});
        QVERIFY(p.exitCode() != 0);
        const QString said = QString::fromLocal8Bit(p.readAllStandardError());
        QVERIFY2(said.contains(dir.filePath("plimko-notice")) && said.contains("install ABC Tamblo again"),
                 qPrintable(said));
    }

private:
    static QString copyLauncher(const QTemporaryDir& dir) {
        const QString launcher = dir.filePath("plimko");
        // A failed copy ends the whole test run, not just the current test.
        if (!QFile::copy(QStringLiteral(TAMBLO_LAUNCHER), launcher)) qFatal("cannot copy the launcher");
        return launcher;
    }
    // With DISPLAY removed, no X server can be reached, and the launcher has to take the hand-over
    // path. The run may take up to ten seconds.
    static void runWithoutDisplay(QProcess& p, const QString& launcher, const QStringList& args) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");
        p.setProcessEnvironment(env);
        p.start(launcher, args);
        // A failure of QVERIFY or QCOMPARE here only returns from this helper. The calling test
        // then goes on to its own checks.
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    }
};

// Only a core application is set up: what is tested here runs before any toolkit window.
QTEST_GUILESS_MAIN(TestLauncher)
#include "tst_launcher.moc"
