#include "AlphabetScreens.h"

#include "SpokenAlphabet.h"

namespace tamblo {

void addAlphabetScreens(Runtime& runtime) {
    runtime.add(std::make_unique<frmABCabcL>());
    runtime.add(std::make_unique<frmABCabcu>());
}

}  // namespace tamblo
