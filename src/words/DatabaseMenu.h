#pragma once
// The database menus at the head of the three word activities: flash words,
// spelling and word creation. Each shows how full every database it offers
// is; a pick writes the choice file and goes on to the activity. The three
// are one screen; what differs between them is a DatabaseMenuPlan.

#include "common/Screen.h"
#include "common/WordFiles.h"

#include <vector>

namespace tamblo {

struct MenuDatabase {
    char choice;       // what the choice file's Word takes: '1', '2' or '5'
    const char* file;  // the database: "wd.ddt", "wd2.ddt", "wd5.ddt"
    const char* spot;  // its button
    const char* line;  // its count line
    char key;          // '1', '2', or 'M' in either case
};

struct DatabaseMenuPlan {
    enum class Marks { None, BeforeCounts, AfterCounts };

    const char* name;
    std::vector<MenuDatabase> databases;
    const char* next;                   // the screen a pick leads to
    bool startsNext = false;            // a pick starts that screen's Timer1 once it shows
    Marks languageMarks = Marks::None;  // with the language buttons, read before or after counting
    bool clickRefusesFull = false;      // a click on a full database is refused; its key is not
    bool opensUnsavedPick = false;      // a pick that cannot be saved still opens, after the message
};

// frmWordsDatbase, frmSpellDatBase and frmSpell1DatBase.
const std::vector<DatabaseMenuPlan>& DatabaseMenuPlans();

class DatabaseMenu final : public Screen {
public:
    explicit DatabaseMenu(DatabaseMenuPlan plan);

protected:
    void loadStep() override;
    void keyPress(int code) override;

private:
    void click(size_t d);
    void pick(size_t d);  // the menu's DO1, DO2, DO3

    DatabaseMenuPlan plan_;
    std::vector<qint16> counts_;  // words in each database at load
    RecordBuffer buffer_;
    qint16 soundOk_ = 0;
};

}  // namespace tamblo
