#pragma once
// What the piano and sung alphabets share, on the manual screens and on their
// automatic forms: the note of each letter, and the closing after Z (the
// song with line 1, then line 2, then the way out).

#include <QChar>
#include <QString>

namespace tamblo {

class Screen;

// The piano note a letter plays: "c:/qarvix/wv/CCC.wav" for A, B and M, ...
// The same in either case and in both languages.
QString PianoNote(QChar letter);

// The song and the two caption lines that close an alphabet.
struct ClosingLines {
    QString song;
    const char* line1;
    const char* line2;
};

// The closings take the international lines (Label6/Label7) for "E" and the US
// lines (Label8/Label9) for every other value, as the letters do: a word file
// made empty holds no language yet, and the child still hears the song.
// The piano closing plays "abcplay.wav" in either language.
ClosingLines PianoClosing(char lang);
// The sung closing: "abc1.wav" for "E", else "abc.wav".
ClosingLines SungClosing(char lang);

// Song step: the song asked for (refused while a sound plays, and then not
// asked again), tile Z put out, line 1 shown; all three whether or not the
// song started.
void SongStep(Screen& screen, const ClosingLines& lines);
// Line step: line 2 shown. A shown line stays until the screen is unloaded.
void LineStep(Screen& screen, const ClosingLines& lines);

}  // namespace tamblo
