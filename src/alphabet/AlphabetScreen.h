#pragma once
// The board that the six manual alphabet screens share: 26 tiles typed from A
// to Z in order, a hint line, the hidden counters Bob, Err and Label5, the
// closing timer and five hot spots. A screen adds its letter sound, its "-"
// and Again actions and its closing; the rest is data in AlphabetBoard.

#include "common/Screen.h"
#include "common/WordFiles.h"

#include <QColor>

namespace tamblo {

// Tile back colours as the tables write them, &H00BBGGRR&.
inline constexpr quint32 UntypedColor = 255;  // not reached yet
inline constexpr quint32 CurrentColor = 0;    // the letter taken last
inline constexpr quint32 DoneColor = 4095;    // red 255, green 15: taken before

QColor tileColour(quint32 bgr);

// What tells the six screens apart, besides their hooks. The start value of
// Err is the design caption in the layout table.
struct AlphabetBoard {
    const char* name;
    const char* twin;      // the case switch "+"
    const char* jingle;    // played after that switch, by the left screen
    const char* autoTwin;  // "/"
    bool readsLanguage;    // spoken and sung screens read it at every key
};

class AlphabetScreen : public Screen {
public:
    explicit AlphabetScreen(const AlphabetBoard& board);

protected:
    // Decodes the sounds its keys play, so a key press reads and decodes nothing.
    void loadStep() override;
    void keyPress(int code) override;

    // The screen's sound for letter 'A'..'Z' in the language read for the key.
    virtual QString letterSound(QChar letter, char lang) const = 0;
    // "-" (the Again key): runs with the language read for this key.
    virtual void againKey(char lang) = 0;
    virtual void againClick() = 0;
    virtual void closingTick() = 0;

    Label& tile(QChar letter);
    // DoneColor, and the text white again.
    void markDone(QChar letter);
    // The letter whose tile shows CurrentColor (at most one), or a null QChar.
    QChar currentLetter();
    // After Z is taken, and wherever a screen repeats Z.
    void finishingStep();
    // Back to the fresh board, stopping any closing; Err and the closing
    // lines already shown are left as they are.
    void ResetBoard();

    RecordBuffer buffer_;

private:
    QChar bob();
    bool waitsFor(QChar letter);
    void takeLetter(QChar letter);
    void showHelp();
    void leaveToMenu();
    void switchCase();
    void switchToAuto();
    int err();
    void setErr(int value);

    const AlphabetBoard board_;
};

// The screens write their paths with forward slashes; the shared sound names
// come with backslashes.
QString slashed(QString path);

}  // namespace tamblo
