/*
 * Registers the eight alphabet screens declared in AutoAlphabet.h and SpokenAlphabet.h with the
 * runtime, handing each one over as a newly made std::unique_ptr.
 */
#include "AlphabetScreens.h"

#include "AutoAlphabet.h"
#include "SpokenAlphabet.h"

namespace tamblo {

void addAlphabetScreens(Runtime& runtime) {
    runtime.add(std::make_unique<frmABCabcL>());
    runtime.add(std::make_unique<frmABCabcu>());
    runtime.add(std::make_unique<frmABCabcLA>());
    runtime.add(std::make_unique<frmABCabcUA>());
    runtime.add(std::make_unique<frmABCabcmLA>());
    runtime.add(std::make_unique<frmABCabcmUA>());
    runtime.add(std::make_unique<frmABCabcsLA>());
    runtime.add(std::make_unique<frmABCabcsUA>());
}

}  // namespace tamblo
