/*
 * Drives the program's screens in tests as a child would. The constructor builds a Runtime on the
 * build's table and adds its screens; key and mouse events then go to the current screen's window,
 * while the TestPlatform's fake clock is moved on by hand. key, hold and the script functions all
 * make their events with newKeyEvent. What the sound output recorded and which controls show are
 * read back for checks. s is set only by open, which must run before any method that uses the
 * current screen.
 */
#include "ScreenDriver.h"

#include "common/SoundNames.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QTest>

namespace tamblo::test {

// Builds the build's table with the stubs, then hands it to the other constructor.
ScreenDriver::ScreenDriver(Build build, const QStringList& stubs, char lang)
    : ScreenDriver(buildTable(build, stubs), build, lang, stubs) {}

ScreenDriver::ScreenDriver(LayoutTable table, Build build, char lang, const QStringList& stubs) : rt(std::move(table)) {
    addScreens(rt, build, stubs);
    rt.EndOnUnload = -1;
    writeLanguage(lang);
}

void ScreenDriver::open(const char* screen, const char* from) {
    Screen& menu = rt.screen(QLatin1String(from));
    // Showing the new screen before hiding the menu keeps one of the two shown throughout.
    rt.show(menu);
    s = &rt.screen(QLatin1String(screen));
    rt.show(*s);
    rt.hide(menu);
}

QKeyEvent* newKeyEvent(QEvent::Type type, char c, quint64 time, bool flagged) {
    // Escape and Return map to Qt's keys for them, and any other character maps to its upper-case
    // code, so 'a' and 'A' both give Qt::Key_A. The native scan code is the byte plus 8; for
    // example, 'a' (97) gives 105.
    const int k = c == 27 ? int(Qt::Key_Escape) : c == 13 ? int(Qt::Key_Return) : QChar(c).toUpper().unicode();
    // X's key codes are the scan codes Qt reports; any one per key will do.
    auto* e = new QKeyEvent(type, k, Qt::NoModifier, quint32(uchar(c)) + 8, 0, 0, QString(QChar(c)), flagged);
    e->setTimestamp(time);
    return e;
}

namespace {
// Each event holds a sign, a character, '@', a time and an optional 'r'. For example, "+a@740r"
// gives a press of 'a' at 740 that is flagged as a repeat; the time is the text after '@' with the
// trailing r left off.
void keys(QWidget* window, const QString& script, bool post) {
    for (const QString& ev : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const int at = ev.indexOf(QLatin1Char('@'));
        const bool flagged = ev.endsWith(QLatin1Char('r'));
        const quint64 time = ev.mid(at + 1, ev.size() - at - 1 - (flagged ? 1 : 0)).toULongLong();
        QKeyEvent* e = newKeyEvent(ev.at(0) == QLatin1Char('+') ? QEvent::KeyPress : QEvent::KeyRelease,
                                   ev.at(1).toLatin1(), time, flagged);
        if (post) {
            // Qt owns a posted event and deletes it after delivery; a sent event stays the
            // caller's, which is why it is deleted here.
            QCoreApplication::postEvent(window, e);
        } else {
            QCoreApplication::sendEvent(window, e);
            delete e;
        }
    }
}
}  // namespace

void sendKeys(QWidget* window, const QString& script) { keys(window, script, false); }
void postKeys(QWidget* window, const QString& script) { keys(window, script, true); }

void ScreenDriver::key(char c) {
    // Timestamp 0, as a synthetic event has; no release follows.
    std::unique_ptr<QKeyEvent> press(newKeyEvent(QEvent::KeyPress, c, 0));
    QCoreApplication::sendEvent(s->window(), press.get());
}

void ScreenDriver::hold(char c, int ms) {
    // start runs on X's clock and pressed on the fake clock; both move on by the same held
    // milliseconds, so the timestamps and the clock stay in step.
    const quint64 start = keyTime_;
    const qint64 pressed = p.clock.nowMs();
    auto send = [this, c](QEvent::Type type, quint64 time, bool flagged) {
        if (!s->isLoaded()) return;  // the key took the child elsewhere
        std::unique_ptr<QKeyEvent> e(newKeyEvent(type, c, time, flagged));
        QCoreApplication::sendEvent(s->window(), e.get());
    };
    send(QEvent::KeyPress, start, false);
    int n = 0;
    // With the default 2000 ms, repeats fall at 660, 700, … 1980, which makes 34 pairs; n % 3 == 1
    // flags the 2nd, 5th, 8th and so on.
    for (int held = 660; held < ms; held += 40, ++n) {
        const qint64 due = pressed + held;
        // The clock only moves forward: if handlers have already carried it past the due time, the
        // repeat goes at once with its planned timestamp.
        if (p.clock.nowMs() < due) p.clock.advance(due - p.clock.nowMs());
        const bool flagged = n % 3 == 1;
        send(QEvent::KeyRelease, start + held, flagged);
        send(QEvent::KeyPress, start + held, flagged);
    }
    if (p.clock.nowMs() < pressed + ms) p.clock.advance(pressed + ms - p.clock.nowMs());
    send(QEvent::KeyRelease, start + ms, false);
    // The next hold begins a second after this release, in X's time.
    keyTime_ = start + ms + 1000;
}

void ScreenDriver::click(const char* control) {
    const QWidget* c = s->window()->findChild<QWidget*>(QLatin1String(control));
    QVERIFY2(c, control);
    // The click goes to the topmost widget at the control's centre, not necessarily to the
    // control, so a label lying over a button takes it.
    QWidget* top = s->window()->childAt(c->geometry().center());
    QVERIFY2(top, control);
    // A click brings the window to the front, so a control that takes the focus gets it.
    if (top->focusPolicy() & Qt::ClickFocus) QApplication::setActiveWindow(s->window());
    QTest::mouseClick(top, Qt::LeftButton);
}

void ScreenDriver::act(const QString& action) {
    // A single character is pressed as a key; any longer text is taken as a control's name and
    // clicked.
    if (action.size() == 1)
        key(action.at(0).toLatin1());
    else
        click(qPrintable(action));
}

QStringList ScreenDriver::heard() {
    // Copies the recording and then clears it, so each call returns only what played since the
    // previous call.
    const QStringList h = p.output.played;
    p.output.played.clear();
    return h;
}

// A tile is the label named "Lbl" followed by its letter, for example LblA.
Label& ScreenDriver::tile(QChar c) { return s->label(QStringLiteral("Lbl") + c); }

QString ScreenDriver::caption(const char* control) { return s->label(QLatin1String(control)).caption(); }

bool ScreenDriver::shows(const char* control) {
    const QWidget* c = s->window()->findChild<QWidget*>(QLatin1String(control));
    if (!c) qFatal("no control %s", control);
    // isVisibleTo answers from the control's own visibility and its parents' up to the window,
    // even while the window itself is not shown. An unknown name ends the whole run through
    // qFatal.
    return c->isVisibleTo(s->window());
}

QString ScreenDriver::marks() {
    QString m;
    for (const char* level : {"speednormal", "speedslow1", "speedslow2", "speedslow3"}) {
        const bool plain = shows(level);
        const bool lit = shows(qPrintable(QString(level) + "on"));
        // For example, Normal lit and the other three plain gives "*---".
        m += plain == lit ? '?' : lit ? '*' : '-';
    }
    return m;
}

// Removes drive C's word folder together with everything in it.
void ScreenDriver::loseWordFolder() { QDir(p.dir.path() + QStringLiteral("/qarvix/wd")).removeRecursively(); }

void ScreenDriver::writeSpokenLetters(int ms) {
    const QString wave = QString::fromLatin1(kWaveFolder);
    QStringList names{QStringLiteral("FZ"), QStringLiteral("FZe")};
    // Each letter is written with and without the "e" suffix, such as A and Ae, after FZ and FZe
    // and before the error sounds. Each one becomes a .wav file in the wave folder.
    for (QChar c : kAlphabet) names << c << c + QStringLiteral("e");
    names << ErrorSoundList();
    for (const QString& n : names) p.writeWav(wave + n + QStringLiteral(".wav"), ms);
}

// Delivers only the pending deferred deletes, so objects scheduled with deleteLater are freed
// without running other events.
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
    // Runs at most 4000 steps of 100 ms, which is 400 seconds of fake time; if the screen is still
    // loaded after that, the time returned is that limit.
    for (int i = 0; i < 4000 && s->isLoaded(); ++i) p.clock.advance(100);
    return p.clock.nowMs();
}

}  // namespace tamblo::test
