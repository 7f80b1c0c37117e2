#include "AlphabetScreens.h"

#include "MusicAlphabet.h"
#include "SpokenAlphabet.h"

namespace tamblo {

void addAlphabetScreens(Runtime& runtime) {
    runtime.add(std::make_unique<frmABCabcL>());
    runtime.add(std::make_unique<frmABCabcu>());
    runtime.add(std::make_unique<frmABCabcmU>());
    runtime.add(std::make_unique<frmABCabcmL>());
    runtime.add(std::make_unique<frmABCabcsU>());
    runtime.add(std::make_unique<frmABCabcsL>());
}

}  // namespace tamblo
