#include "AlphabetScreen.h"

#include "common/SoundHelpers.h"
#include "common/SoundNames.h"
#include "platform/Platform.h"
#include "platform/SoundDevice.h"

#include <exception>

namespace tamblo {

namespace {

bool isHotKey(int code) { return code == '*' || code == '+' || code == '-' || code == '/' || code == kEscKey; }

// 'A'..'Z' for a letter typed in either case; null for any other key.
QChar letterOf(int code) {
    if (code >= 'a' && code <= 'z') return QChar(code - 32);
    if (code >= 'A' && code <= 'Z') return QChar(code);
    return {};
}
}  // namespace

QColor tileColour(quint32 bgr) { return fromBgr(bgr); }

QString slashed(QString path) { return path.replace(QLatin1Char('\\'), QLatin1Char('/')); }

AlphabetScreen::AlphabetScreen(const AlphabetBoard& board) : Screen(QLatin1String(board.name)), board_(board) {
    uses({"LblA", "LblB", "LblC", "LblD", "LblE", "LblF", "LblG", "LblH", "LblI",   "LblJ",
          "LblK", "LblL", "LblM", "LblN", "LblO", "LblP", "LblQ", "LblR", "LblS",   "LblT",
          "LblU", "LblV", "LblW", "LblX", "LblY", "LblZ", "Bob",  "Err",  "Label5", "Help"});
    onClick("lblHelp", [this] { showHelp(); });
    onClick("Label1", [this] { leaveToMenu(); });
    onClick("Label3", [this] { switchCase(); });
    onClick("Label4", [this] { switchToAuto(); });
    onClick("LblAgain", [this] { againClick(); });
    onTick("Timer1", [this] { closingTick(); });
}

void AlphabetScreen::loadStep() {
    const char lang = LanguageForSounds();
    QStringList sounds;
    for (char16_t c = u'A'; c <= u'Z'; ++c) sounds << letterSound(QChar(c), lang);
    sounds << QStringLiteral("c:/qarvix/wv/Helplet1.wav") << QLatin1String(board_.jingle);
    PrepareKeySounds(sounds);
}

Label& AlphabetScreen::tile(QChar letter) { return label(QStringLiteral("Lbl") + letter); }

void AlphabetScreen::markDone(QChar letter) {
    Label& t = tile(letter);
    t.setBackColor(tileColour(DoneColor));
    t.setForeColor(Qt::white);
}

QChar AlphabetScreen::currentLetter() {
    for (char16_t c = u'A'; c <= u'Z'; ++c)
        if (tile(QChar(c)).backColor() == tileColour(CurrentColor)) return QChar(c);
    return {};
}

QChar AlphabetScreen::bob() {
    const QString b = label(QStringLiteral("Bob")).caption();
    return b.isEmpty() ? QChar() : b.at(0);
}

int AlphabetScreen::err() { return label(QStringLiteral("Err")).caption().toInt(); }

void AlphabetScreen::setErr(int value) { label(QStringLiteral("Err")).setCaption(QString::number(value)); }

void AlphabetScreen::finishingStep() {
    timer(QStringLiteral("Timer1")).setEnabled(true);
    setErr(1);
}

void AlphabetScreen::ResetBoard() {
    for (char16_t c = u'A'; c <= u'Z'; ++c) {
        Label& t = tile(QChar(c));
        t.setBackColor(tileColour(UntypedColor));
        t.setForeColor(Qt::white);
    }
    label(QStringLiteral("Help")).hide();
    label(QStringLiteral("Bob")).setCaption(QStringLiteral("0"));
    label(QStringLiteral("Label5")).setCaption(QStringLiteral("0"));
    timer(QStringLiteral("Timer1")).setEnabled(false);
}

// The board keeps no "next letter": A waits while nothing is taken, every other
// letter while the tile before it is the current one.
bool AlphabetScreen::waitsFor(QChar letter) {
    if (letter == QLatin1Char('A')) return bob() == QLatin1Char('0');
    return tile(QChar(letter.unicode() - 1)).backColor() == tileColour(CurrentColor);
}

void AlphabetScreen::takeLetter(QChar letter) {
    if (letter != QLatin1Char('A')) markDone(QChar(letter.unicode() - 1));
    tile(letter).setBackColor(tileColour(CurrentColor));
    label(QStringLiteral("Help")).hide();
    label(QStringLiteral("Bob")).setCaption(letter);
    if (letter == QLatin1Char('Z')) finishingStep();
}

void AlphabetScreen::keyPress(int code) {
    try {
        char lang = 0;
        if (board_.readsLanguage) lang = ReadLanguage(buffer_);
        if (code == '*') {
            showHelp();
            return;
        }
        if (code == kEscKey) {
            leaveToMenu();
            return;
        }
        const QChar letter = letterOf(code);
        // Counting goes by Bob; a right letter whose sound is refused is lost, not wrong.
        const QChar b = bob();
        const QChar expected = b == QLatin1Char('0')                             ? QChar(u'A')
                               : (b >= QLatin1Char('A') && b < QLatin1Char('Z')) ? QChar(b.unicode() + 1)
                                                                                 : QChar();
        if (!letter.isNull() && waitsFor(letter) && PlayCue(letterSound(letter, lang))) {
            takeLetter(letter);
            return;
        }
        if (code == '-') againKey(lang);
        if (!isHotKey(code)) {
            // Heard only when no other sound plays; Err moves on all the same.
            const int k = err();
            PlayCue(slashed(ErrorSound(k)));
            if (k == 13) setErr(1);
            if (!expected.isNull() && letter != expected) setErr(err() + 1);
        }
        if (code == '+') switchCase();
        if (code == '/') switchToAuto();
    } catch (const std::exception&) {
        // The key ends where it failed; what it did so far stays.
        if (isLoaded()) setErr(1);
    }
}

void AlphabetScreen::showHelp() {
    label(QStringLiteral("Help")).show();
    PlayCue(QStringLiteral("c:/qarvix/wv/Helplet1.wav"));
}

void AlphabetScreen::leaveToMenu() {
    CutSound();
    SwitchScreen(QStringLiteral("frmABC"));
}

void AlphabetScreen::switchCase() {
    // The jingle belongs to the twin: it sounds once this screen is unloaded,
    // so nothing of its controls may be touched after the switch.
    const QString jingle = QLatin1String(board_.jingle);
    SwitchScreen(QLatin1String(board_.twin));
    PlayCue(jingle);
}

void AlphabetScreen::switchToAuto() {
    if (hasScreen(board_.autoTwin)) SwitchScreen(QLatin1String(board_.autoTwin));
}

}  // namespace tamblo
