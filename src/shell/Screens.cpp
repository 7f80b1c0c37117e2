#include "Screens.h"

#include "alphabet/AlphabetScreens.h"
#include "common/Screen.h"
#include "frmMain.h"

namespace tamblo {

void addMainScreens(Runtime& runtime, Build build) {
    runtime.add(std::make_unique<frmMain>(build));
    addAlphabetScreens(runtime);
}

}  // namespace tamblo
