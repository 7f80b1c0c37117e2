#pragma once
// The program's screens on a build's real table, driven as a child drives
// them: key presses, clicks where a named control lies, and what was heard.

#include "BuildTables.h"
#include "TestPlatform.h"

#include <QColor>
#include <QKeyEvent>
#include <QStringList>

namespace tamblo::test {

struct ScreenDriver {
    // `stubs`: screens a way leads to that the program lacks yet.
    explicit ScreenDriver(Build build = Build::Large, const QStringList& stubs = {}, char lang = 'A');
    // The program's screens on a table that a test has changed.
    ScreenDriver(LayoutTable table, Build build, char lang, const QStringList& stubs = {});

    // Shows `screen` over `from`, which stays loaded behind it, as a menu does.
    void open(const char* screen, const char* from = "frmABC");

    void key(char c);
    // Holds a key as X does: the press, then after 660 ms a repeat every 40 ms
    // (a release and a press with one timestamp, which Qt flags as a repeat
    // only now and then), then the release. The fake clock moves on with it;
    // repeats that fall due while a handler holds the thread come late, in turn.
    void hold(char c, int ms = 2000);
    // A click where the control lies: whatever shows on top there takes it.
    void click(const char* control);
    // A one-character action is a key, anything longer a control's click.
    void act(const QString& action);
    // What was asked to play since the last call.
    QStringList heard();

    Label& tile(QChar c);
    QString caption(const char* control);
    // The control is shown on its screen.
    bool shows(const char* control);
    // The speed buttons, Normal to Slow 3: "*" lit, "-" plain, "?" both or neither shown.
    QString marks();
    void loseWordFolder();
    // Short recordings of every spoken letter in both languages, the FZ
    // recordings and the wrong-key voices, so a test can let one end.
    void writeSpokenLetters(int ms = 40);
    // Frees the windows of unloaded screens.
    void flushDeletes();
    // Per speed level of the screen: "*" lit, "-" plain, "?" both or neither shown.
    QString speedMarks();
    // Moves time on in small steps until the screen has been left; the time then.
    qint64 runUntilLeft();

    TestPlatform p;
    Runtime rt;
    Screen* s = nullptr;

private:
    quint64 keyTime_ = 1;  // X's own clock, for the keys' timestamps
};

// One key event as X gives it: `time` in X's milliseconds (0: none, as a
// synthetic event has), `flagged` when Qt saw it as an auto-repeat.
QKeyEvent* newKeyEvent(QEvent::Type type, char c, quint64 time, bool flagged = false);
// Key events written as "+a@700" (press of a at 700 ms), "-a@740" (its
// release) and "+a@740r" (a press flagged as a repeat), separated by blanks;
// sent at once, or posted to be handled when the event loop runs.
void sendKeys(QWidget* window, const QString& script);
void postKeys(QWidget* window, const QString& script);

inline const QString kAlphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");

// Recordings as the screens name them: voices, letters and notes in wv,
// sung letters and songs in ts.
inline QString wv(const QString& name) { return QStringLiteral("c:/qarvix/wv/") + name; }
inline QString ts(const QString& name) { return QStringLiteral("c:/qarvix/ts/") + name; }

// The tile colours as drawn.
inline const QColor kUntyped(255, 0, 0);
inline const QColor kCurrent(0, 0, 0);
inline const QColor kDone(255, 15, 0);

}  // namespace tamblo::test
