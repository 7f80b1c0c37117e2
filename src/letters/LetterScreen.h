#pragma once
// What the random-letter screens and the letter tests share: the big letter
// Label2, the hint line Help, the Exit button and Esc back to the "ABC 123"
// menu, the spoken prompts that start at once, and the wrong-key voices.

#include "common/Screen.h"
#include "common/WordFiles.h"

namespace tamblo {

class LetterScreen : public Screen {
protected:
    explicit LetterScreen(const char* name);

    Label& bigLetter() { return label(QStringLiteral("Label2")); }
    Label& hint() { return label(QStringLiteral("Help")); }

    // Exit and Esc: the sound is cut, then back to the menu.
    void leaveToMenu();
    // A prompt or jingle that cuts whatever plays, 3 s for it, then `target`.
    void promptThenSwitch(const char* prompt, const char* target);

    // A letter's spoken name, "A".."Z" in either case, as these screens write it.
    static QString spokenLetter(QChar letter, char lang);
    // The 26 of them.
    static QStringList lettersSpoken(char lang);
    // "Type in": before a test, and before a hint of one.
    static constexpr const char* kTestPrompt = "c:\\qarvix\\wv\\typein.wav";
    // Starts at once, cutting off the sound that plays.
    static void playAtOnce(const char* path);
    // Wrong-key voice k (1..13) of ErrorSoundList, played to its end unless
    // another sound plays. An index past the list names no voice.
    static void wrongVoice(int k);

    // The language read last on this screen.
    RecordBuffer buffer_;
};

}  // namespace tamblo
