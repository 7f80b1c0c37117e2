#include "LetterTests.h"

#include "common/SoundHelpers.h"
#include "common/SoundNames.h"

namespace tamblo {

namespace {
const LetterTestCase kLowerTest{"frmABCrsuctL", false, "frmABCrsuctU", "c:\\qarvix\\wv\\upperon.wav"};
const LetterTestCase kUpperTest{"frmABCrsuctU", true, "frmABCrsuctL", "c:\\qarvix\\wv\\loweron.wav"};
}  // namespace

LetterTestScreen::LetterTestScreen(const LetterTestCase& c) : LetterScreen(c.name), case_(c) {
    onClick("lblHelp", [this] { showHint(); });
    onClick("LblAgain", [this] { againClick(); });
    onClick("kidon", [this] { Kidon2(); });
    onClick("Kidoff", [this] { kidoff2(); });
    onClick("Label3", [this] { toOtherTest(); });
    onTick("Timer1", [this] { praiseStep(); });
}

void LetterTestScreen::loadStep() {
    // A failure here ends the load step alone: the screen still shows, so it is
    // never left loaded and hidden to come back later without asking a letter.
    runtime().guard([this] {
        ReadLanguage(buffer_);
        PrepareKeySounds(lettersSpoken(buffer_.lang)
                         << QStringLiteral("c:/qarvix/wv/Z.wav") << QLatin1String(kTestPrompt)
                         << QLatin1String(case_.jingle) << QStringLiteral("c:\\qarvix\\wv\\friendson.wav")
                         << QStringLiteral("c:\\qarvix\\wv\\friendsoff.wav"));
        crap();
    });
}

QChar LetterTestScreen::asked() const { return QChar(64 + TestLetter); }

void LetterTestScreen::crap() {
    if (++TestStep > int(LetterTestOrder.size())) TestStep = 1;
    TestLetter = qint16(LetterTestOrder.at(TestStep - 1) - 64);
    // Asked even when not heard; the last answer then stays on show.
    if (!PlayCue(spokenLetter(asked(), buffer_.lang))) return;
    bigLetter().setCaption(QString());
    hint().hide();
}

void LetterTestScreen::letter() {
    playAtOnce(kTestPrompt);
    PauseSeconds(3);
    // Upper case on both tests.
    if (PlayCue(spokenLetter(asked(), buffer_.lang))) bigLetter().setCaption(asked());
}

void LetterTestScreen::keyPress(int code) {
    const char lang = ReadLanguage(buffer_);
    if (code == 64 + TestLetter || code == 96 + TestLetter) {
        // Refused while a sound plays (the letter asked still being spoken
        // included): then it counts as a wrong answer.
        if (!PlayCue(spokenLetter(asked(), lang))) {
            wrongAnswer();
            return;
        }
        bigLetter().setCaption(case_.upperCase ? asked() : asked().toLower());
        hint().hide();
        timer(QStringLiteral("Timer1")).setEnabled(true);
        return;
    }
    switch (code) {
        case kEscKey: leaveToMenu(); return;
        case '!': kidoff2(); return;
        case '^': Kidon2(); return;
        case '+': toOtherTest(); return;
        case '-': PlayCue(spokenLetter(asked(), lang)); return;
        case '*': showHint(); return;
        default: wrongAnswer(); return;
    }
}

void LetterTestScreen::wrongAnswer() {
    ++ErrorIndex;
    wrongVoice(ErrorIndex);
    if (ErrorIndex == 13) ErrorIndex = 0;
}

void LetterTestScreen::showHint() {
    hint().show();
    letter();
}

void LetterTestScreen::againClick() {
    const char lang = ReadLanguage(buffer_);
    const QChar l = asked();
    if (lang == kLangInt || l != QLatin1Char('Z')) {
        PlayCue(spokenLetter(l, lang));
        return;
    }
    // Z in US English only; any other setting leaves it silent.
    if (lang == kLangUS) PlayCue(QStringLiteral("c:/qarvix/wv/Z.wav"));
}

void LetterTestScreen::Kidon2() { friends(0, "c:\\qarvix\\wv\\friendson.wav"); }

void LetterTestScreen::kidoff2() { friends(1, "c:\\qarvix\\wv\\friendsoff.wav"); }

void LetterTestScreen::friends(qint16 off, const char* confirmation) {
    FriendsOff = off;
    qint16 soundOk = 0;
    RetryPlayCue(QLatin1String(confirmation), soundOk);
    PauseSeconds(3);
    letter();
}

void LetterTestScreen::praiseStep() {
    if (PraiseIndex == 19) PraiseIndex = 0;
    ++PraiseIndex;
    if (FriendsOff != 1) {
        // Starts as soon as the right letter's sound has ended.
        qint16 soundOk = 0;
        RetryPlayCue(PraiseSound(PraiseIndex), soundOk);
    }
    PauseSeconds(3);
    timer(QStringLiteral("Timer1")).setEnabled(false);
    crap();
}

void LetterTestScreen::toOtherTest() { promptThenSwitch(case_.jingle, case_.twin); }

frmABCrsuctL::frmABCrsuctL() : LetterTestScreen(kLowerTest) {}

frmABCrsuctU::frmABCrsuctU() : LetterTestScreen(kUpperTest) {}

}  // namespace tamblo
