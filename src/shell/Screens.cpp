/*
 * Registers the main program's screens with the runtime: the four shell screens, with the build
 * handed to the main menu, then the alphabet, letter and flash-player groups.
 */
#include "Screens.h"

#include "alphabet/AlphabetScreens.h"
#include "common/Screen.h"
#include "frmABC.h"
#include "frmAward.h"
#include "frmHelp.h"
#include "frmMain.h"
#include "letters/LetterScreens.h"
#include "words/FlashPlayers.h"

namespace tamblo {

void addMainScreens(Runtime& runtime, Build build) {
    runtime.add(std::make_unique<frmMain>(build));
    runtime.add(std::make_unique<frmABC>());
    runtime.add(std::make_unique<frmHelp>());
    runtime.add(std::make_unique<frmAward>());
    addAlphabetScreens(runtime);
    addLetterScreens(runtime);
    addFlashPlayers(runtime);
}

}  // namespace tamblo
