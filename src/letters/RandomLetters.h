#pragma once
// The random-letter screens: any letter pressed, in either case, is spoken and
// shown big in the screen's own case, frmABCrslc in lower case and frmABCrsuc
// in upper case. Hot keys and painted buttons give a hint, say the letter
// again, switch case, open the automatic form or the letter test, and go back.

#include "LetterScreen.h"

namespace tamblo {

// What tells the two screens apart.
struct RandomLetterCase {
    const char* name;
    bool upperCase;      // letters shown in upper case; Z spoken as the FZ recordings
    const char* twin;    // "+" and Label3
    const char* jingle;  // the twin's jingle
    bool jingleFirst;    // "+" plays the jingle before it switches, cutting what plays
    const char* autoTwin;
    const char* test;
};

class RandomLetterScreen : public LetterScreen {
public:
    explicit RandomLetterScreen(const RandomLetterCase& c);

    // Every key pressed on this screen, modulo 13, kept across visits.
    qint16 ErrorIndex = 0;

protected:
    void loadStep() override;
    void keyPress(int code) override;

private:
    void takeKey(int code, char lang);
    void showLetter(QChar letter, char lang);
    // "-": false when there is nothing to say, and the key counts as wrong.
    bool sayAgain(char lang);
    void againClick();
    void showHint();
    void plusKey();
    void switchCase();
    void toAuto();
    void toTest();

    const RandomLetterCase case_;
};

class frmABCrslc final : public RandomLetterScreen {
public:
    frmABCrslc();
};

class frmABCrsuc final : public RandomLetterScreen {
public:
    frmABCrsuc();
};

}  // namespace tamblo
