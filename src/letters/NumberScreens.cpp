/*
 * Registers the numbers screen, its automatic form and the counting screen with the runtime.
 */
#include "NumberScreens.h"

#include "Counting.h"
#include "Numbers.h"

namespace tamblo {

void addNumberScreens(Runtime& runtime) {
    runtime.add(std::make_unique<frmABCnum>());
    runtime.add(std::make_unique<frmABCnumA>());
    runtime.add(std::make_unique<frmABCcount>());
}

}  // namespace tamblo
