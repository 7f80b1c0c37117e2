#pragma once
// The piano alphabet (frmABCabcmU, frmABCabcmL), where each letter plays a
// note of the alphabet song's tune, and the sung alphabet (frmABCabcsU,
// frmABCabcsL), where each letter is sung. Both restart the board with "-"
// and Again, and after Z their timer plays the closing song, shows its two
// lines and returns to the menu.

#include "AlphabetScreen.h"
#include "Closing.h"

#include <optional>

namespace tamblo {

// The ticks of Timer1 at which the closing's steps come, and whether every
// tick hides the hint line again.
struct ClosingTicks {
    int song;
    int line;
    int exit;
    bool hidesHelp;
};

class MusicAlphabetScreen : public AlphabetScreen {
protected:
    MusicAlphabetScreen(const AlphabetBoard& board, ClosingTicks ticks);

    void againKey(char lang) override;
    void againClick() override;
    void closingTick() override;

    // The song and lines for this tick, or none when the language cannot be
    // read.
    virtual std::optional<ClosingLines> closingLines() = 0;

private:
    const ClosingTicks ticks_;
};

class PianoAlphabetScreen : public MusicAlphabetScreen {
protected:
    explicit PianoAlphabetScreen(const AlphabetBoard& board);

    QString letterSound(QChar letter, char lang) const override;
    std::optional<ClosingLines> closingLines() override;
};

class SungAlphabetScreen : public MusicAlphabetScreen {
protected:
    SungAlphabetScreen(const AlphabetBoard& board, bool hidesHelp);

    QString letterSound(QChar letter, char lang) const override;
    std::optional<ClosingLines> closingLines() override;
};

class frmABCabcmU final : public PianoAlphabetScreen {
public:
    frmABCabcmU();
};

class frmABCabcmL final : public PianoAlphabetScreen {
public:
    frmABCabcmL();
};

class frmABCabcsU final : public SungAlphabetScreen {
public:
    frmABCabcsU();
};

class frmABCabcsL final : public SungAlphabetScreen {
public:
    frmABCabcsL();
};

}  // namespace tamblo
