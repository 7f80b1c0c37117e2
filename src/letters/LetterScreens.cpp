/*
 * Registers the six letter screens with the runtime: the two random-letter screens, the two tests
 * and the two automatic forms, each as its own instance.
 */
#include "LetterScreens.h"

#include "AutoLetters.h"
#include "LetterTests.h"
#include "RandomLetters.h"

namespace tamblo {

void addLetterScreens(Runtime& runtime) {
    runtime.add(std::make_unique<frmABCrslc>());
    runtime.add(std::make_unique<frmABCrsuc>());
    runtime.add(std::make_unique<frmABCrsuctL>());
    runtime.add(std::make_unique<frmABCrsuctU>());
    runtime.add(std::make_unique<frmABCrslcA>());
    runtime.add(std::make_unique<frmABCrsucA>());
}

}  // namespace tamblo
