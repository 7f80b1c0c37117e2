#pragma once
// The letter tests: the screen speaks a letter and the child presses it, in
// either case. A right answer is shown big in the screen's case and praised
// (unless the friends are off), then the next letter of LetterTestOrder is
// asked; a wrong key gets the next wrong-key voice. The test never ends.
// frmABCrsuctL is the lower-case test, frmABCrsuctU the upper-case one.

#include "LetterScreen.h"

#include <array>

namespace tamblo {

// The letters asked, step 1 to 26, the same every time; Z twice, never Y.
inline constexpr std::array<char, 26> LetterTestOrder{'H', 'A', 'D', 'N', 'X', 'E', 'O', 'C', 'Z', 'P', 'G', 'I', 'Q',
                                                      'W', 'J', 'U', 'L', 'R', 'K', 'V', 'S', 'Z', 'M', 'T', 'B', 'F'};

struct LetterTestCase {
    const char* name;
    bool upperCase;      // the case a right answer is shown in
    const char* twin;    // "+" and Label3: the other test
    const char* jingle;  // played before switching to it
};

class LetterTestScreen : public LetterScreen {
public:
    explicit LetterTestScreen(const LetterTestCase& c);

    // The screen's own variables, kept across visits; each test has its own.
    qint16 TestStep = 0;     // position in LetterTestOrder, 1..26 once opened
    qint16 TestLetter = 0;   // the letter asked: 1 for A .. 26 for Z
    qint16 FriendsOff = 0;   // 1: no praise voices
    qint16 PraiseIndex = 0;  // item of PraiseSoundList taken last
    qint16 ErrorIndex = 0;   // item of ErrorSoundList played last; 0 after the 13th

    // Asks the next letter.
    void crap();
    // The hint: the prompt, 3 s, then the asked letter spoken and shown in upper case.
    void letter();
    void Kidon2();
    void kidoff2();

protected:
    void loadStep() override;
    void keyPress(int code) override;

private:
    QChar asked() const;
    void wrongAnswer();
    void showHint();
    void againClick();
    void friends(qint16 off, const char* confirmation);
    void praiseStep();
    void toOtherTest();

    const LetterTestCase case_;
};

class frmABCrsuctL final : public LetterTestScreen {
public:
    frmABCrsuctL();
};

class frmABCrsuctU final : public LetterTestScreen {
public:
    frmABCrsuctU();
};

}  // namespace tamblo
