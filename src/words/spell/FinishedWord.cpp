// A finished word: a second after its last letter Timer2 praises (when the
// friends are on) and plays the word's own video (when video is on), and a
// second after that Timer3 shows and says the next word of the level. The
// Noword notice, which a search past the end of the table shows, starts the
// screen again from its first word.

#include "frmSpell.h"

#include "SpellNames.h"
#include "common/SoundHelpers.h"
#include "common/SoundNames.h"
#include "platform/Clock.h"
#include "platform/MediaPlayer.h"
#include "platform/Platform.h"

namespace tamblo {

using namespace spell;

namespace {
// How often Timer2 looks whether the word's video has ended.
constexpr int kVideoPoll = 50;
}  // namespace

void frmSpell::connectFinishedWord() {
    uses({"HideQuit", "Hidechooseword", "Label7"});
    for (const OptionMark& m : kMarks) uses({m.twin});
    onTick("Timer2", [this] { timer2Tick(); });
    onTick("Timer3", [this] { timer3Tick(); });
    // The notice is a locked text box: a click gives it the focus, and the focus starts the screen over.
    onFocus("Noword", [this] { nowordFocus(); });
}

void frmSpell::preparePlayer() {
    if (!player_ && sys().media && VideoOff == 0)
        player_ = sys().media->create(window(), picture(QStringLiteral("Image1")).geometry());
}

void frmSpell::dropPlayer() {
    if (player_) player_->close();
    watch_.reset();
    player_.reset();
}

void frmSpell::showCommands(bool on) {
    for (const char* n : {"Label2", "Label3", "Label4", "Label5", "Label6", "Label7"})
        label(QLatin1String(n)).setVisible(on);
    label(QStringLiteral("HideQuit")).setVisible(!on);
}

void frmSpell::greyTwins() {
    label(QStringLiteral("Hidechooseword")).show();
    for (const OptionMark& m : kMarks) label(QLatin1String(m.mark)).hide();
    label(QLatin1String(LowerCase == 1 ? "lowercasedummy" : "uppercasedummy")).show();
    label(QLatin1String(VideoOff == 1 ? "videoffdummy" : "videondummy")).show();
    label(QLatin1String(FriendsOff == 1 ? "Kidoffdummy" : "Kidondummy")).show();
    showLevelTwins();
}

void frmSpell::showLevelTwins() {
    for (const LevelButton& b : kLevels) label(QLatin1String(b.name) + QStringLiteral("dummy")).show();
    label(levelName(Level) + QStringLiteral("dummy")).hide();
    label(levelName(Level) + QStringLiteral("ondummy")).show();
}

void frmSpell::hideLevelTwins() {
    for (const LevelButton& b : kLevels) {
        label(QLatin1String(b.name) + QStringLiteral("dummy")).hide();
        label(QLatin1String(b.name) + QStringLiteral("ondummy")).hide();
    }
}

void frmSpell::hideTwins() {
    for (const OptionMark& m : kMarks) label(QLatin1String(m.twin)).hide();
    hideLevelTwins();
    showOptionMarks();
    label(QStringLiteral("Hidechooseword")).hide();
}

void frmSpell::timer2Tick() {
    // A finishing step never starts while one runs, even when the load step ran
    // again in between (the Noword notice during a video).
    if (finishing_) {
        // Events run between these looks; leaving the screen stops the timer,
        // so nothing here runs on a screen that is gone.
        if (watch_) {
            const VideoWatch::End end = watch_->look();
            if (end == VideoWatch::End::NotYet) return;
            // A video that stood still or ran over may have a stuck player
            // behind it: it is ended, and the next video starts a fresh one.
            if ((end == VideoWatch::End::Stalled || end == VideoWatch::End::Overran) && player_) player_->abandon();
        }
        return afterVideo();
    }
    finishing_ = true;
    if (AutoOneWord == 1) worda();
    LevelHit = 1;
    showCommands(false);
    hideWordList();
    label(QStringLiteral("Help")).hide();
    Picture& image = picture(QStringLiteral("Image1"));
    // A word without a picture goes on to the next word without praise or video.
    if (!image.load(kMedia + current().Text + QStringLiteral(".jpg"))) return endTimer2();
    if (VideoOff == 1) return endTimer2();
    if (FriendsOff == 0) SoundOk = PlayCue(PraiseSound(PraiseIndex)) ? -1 : 0;
    if (FriendsOff == 1 && AutoState == 4) SayWord();
    greyTwins();
    AutoState = 3;
    label(QStringLiteral("VideoAuto")).hide();
    preparePlayer();
    if (player_) {
        player_->setUrl(kMedia + current().Text + QStringLiteral(".avi"));
        player_->setVisible(true);
        player_->play();
        watch_.emplace(*player_, *sys().clock);
    }
    image.hide();
    timer(QStringLiteral("Timer2")).setInterval(kVideoPoll);
    timer2Tick();
}

void frmSpell::afterVideo() {
    watch_.reset();
    timer(QStringLiteral("Timer2")).setInterval(kTimerSecond);
    AutoState = 4;
    hideTwins();
    endTimer2();
}

void frmSpell::endTimer2() {
    finishing_ = false;
    timer(QStringLiteral("Timer3")).setEnabled(true);
    timer(QStringLiteral("Timer2")).setEnabled(false);
}

void frmSpell::timer3Tick() {
    timer(QStringLiteral("Timer3")).setEnabled(false);
    // Video switched off while this word's video played: the player was kept
    // only for it, and goes now.
    if (VideoOff == 1) dropPlayer();
    if (player_) {
        player_->setVisible(false);
        player_->setUrl(QString());
    }
    hideWordList();
    label(QStringLiteral("Help")).hide();
    Picture& image = picture(QStringLiteral("Image1"));
    image.show();
    TypedText = kBlanks3;
    label(QStringLiteral("Label1")).setCaption(QString());
    LetterPos = 1;

    int wraps = 0;
    for (;;) {
        bool wrapped = false;
        // Every end test takes 999 or more, so no search reads past the table.
        if (CurrentIndex >= kDatabaseRecords && WordCounter <= 20 && LevelHit == 0) {
            CurrentIndex = 0;
            Level = 0;
            showNoword();
            wrapped = true;
        }
        if (CurrentIndex >= kDatabaseRecords && WordCounter <= 20) return LeaveToMainMenu();
        if (CurrentIndex >= kDatabaseRecords && WordCounter > 20) {
            if (LevelHit == 1 && FriendsOff == 1) return LeaveToMainMenu();
            if (LevelHit == 0) {
                Level = 0;
                showNoword();
            }
            CurrentIndex = 0;
            wrapped = true;
        }
        if (wrapped && lapDone(wraps) == Lap::Left) return;
        ++CurrentIndex;
        if (LevelMatch(current())) break;
    }
    label(QStringLiteral("Label1")).setCaption(QStringLiteral("  ") + StarsRow(current().Length));
    if (image.load(kMedia + current().Text + QStringLiteral(".jpg"))) {
        WordCounter = counted(WordCounter);
        SayWord();
    }
    hideWordList();
    showCommands(true);
    WordDone = 0;
    label(QStringLiteral("VideoWait")).hide();
    label(QStringLiteral("VideoAuto")).hide();
}

void frmSpell::nowordFocus() {
    CutSound(kFileName);
    RetryPlay([] { return PlayNow(QStringLiteral("c:/qarvix/wv/twang2.wav")); });
    PauseSeconds(3);
    LevelHit = 1;
    Level = 0;
    CurrentIndex = 1;
    showLevelRow(0);
    // The window takes the focus back first, so hiding the notice hands it
    // to no other control (the word list would fill itself on it).
    window()->setFocus();
    textBox(QStringLiteral("Noword")).hide();
    SayWord();
    loadStep();
}

}  // namespace tamblo
