#include "DatabaseMenu.h"

#include "CountWords.h"
#include "ShowStarted.h"
#include "common/SoundHelpers.h"
#include "common/SoundNames.h"
#include "platform/Desktop.h"
#include "platform/FileTable.h"
#include "platform/Platform.h"

namespace tamblo {

const std::vector<DatabaseMenuPlan>& DatabaseMenuPlans() {
    using Marks = DatabaseMenuPlan::Marks;
    static const MenuDatabase one{'1', "wd.ddt", "lblSpell1", "Label3w", '1'};
    static const MenuDatabase two{'2', "wd2.ddt", "lblSpell2", "Label1w", '2'};
    static const MenuDatabase mine{'5', "wd5.ddt", "lblSpellM", "Label1t", 'M'};
    static const std::vector<DatabaseMenuPlan> plans{
        {"frmWordsDatbase", {one, two, mine}, "frmWords", false, Marks::BeforeCounts, false, true},
        {"frmSpellDatBase", {one, two, mine}, "frmSpell", true, Marks::AfterCounts, false, true},
        {"frmSpell1DatBase", {one, two}, "frmnamespell", false, Marks::None, true, false},
    };
    return plans;
}

DatabaseMenu::DatabaseMenu(DatabaseMenuPlan plan)
    : Screen(QLatin1String(plan.name)), plan_(std::move(plan)), counts_(plan_.databases.size(), 0) {
    for (size_t d = 0; d < plan_.databases.size(); ++d) {
        uses({plan_.databases[d].line});
        onClick(plan_.databases[d].spot, [this, d] { click(d); });
    }
    onClick("lblQuit", [this] { SwitchScreen(QStringLiteral("frmMain")); });
    if (plan_.languageMarks == DatabaseMenuPlan::Marks::None) return;
    uses({"Aon", "Eon"});
    onClick("American", [this] { LanguageToggle(*this, buffer_, kLangUS, soundOk_); });
    onClick("English", [this] { LanguageToggle(*this, buffer_, kLangInt, soundOk_); });
}

void DatabaseMenu::loadStep() {
    if (plan_.languageMarks == DatabaseMenuPlan::Marks::BeforeCounts) ShowLanguageMarks(*this, buffer_);
    // Each database is counted under number 1; the last stays open there.
    std::vector<int> firstFree;
    for (const MenuDatabase& db : plan_.databases) firstFree.push_back(CountWords(WordFilePath(db.file), buffer_));
    for (size_t d = 0; d < firstFree.size(); ++d) {
        counts_[d] = qint16(firstFree[d] - 1);
        label(QLatin1String(plan_.databases[d].line)).setCaption(CountLine(firstFree[d]));
    }
    if (plan_.languageMarks == DatabaseMenuPlan::Marks::AfterCounts) {
        sys().files->close(1);
        ShowLanguageMarks(*this, buffer_);
    }
}

void DatabaseMenu::keyPress(int code) {
    if (code == 'E' || code == 'e' || code == kEscKey) {
        SwitchScreen(QStringLiteral("frmMain"));
        return;
    }
    // A key picks as its button does, but never checks for room.
    for (size_t d = 0; d < plan_.databases.size(); ++d) {
        const char key = plan_.databases[d].key;
        if (code == key || (key == 'M' && code == 'm')) {
            pick(d);
            return;
        }
    }
}

void DatabaseMenu::click(size_t d) {
    if (plan_.clickRefusesFull && counts_[d] > kMostWordsWithRoom) {
        // The refusal stays until the menu is left; the twang is not retried.
        label(QLatin1String(plan_.databases[d].line)).setCaption(QStringLiteral("  IS FULL - NO ROOM. "));
        soundOk_ = PlayCue(QStringLiteral("c:\\qarvix\\wv\\TWANG6.wav")) ? -1 : 0;
        return;
    }
    pick(d);
}

void DatabaseMenu::pick(size_t d) {
    // Written first: the next screen reads the choice as it loads.
    try {
        WriteDatabaseChoice(buffer_, QString(QLatin1Char(plan_.databases[d].choice)));
    } catch (const FileError& e) {
        // Words are shown and spelled on a drive that takes no writes: the
        // pick holds for this visit. Creating a word needs the drive.
        if (!plan_.opensUnsavedPick) throw;
        sys().desktop->showWarning(e.message());
    }
    if (!hasScreen(plan_.next)) return;  // that activity comes later
    if (plan_.startsNext) ShowStarted(runtime(), plan_.next);
    SwitchScreen(QLatin1String(plan_.next));
}

}  // namespace tamblo
