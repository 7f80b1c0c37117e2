#pragma once
// What the word-creation screen lets through as the name of a new word. The
// word becomes a database record and four file names, so nothing but 2 to 12
// plain letters passes, however it reached the text box.

#include <QString>

namespace tamblo {

// A key pressed in the word's text box.
enum class WordKey {
    Letter,   // typed into the box as it is
    Leave,    // Esc: back to the main menu
    Swallow,  // anything else never reaches the box
};
WordKey WordKeyOf(int code);

// 2 to 12 letters A-Z or a-z and nothing else.
bool IsPlainWord(const QString& word);

// Whether the typed word may be installed: 2 to 12 letters A-Z or a-z, and not
// one of the refused words, compared as typed (a word in mixed case passes).
bool AcceptableWord(const QString& typed);

}  // namespace tamblo
