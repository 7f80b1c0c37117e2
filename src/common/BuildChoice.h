#pragma once
// Which program belongs on a screen of a given size. The launcher and both
// builds ask the same rule, so a build that was started never hands over.

#include "BuildRule.h"

#include <QString>

namespace tamblo {

struct BuildChoice {
    enum Kind {
        Run,     // this program belongs here
        Start,   // start `program` and end
        Notice,  // neither build fits: show the notice
    };
    Kind kind = Run;
    QString program;  // "c:\qarvix\plimko1.exe" or "c:\qarvix\plimko2.exe"
    bool operator==(const BuildChoice&) const = default;
};

BuildChoice ChooseBuild(int width, int height, Build build);

}  // namespace tamblo
