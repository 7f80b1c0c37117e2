#pragma once
// What the spelling screen's files share: its folders, the level buttons and
// the option marks by name, and its counters' stepping.

#include <QString>

#include <limits>

namespace tamblo::spell {

constexpr int kEnter = 13;
// CutSound as this screen passes it: the file-name flag alone.
constexpr unsigned kFileName = 0x20000;
constexpr int kTimerSecond = 1000;
constexpr int kPraiseVoices = 19;
constexpr int kErrorVoices = 13;
inline const QString kFreeWord = QStringLiteral("1");
inline const QString kBlanks3 = QStringLiteral("   ");
inline const QString kMedia = QStringLiteral("c:/qarvix/av/");
inline const QString kWave = QStringLiteral("c:/qarvix/wv/");
inline constexpr const char* kClearMyPrompt[] = {"MYdel", "MYdelyes", "MYdelno"};

inline QString databasePath(const QString& file) { return QStringLiteral("C:\\qarvix\\wd\\") + file; }

struct LevelButton {
    qint16 value;
    const char* name;
};
inline constexpr LevelButton kLevels[] = {{0, "Levelall"}, {3, "Level3"}, {4, "Level4"}, {5, "Level5"},  {6, "Level6"},
                                          {7, "Level7"},   {8, "Level8"}, {9, "Level9"}, {10, "Level10"}};

inline QString levelName(qint16 value) {
    for (const LevelButton& b : kLevels)
        if (b.value == value) return QLatin1String(b.name);
    return QStringLiteral("Levelall");
}

struct OptionMark {
    const char* mark;
    const char* twin;
};
// The six marks in pairs: the first of each pair names the state 0.
inline constexpr OptionMark kMarks[] = {{"Videon", "videondummy"},       {"Videoff", "videoffdummy"},
                                        {"Kidoff", "Kidoffdummy"},       {"kidon", "Kidondummy"},
                                        {"Uppercase", "uppercasedummy"}, {"Lowercase", "lowercasedummy"}};

// Counters stop at the top instead of turning negative.
inline qint16 counted(qint16 v) { return v < std::numeric_limits<qint16>::max() ? qint16(v + 1) : v; }
// A position in a list of voices, 1 to `last`, moved on by one and wrapped.
inline qint16 nextOf(qint16 v, int last) { return v >= last || v < 1 ? qint16(1) : qint16(v + 1); }

}  // namespace tamblo::spell
