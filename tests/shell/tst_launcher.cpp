// What the launcher reads of the desktop before any toolkit starts: whether the
// environment leaves the toolkit unscaled on X, and the DPI the desktop forces.

#include "launcher/XScreen.h"

#include <QTest>
#include <QtEndian>

#include <optional>
#include <variant>
#include <vector>

using namespace tamblo::launcher;

Q_DECLARE_METATYPE(std::optional<double>)

namespace {

// An XSETTINGS property: `settings` of integers and strings, in the byte order asked.
struct Setting {
    QByteArray name;
    std::variant<qint32, QByteArray> value;
};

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
    auto pad = [&] {
        while (out.size() % 4) out.append('\0');
    };
    out.append(bigEndian ? 'B' : 'l').append(3, '\0');
    u32(7);  // serial
    u32(static_cast<quint32>(settings.size()));
    for (const Setting& s : settings) {
        out.append(char(std::holds_alternative<qint32>(s.value) ? 0 : 1)).append('\0');
        u16(static_cast<quint16>(s.name.size()));
        out.append(s.name);
        pad();
        u32(1);  // the setting's serial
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
    void environment() {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, value);
        QFETCH(bool, fast);
        const auto env = [&](const char* asked) -> std::optional<QByteArray> {
            if (name == asked) return value;
            return std::nullopt;
        };
        QCOMPARE(environmentAllowsFastPath(env), fast);
    }

    void resources_data() {
        QTest::addColumn<QByteArray>("resources");
        QTest::addColumn<std::optional<double>>("dpi");
        QTest::newRow("none") << QByteArray() << std::optional<double>(0.0);
        QTest::newRow("96 among others") << QByteArray("Xft.antialias:\t1\nXft.dpi:\t96\nXcursor.size:\t24\n")
                                         << std::optional<double>(96.0);
        QTest::newRow("doubled") << QByteArray("Xft.dpi: 192\n") << std::optional<double>(192.0);
        QTest::newRow("unreadable") << QByteArray("Xft.dpi:\tlarge\n") << std::optional<double>();
    }
    void resources() {
        QFETCH(QByteArray, resources);
        QFETCH(std::optional<double>, dpi);
        QCOMPARE(forcedDpiOfResources(resources), dpi);
    }

    void settings_data() {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<std::optional<double>>("dpi");
        const QByteArray themed = xsettings({{"Net/ThemeName", QByteArray("Adwaita")}, {"Xft/DPI", 96 * 1024}});
        QTest::newRow("no property") << QByteArray() << std::optional<double>(0.0);
        QTest::newRow("no dpi") << xsettings({{"Net/ThemeName", QByteArray("Adwaita")}}) << std::optional<double>(0.0);
        QTest::newRow("96 after a string") << themed << std::optional<double>(96.0);
        QTest::newRow("doubled") << xsettings({{"Xft/DPI", 192 * 1024}}) << std::optional<double>(192.0);
        QTest::newRow("big-endian") << xsettings({{"Xft/DPI", 144 * 1024}}, true) << std::optional<double>(144.0);
        QTest::newRow("cut short") << themed.left(themed.size() - 2) << std::optional<double>();
        QTest::newRow("no byte order") << QByteArray("x").append(11, '\0') << std::optional<double>();
    }
    void settings() {
        QFETCH(QByteArray, property);
        QFETCH(std::optional<double>, dpi);
        QCOMPARE(forcedDpiOfXSettings(property), dpi);
    }
};

QTEST_APPLESS_MAIN(TestLauncher)
#include "tst_launcher.moc"
