// The three option switches, video, the friends' praise and letter case, each
// shown by the mark that names the state in force; and the commands to say
// the word again and to show it.

#include "frmSpell.h"

#include "SpellNames.h"
#include "common/SoundHelpers.h"

namespace tamblo {

using namespace spell;

void frmSpell::connectOptionsAndCommands() {
    onClick("Videon", [this] { setVideoOff(1); });
    onClick("Videoff", [this] { setVideoOff(0); });
    onClick("kidon", [this] { setFriendsOff(1); });
    onClick("Kidoff", [this] { setFriendsOff(0); });
    onClick("Uppercase", [this] { setLowerCase(1); });
    onClick("Lowercase", [this] { setLowerCase(0); });
    onClick("Label2", [this] { showTheWord(); });
    onClick("Label3", [this] { sayAgain(); });
    onClick("Label4", [this] { LeaveToMainMenu(); });
}

void frmSpell::showOptionMarks() {
    label(QStringLiteral("Videon")).setVisible(VideoOff == 0);
    label(QStringLiteral("Videoff")).setVisible(VideoOff == 1);
    label(QStringLiteral("Kidoff")).setVisible(FriendsOff == 1);
    label(QStringLiteral("kidon")).setVisible(FriendsOff == 0);
    label(QStringLiteral("Uppercase")).setVisible(LowerCase == 0);
    label(QStringLiteral("Lowercase")).setVisible(LowerCase == 1);
}

void frmSpell::setVideoOff(qint16 off) {
    VideoOff = off;
    // A video playing now plays on; the player goes with video off, and comes back with video on.
    if (off == 0) preparePlayer();
    if (off == 1 && !watch_) dropPlayer();
    label(QStringLiteral("Videon")).setVisible(off == 0);
    label(QStringLiteral("Videoff")).setVisible(off == 1);
    RetryPlayCue(kWave + (off ? "videoff.wav" : "videon.wav"), SoundOk);
}

void frmSpell::setFriendsOff(qint16 off) {
    FriendsOff = off;
    label(QStringLiteral("Kidoff")).setVisible(off == 1);
    label(QStringLiteral("kidon")).setVisible(off == 0);
    RetryPlayCue(kWave + (off ? "friendsoff.wav" : "friendson.wav"), SoundOk);
}

void frmSpell::setLowerCase(qint16 lower, Confirm confirm) {
    LowerCase = lower;
    // While a video plays the grey twins stand for the marks, and they tell it.
    const bool twins = label(QStringLiteral("uppercasedummy")).isVisibleTo(window()) ||
                       label(QStringLiteral("lowercasedummy")).isVisibleTo(window());
    label(QLatin1String(twins ? "uppercasedummy" : "Uppercase")).setVisible(lower == 0);
    label(QLatin1String(twins ? "lowercasedummy" : "Lowercase")).setVisible(lower == 1);
    // The letters typed so far change with it; the stars take it as they are typed.
    TypedText = InCase(TypedText, lower == 1);
    Label& row = label(QStringLiteral("Label1"));
    row.setCaption(InCase(row.caption(), lower == 1));
    if (confirm == Confirm::Yes) RetryPlayCue(kWave + (lower ? "loweron.wav" : "upperon.wav"), SoundOk);
}

void frmSpell::sayAgain() {
    if (!hasWord()) return;
    hideWordList();
    SayWord();
}

void frmSpell::showTheWord() {
    if (!hasWord()) return;
    hideWordList();
    Label& help = label(QStringLiteral("Help"));
    help.setCaption(kBlanks3 + current().Text + kBlanks3);
    help.show();
    RetryPlayCue(kWave + QStringLiteral("twang4.wav"), SoundOk);
}

}  // namespace tamblo
