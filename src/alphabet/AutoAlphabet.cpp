#include "AutoAlphabet.h"

#include "AlphabetScreen.h"
#include "common/SoundHelpers.h"
#include "common/SoundNames.h"

namespace tamblo {

namespace {

// A letter every second step.
constexpr AlphabetTimeline kSpokenTimeline{
    {1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31, 33, 35, 37, 39, 41, 43, 45, 47, 49, 51}, 0, 0, 53};
// The alphabet song's tune: a note every second step, held one step longer
// after G, S and V.
constexpr AlphabetTimeline kPianoTimeline{
    {1, 3, 5, 7, 9, 11, 13, 16, 18, 20, 22, 24, 26, 28, 30, 32, 34, 36, 38, 41, 43, 45, 48, 50, 52, 54}, 56, 64, 74};
// Sung: a letter every step, held one step longer after G, P, S, V, W, X and Y.
constexpr AlphabetTimeline kSungTimeline{
    {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 19, 20, 21, 23, 24, 25, 27, 29, 31, 33}, 35, 39, 45};

QString spokenLetter(QChar letter, char lang) { return slashed(LetterSound(letter, lang)); }

// The upper-case form says Z as the language buttons' confirmation does.
QString spokenUpperLetter(QChar letter, char lang) {
    return letter == QLatin1Char('Z') ? slashed(UpperZSound(lang)) : spokenLetter(letter, lang);
}

// The notes are the same in every language.
QString pianoLetter(QChar letter, char) { return PianoNote(letter); }

QString sungLetter(QChar letter, char lang) { return slashed(SungLetterSound(letter, lang)); }

}  // namespace

AutoAlphabetScreen::AutoAlphabetScreen(const AutoAlphabet& run)
    : AutoTwinScreen(run.name, run.manualTwin, "Bob", LanguageRead::First), run_(run) {
    for (char c = 'A'; c <= 'Z'; ++c) uses({QByteArray("Lbl").append(c).constData()});
    if (run_.closing) uses({"Label6", "Label7", "Label8", "Label9"});
}

void AutoAlphabetScreen::timelineEntry(int step, char lang) {
    const AlphabetTimeline& t = run_.timeline;
    for (int k = 0; k < 26; ++k)
        if (t.letterSteps[k] == step) letterStep(k, lang);
    if (run_.closing && step == t.songStep) SongStep(*this, run_.closing(lang));
    if (run_.closing && step == t.lineStep) LineStep(*this, run_.closing(lang));
    if (step == t.returnStep) returnToManual();
}

void AutoAlphabetScreen::letterStep(int k, char lang) {
    // The tile lights whether or not the sound started.
    const QChar letter(u'A' + k);
    PlayCue(run_.letterSound(letter, lang));
    label(QStringLiteral("Lbl") + letter).setBackColor(tileColour(CurrentColor));
    if (k > 0) {
        Label& before = label(QStringLiteral("Lbl") + QChar(letter.unicode() - 1));
        before.setBackColor(tileColour(DoneColor));
        before.setForeColor(Qt::white);
    }
}

frmABCabcLA::frmABCabcLA()
    : AutoAlphabetScreen({"frmABCabcLA", "frmABCabcL", kSpokenTimeline, spokenLetter, nullptr}) {}

frmABCabcUA::frmABCabcUA()
    : AutoAlphabetScreen({"frmABCabcUA", "frmABCabcu", kSpokenTimeline, spokenUpperLetter, nullptr}) {}

frmABCabcmLA::frmABCabcmLA()
    : AutoAlphabetScreen({"frmABCabcmLA", "frmABCabcmL", kPianoTimeline, pianoLetter, PianoClosing}) {}

frmABCabcmUA::frmABCabcmUA()
    : AutoAlphabetScreen({"frmABCabcmUA", "frmABCabcmU", kPianoTimeline, pianoLetter, PianoClosing}) {}

frmABCabcsLA::frmABCabcsLA()
    : AutoAlphabetScreen({"frmABCabcsLA", "frmABCabcsL", kSungTimeline, sungLetter, SungClosing}) {}

frmABCabcsUA::frmABCabcsUA()
    : AutoAlphabetScreen({"frmABCabcsUA", "frmABCabcsU", kSungTimeline, sungLetter, SungClosing}) {}

}  // namespace tamblo
