#include "WordCheck.h"

#include "common/Screen.h"

#include <array>

namespace tamblo {

namespace {

bool isLetter(int code) { return (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z'); }

// The refused words: their first letters, or the whole word, exactly as
// spelled here; only these spellings are refused.
struct Refused {
    int letters;  // how many letters of the word are compared; 0: the whole word
    std::array<const char*, 8> spellings;
};
const std::array<Refused, 3> kRefused{{
    {4, {"FUCK", "fuck", "CUNT", "cunt", "SHIT", "shit"}},
    {7, {"BASTARD", "bastard"}},
    {0, {"ARS", "ars", "FART", "fart", "BITCH", "bitch", "PISS", "piss"}},
}};

bool refused(const QString& word) {
    for (const Refused& r : kRefused) {
        const QString part = r.letters == 0 ? word : word.left(r.letters);
        for (const char* s : r.spellings)
            if (s && part == QLatin1String(s)) return true;
    }
    return false;
}

}  // namespace

WordKey WordKeyOf(int code) {
    if (code == kEscKey) return WordKey::Leave;
    return isLetter(code) ? WordKey::Letter : WordKey::Swallow;
}

bool IsPlainWord(const QString& word) {
    if (word.size() < 2 || word.size() > 12) return false;
    for (const QChar c : word)
        if (!isLetter(c.unicode())) return false;
    return true;
}

bool AcceptableWord(const QString& typed) { return IsPlainWord(typed) && !refused(typed); }

}  // namespace tamblo
