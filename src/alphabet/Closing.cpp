/*
 * Supplies the closing of the piano and sung alphabets. PianoNote maps a letter to its note file
 * through a 26-entry table, and the two closing functions pick the song and caption pair by
 * language. SongStep and then LineStep show them on any screen that has tile LblZ and the labels
 * named.
 */
#include "Closing.h"

#include "AlphabetScreen.h"
#include "common/SoundHelpers.h"
#include "common/SoundNames.h"

namespace tamblo {

QString PianoNote(QChar letter) {
    // The alphabet song's tune, one note a letter, A to Z.
    static const char* const kNotes[26] = {"CCC", "CCC", "CGG", "CGG", "CAA", "CAA", "CLG", "CFF", "CFF",
                                           "CEE", "CEE", "CDD", "CCC", "CDD", "CEE", "CLC", "CGG", "CGG",
                                           "CLF", "CEE", "CEE", "CLD", "CLG", "CLF", "CLE", "CLD"};
    // toUpper makes both cases index the same entry: 'c' and 'C' both give 2 and "CGG.wav". Only A
    // to Z fall inside the table.
    const int k = letter.toUpper().unicode() - u'A';
    Q_ASSERT(k >= 0 && k < 26);
    return QStringLiteral("c:/qarvix/wv/") + QLatin1String(kNotes[k]) + QStringLiteral(".wav");
}

ClosingLines PianoClosing(char lang) {
    const QString song = QStringLiteral("c:/qarvix/ts/abcplay.wav");
    if (lang == kLangInt) return {song, "Label6", "Label7"};
    return {song, "Label8", "Label9"};
}

ClosingLines SungClosing(char lang) {
    if (lang == kLangInt) return {QStringLiteral("c:/qarvix/ts/abc1.wav"), "Label6", "Label7"};
    return {QStringLiteral("c:/qarvix/ts/abc.wav"), "Label8", "Label9"};
}

void SongStep(Screen& screen, const ClosingLines& lines) {
    PlayCue(lines.song);
    Label& z = screen.label(QStringLiteral("LblZ"));
    z.setBackColor(tileColour(DoneColor));
    z.setForeColor(Qt::white);
    screen.label(QLatin1String(lines.line1)).show();
}

void LineStep(Screen& screen, const ClosingLines& lines) { screen.label(QLatin1String(lines.line2)).show(); }

}  // namespace tamblo
