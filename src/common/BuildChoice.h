#pragma once
// Which program belongs on a screen of a given size. The launcher and both
// builds ask the same function, so a build that was started never hands over.

#include <QString>

namespace tamblo {

enum class Build {
    Launcher,
    Small,  // plimko1: 1024x768 layouts, and every other screen wider than 1024
    Large,  // plimko2: 1280x1024 layouts
};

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

inline constexpr const char* kSmallProgram = "c:\\qarvix\\plimko1.exe";
inline constexpr const char* kLargeProgram = "c:\\qarvix\\plimko2.exe";

}  // namespace tamblo
