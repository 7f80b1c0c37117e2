// Typing on the spelling screen: the key table in its order, the letter step
// that puts a right letter in its star's place and speaks it, and the
// wrong-key voice.

#include "frmSpell.h"

#include "SpellNames.h"
#include "common/SoundHelpers.h"
#include "common/SoundNames.h"
#include "platform/RunTimeError.h"

namespace tamblo {

using namespace spell;

namespace {
// Keys that belong to a command, so they never draw a wrong-key voice.
const QString kCommandKeys = QStringLiteral("-:\"!}{^+()#$*,/]");
}  // namespace

void frmSpell::keyPress(int code) {
    // A key whose step failed (a word file that cannot be read) is tried once more.
    try {
        handleKey(code);
    } catch (const RunTimeError&) {
        if (isLoaded()) handleKey(code);
    }
}

// Each step tests the key itself, so one key may pass several.
void frmSpell::handleKey(int code) {
    if (code == kEscKey) return LeaveToMainMenu();
    if (code == '(') startAutoSpelling(AutoStart::OneWord);
    if (code == '^') setFriendsOff(1);
    if (code == '{') setVideoOff(1);
    if (code == '}') setVideoOff(0);
    if (code == '!') setFriendsOff(0);
    if (code == '#') setLowerCase(1);
    if (code == '$') setLowerCase(0);
    if (code == ':') startAutoSpelling(AutoStart::AllWordsKey);
    if (code == '"') endAutoSpelling(AutoEnd::QuoteKey);
    if (letterStep(code) == Outcome::Ends) return;
    wrongKeyVoice(code);
    if (code == ']') askDelete(QStringLiteral("        DELETE THIS WORD?"));
    if (code == '+') {
        if (!FindNextWord(true) || !ShowWord()) return;
    }
    if (code == '-') {
        if (!FindPreviousWord() || !ShowWord()) return;
    }
    if (code == kEnter) sayAgain();
    if (code == '*' && !label(QStringLiteral("Help")).isVisibleTo(window())) showTheWord();
    if (code == ',') hint();
    if (code == '/') openList();
}

frmSpell::Outcome frmSpell::letterStep(int code) {
    if (!hasWord()) return Outcome::Goes;
    const qint16 p = LetterPos;
    MatchCase();
    const WordEntry& e = current();
    if (p > e.Length || (code != e.Codes[p - 1] && code != e.Codes[p - 1] + 32)) return Outcome::Goes;
    showTypedLetter();
    if (WordDone == 1) {
        CutSound(kFileName);
        return Outcome::Ends;
    }
    ReadLanguage(Record);
    sayTypedLetter();
    if (p < e.Length) LetterPos = qint16(p + 1);
    return Outcome::Goes;
}

void frmSpell::showTypedLetter() {
    const qint16 p = LetterPos;
    const WordEntry& e = current();
    Label& row = label(QStringLiteral("Label1"));
    row.setCaption(TypedText + e.Letters[p - 1] + StarsRow(e.Length - p));
    // The last letter stays out, so the same key again shows the same row.
    TypedText = row.caption().left(p == e.Length ? p + 2 : p + 3);
}

bool frmSpell::sayTypedLetter() {
    const char lang = spokenLanguage();
    if (!IsLanguage(lang)) return false;
    const qint16 p = LetterPos;
    const WordEntry& e = current();
    const QString sound = kWave + e.Letters[p - 1] + (lang == kLangInt ? "e.wav" : ".wav");
    if (p == e.Length) finishWord();
    RetryPlayCue(sound, SoundOk);
    CueStarted = 1;
    return true;
}

void frmSpell::finishWord() {
    WordDone = 1;
    PraiseIndex = nextOf(PraiseIndex, kPraiseVoices);
    timer(QStringLiteral("Timer2")).setEnabled(true);
}

void frmSpell::wrongKeyVoice(int code) {
    if (CueStarted == 1) {
        CueStarted = 0;
        return;
    }
    if (!hasWord()) return;
    if (code == kEnter || code == kEscKey || (code < 128 && kCommandKeys.contains(QChar(code)))) return;
    const qint16 expected = current().Codes[LetterPos - 1];
    if (code == expected || code == expected + 32) return;
    SoundOk = PlayCueSync(ErrorSound(ErrorIndex)) ? -1 : 0;
    ErrorIndex = nextOf(ErrorIndex, kErrorVoices);
}

}  // namespace tamblo
