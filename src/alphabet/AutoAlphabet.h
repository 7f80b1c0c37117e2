#pragma once
// The alphabet played through by itself, one letter tile lit after the other
// with its sound, then back to the manual screen: spoken letters (frmABCabcLA,
// frmABCabcUA), piano notes (frmABCabcmLA, frmABCabcmUA) and sung letters
// (frmABCabcsLA, frmABCabcsUA); the piano and sung forms end with the closing
// song and its two lines.

#include "AutoTick.h"
#include "Closing.h"

namespace tamblo {

// The step (the count after its increase) at which each letter and closing
// step happens; the steps in between change nothing but the speed mark.
struct AlphabetTimeline {
    int letterSteps[26];  // A to Z
    int songStep;         // 0: no closing
    int lineStep;
    int returnStep;
};

struct AutoAlphabet {
    const char* name;
    const char* manualTwin;
    const AlphabetTimeline& timeline;
    // The sound of letter 'A'..'Z' in the language read for the tick.
    QString (*letterSound)(QChar letter, char lang);
    // The closing song and lines for a language; null on the spoken screens.
    ClosingLines (*closing)(char lang);
};

class AutoAlphabetScreen : public AutoTwinScreen {
protected:
    explicit AutoAlphabetScreen(const AutoAlphabet& run);

    void timelineEntry(int step, char lang) override;

private:
    void letterStep(int k, char lang);

    const AutoAlphabet run_;
};

class frmABCabcLA final : public AutoAlphabetScreen {
public:
    frmABCabcLA();
};

class frmABCabcUA final : public AutoAlphabetScreen {
public:
    frmABCabcUA();
};

class frmABCabcmLA final : public AutoAlphabetScreen {
public:
    frmABCabcmLA();
};

class frmABCabcmUA final : public AutoAlphabetScreen {
public:
    frmABCabcmUA();
};

class frmABCabcsLA final : public AutoAlphabetScreen {
public:
    frmABCabcsLA();
};

class frmABCabcsUA final : public AutoAlphabetScreen {
public:
    frmABCabcsUA();
};

}  // namespace tamblo
