// The word list of the spelling screen: the list of the database's words, the
// buttons that mix, sort, copy and empty, and the question to delete a word.

#include "frmSpell.h"

namespace tamblo {

// The list, its buttons and the delete prompt come with the word list itself;
// until then there is nothing of them to hide.
void frmSpell::hideWordList() {}

}  // namespace tamblo
