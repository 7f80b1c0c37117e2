#include "ScreenDriver.h"

#include "common/SoundNames.h"

#include <QDir>
#include <QKeyEvent>
#include <QTest>

namespace tamblo::test {

ScreenDriver::ScreenDriver(Build build, const QStringList& stubs, char lang)
    : ScreenDriver(buildTable(build, stubs), build, lang, stubs) {}

ScreenDriver::ScreenDriver(LayoutTable table, Build build, char lang, const QStringList& stubs) : rt(std::move(table)) {
    addScreens(rt, build, stubs);
    rt.EndOnUnload = -1;
    writeLanguage(lang);
}

void ScreenDriver::open(const char* screen, const char* from) {
    Screen& menu = rt.screen(QLatin1String(from));
    rt.show(menu);
    s = &rt.screen(QLatin1String(screen));
    rt.show(*s);
    rt.hide(menu);
}

void ScreenDriver::key(char c) {
    const int k = c == 27 ? int(Qt::Key_Escape) : c == 13 ? int(Qt::Key_Return) : QChar(c).toUpper().unicode();
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, QString(QChar(c)));
    QCoreApplication::sendEvent(s->window(), &press);
}

void ScreenDriver::click(const char* control) {
    QWidget* top = s->window()->childAt(s->label(QLatin1String(control)).geometry().center());
    QVERIFY2(top, control);
    QTest::mouseClick(top, Qt::LeftButton);
}

void ScreenDriver::act(const QString& action) {
    if (action.size() == 1)
        key(action.at(0).toLatin1());
    else
        click(qPrintable(action));
}

QStringList ScreenDriver::heard() {
    const QStringList h = p.output.played;
    p.output.played.clear();
    return h;
}

Label& ScreenDriver::tile(QChar c) { return s->label(QStringLiteral("Lbl") + c); }

QString ScreenDriver::caption(const char* control) { return s->label(QLatin1String(control)).caption(); }

bool ScreenDriver::shows(const char* control) { return s->label(QLatin1String(control)).isVisibleTo(s->window()); }

QString ScreenDriver::marks() {
    QString m;
    for (const char* level : {"speednormal", "speedslow1", "speedslow2", "speedslow3"}) {
        const bool plain = shows(level);
        const bool lit = shows(qPrintable(QString(level) + "on"));
        m += plain == lit ? '?' : lit ? '*' : '-';
    }
    return m;
}

void ScreenDriver::loseWordFolder() { QDir(p.dir.path() + QStringLiteral("/qarvix/wd")).removeRecursively(); }

void ScreenDriver::writeSpokenLetters(int ms) {
    const QString wave = QString::fromLatin1(kWaveFolder);
    QStringList names{QStringLiteral("FZ"), QStringLiteral("FZe")};
    for (QChar c : kAlphabet) names << c << c + QStringLiteral("e");
    names << ErrorSoundList();
    for (const QString& n : names) p.writeWav(wave + n + QStringLiteral(".wav"), ms);
}

void ScreenDriver::flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

QString ScreenDriver::speedMarks() {
    QString m;
    for (const char* level : {"speednormal", "speedslow1", "speedslow2", "speedslow3"}) {
        const bool plain = shows(level);
        const bool lit = shows(qPrintable(QString::fromLatin1(level) + QStringLiteral("on")));
        m += plain == lit ? QLatin1Char('?') : lit ? QLatin1Char('*') : QLatin1Char('-');
    }
    return m;
}

qint64 ScreenDriver::runUntilLeft() {
    for (int i = 0; i < 4000 && s->isLoaded(); ++i) p.clock.advance(100);
    return p.clock.nowMs();
}

}  // namespace tamblo::test
