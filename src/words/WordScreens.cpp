/*
 * Registers the screens of the words part with the runtime: a DatabaseMenu for each plan from
 * DatabaseMenuPlans, then frmWords, the flash players, frmSpell and frmnamespell.
 */
#include "WordScreens.h"

#include "DatabaseMenu.h"
#include "FlashPlayers.h"
#include "create/frmnamespell.h"
#include "frmWords.h"
#include "spell/frmSpell.h"

namespace tamblo {

void addWordScreens(Runtime& runtime) {
    for (const DatabaseMenuPlan& plan : DatabaseMenuPlans()) runtime.add(std::make_unique<DatabaseMenu>(plan));
    runtime.add(std::make_unique<frmWords>());
    addFlashPlayers(runtime);
    runtime.add(std::make_unique<frmSpell>());
    runtime.add(std::make_unique<frmnamespell>());
}

}  // namespace tamblo
