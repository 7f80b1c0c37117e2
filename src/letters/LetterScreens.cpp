#include "LetterScreens.h"

#include "LetterTests.h"
#include "RandomLetters.h"

namespace tamblo {

void addLetterScreens(Runtime& runtime) {
    runtime.add(std::make_unique<frmABCrslc>());
    runtime.add(std::make_unique<frmABCrsuc>());
    runtime.add(std::make_unique<frmABCrsuctL>());
    runtime.add(std::make_unique<frmABCrsuctU>());
}

}  // namespace tamblo
