#include "BuildChoice.h"

namespace tamblo {

BuildChoice ChooseBuild(int a, int b, Build build) {
    const BuildChoice small{BuildChoice::Start, QString::fromLatin1(kSmallProgram)};
    const BuildChoice large{BuildChoice::Start, QString::fromLatin1(kLargeProgram)};
    const BuildChoice run{BuildChoice::Run, {}};
    const BuildChoice notice{BuildChoice::Notice, {}};
    // The tests in the order each program makes them.
    switch (build) {
        case Build::Launcher:
            if (a == 1024 && b == 768) return small;
            if (a == 1280 && b == 1024) return large;
            if (a > 1024) return small;
            return notice;
        case Build::Large:
            if (a == 1024 && b == 768) return small;
            if (a == 1280 && b == 1024) return run;
            if (a > 1024) return small;
            return notice;
        case Build::Small:
            if (a == 1024 && b == 768) return run;
            if (a == 1280 && b == 1024) return large;
            if (a > 1024) return run;
            return notice;
    }
    return notice;
}

}  // namespace tamblo
