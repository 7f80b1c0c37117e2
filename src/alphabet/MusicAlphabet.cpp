#include "MusicAlphabet.h"

#include "common/SoundNames.h"
#include "platform/RunTimeError.h"

namespace tamblo {

namespace {
const AlphabetBoard kPianoUpper{"frmABCabcmU", "frmABCabcmL", "c:\\qarvix\\wv\\loweron.wav", "frmABCabcmUA", false};
const AlphabetBoard kPianoLower{"frmABCabcmL", "frmABCabcmU", "c:\\qarvix\\wv\\upperon.wav", "frmABCabcmLA", false};
const AlphabetBoard kSungUpper{"frmABCabcsU", "frmABCabcsL", "c:/qarvix/wv/loweron.wav", "frmABCabcsUA", true};
const AlphabetBoard kSungLower{"frmABCabcsL", "frmABCabcsU", "c:\\qarvix\\wv\\upperon.wav", "frmABCabcsLA", true};

constexpr ClosingTicks kPianoTicks{2, 7, 15, true};
constexpr int kSungSongTick = 2, kSungLineTick = 6, kSungExitTick = 12;
}  // namespace

MusicAlphabetScreen::MusicAlphabetScreen(const AlphabetBoard& board, ClosingTicks ticks)
    : AlphabetScreen(board), ticks_(ticks) {
    uses({"Label6", "Label7", "Label8", "Label9"});
}

void MusicAlphabetScreen::againKey(char /*lang*/) { ResetBoard(); }

void MusicAlphabetScreen::againClick() { ResetBoard(); }

void MusicAlphabetScreen::closingTick() {
    const std::optional<ClosingLines> lines = closingLines();
    if (ticks_.hidesHelp) label(QStringLiteral("Help")).hide();
    Label& counter = label(QStringLiteral("Label5"));
    const int n = counter.caption().toInt() + 1;
    counter.setCaption(QString::number(n));
    if (lines && n == ticks_.song) SongStep(*this, *lines);
    if (lines && n == ticks_.line) LineStep(*this, *lines);
    // Without CutSound: the song goes on over the menu.
    if (n == ticks_.exit) SwitchScreen(QStringLiteral("frmABC"));
}

PianoAlphabetScreen::PianoAlphabetScreen(const AlphabetBoard& board) : MusicAlphabetScreen(board, kPianoTicks) {}

QString PianoAlphabetScreen::letterSound(QChar letter, char /*lang*/) const { return PianoNote(letter); }

std::optional<ClosingLines> PianoAlphabetScreen::closingLines() {
    // Read afresh at every tick. When the word files cannot be read the tick
    // goes on without song and lines, so the finished board still returns to
    // the menu on time instead of waiting there for good.
    try {
        return PianoClosing(ReadLanguage(buffer_));
    } catch (const RunTimeError&) {
        return std::nullopt;
    }
}

SungAlphabetScreen::SungAlphabetScreen(const AlphabetBoard& board, bool hidesHelp)
    : MusicAlphabetScreen(board, {kSungSongTick, kSungLineTick, kSungExitTick, hidesHelp}) {}

QString SungAlphabetScreen::letterSound(QChar letter, char lang) const {
    return slashed(SungLetterSound(letter, lang));
}

std::optional<ClosingLines> SungAlphabetScreen::closingLines() {
    // The language of the last key, normally the Z: the ticks read no file.
    return SungClosing(buffer_.lang);
}

frmABCabcmU::frmABCabcmU() : PianoAlphabetScreen(kPianoUpper) {}

frmABCabcmL::frmABCabcmL() : PianoAlphabetScreen(kPianoLower) {}

// The upper-case screen leaves a hint shown to the end.
frmABCabcsU::frmABCabcsU() : SungAlphabetScreen(kSungUpper, false) {}

frmABCabcsL::frmABCabcsL() : SungAlphabetScreen(kSungLower, true) {}

}  // namespace tamblo
