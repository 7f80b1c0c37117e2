/*
 * Turns the shared fit rule into a choice: run here, start the small or large program by its path,
 * or show the notice.
 */
#include "BuildChoice.h"

namespace tamblo {

BuildChoice ChooseBuild(int a, int b, Build build) {
    switch (FitBuild(a, b, build)) {
        case Fit::Run: return {BuildChoice::Run, {}};
        case Fit::Small: return {BuildChoice::Start, QString::fromLatin1(kSmallProgram)};
        case Fit::Large: return {BuildChoice::Start, QString::fromLatin1(kLargeProgram)};
        case Fit::Notice: break;
    }
    return {BuildChoice::Notice, {}};
}

}  // namespace tamblo
