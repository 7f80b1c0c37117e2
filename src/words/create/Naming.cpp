// The Spell stage: the word typed in Text1, its check by Create, the refusal
// and the confirmation question.

#include "frmnamespell.h"

#include "WordCheck.h"
#include "common/SoundHelpers.h"

namespace tamblo {

namespace {
// Cue played when the typed word is accepted and the question is asked.
const QString kNamePrompt = QStringLiteral("c:\\qarvix\\wd\\name.wav");
// Cue played when the typed word is refused.
const QString kRefusal = QStringLiteral("c:\\qarvix\\wv\\Ono.wav");

void setShown(Screen& s, std::initializer_list<const char*> controls, bool on) {
    for (const char* c : controls) s.control(QLatin1String(c)).setVisible(on);
}
}  // namespace

// Both ways back, from a refusal or from a No answer, end in typeAgain, which brings back the box,
// its buttons and an empty word.
void frmnamespell::connectNaming() {
    onTextKey("Text1", [this](int code) { return text1Key(code); });
    onClick("Reset", [this] { clearWord(); });
    onClick("Command1", [this] { create(); });
    onClick("badname", [this] {
        label(QStringLiteral("badname")).hide();
        typeAgain();
    });
    onClick("Wordelno", [this] {
        setShown(*this, {"Wordel", "Wordelyes", "Wordelno"}, false);
        typeAgain();
    });
}

// Returns true to let the key into Text1 and false to drop it. Example: 'a' is a Letter and goes
// in; '1' is swallowed; Esc resets PictureChoice and leaves to frmMain.
bool frmnamespell::text1Key(int code) {
    switch (WordKeyOf(code)) {
        case WordKey::Letter: return true;
        case WordKey::Swallow: return false;
        case WordKey::Leave: break;
    }
    PictureChoice = 0;
    SwitchScreen(QStringLiteral("frmMain"));
    return false;
}

void frmnamespell::clearWord() {
    TextBox& box = textBox(QStringLiteral("Text1"));
    box.clear();
    box.setFocus();
}

void frmnamespell::typeAgain() {
    setShown(*this, {"Command1", "Reset"}, true);
    textBox(QStringLiteral("Text1")).show();
    clearWord();
}

// The word is checked as it stands in the box when Command1 is clicked. Example: "Cat" passes and
// the confirmation question shows; "A", a single letter, is refused, the box is hidden and badname
// is shown until clicked.
void frmnamespell::create() {
    label(QStringLiteral("stagespell")).hide();
    label(QStringLiteral("stagecreate")).show();
    NewWord = textBox(QStringLiteral("Text1")).text();
    setShown(*this, {"Command1", "Reset"}, false);
    // Whatever reached the box, typed, pasted or dropped, is checked here.
    if (AcceptableWord(NewWord)) {
        setShown(*this, {"Wordel", "Wordelyes", "Wordelno"}, true);
        RetryPlayCue(kNamePrompt, SoundOk);
        return;
    }
    textBox(QStringLiteral("Text1")).hide();
    label(QStringLiteral("badname")).show();
    RetryPlayCue(kRefusal, SoundOk);
}

}  // namespace tamblo
