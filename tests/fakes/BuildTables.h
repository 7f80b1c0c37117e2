#pragma once
// A build's real layout table with the program's screens, plus stand-ins for
// the screens a way leads to that this program does not have yet.

#include "common/BuildChoice.h"
#include "common/Screen.h"

#include <QJsonObject>
#include <QStringList>

#include <memory>

namespace tamblo::test {

// A screen with nothing on it but a stopped Timer1, which the screen that
// opens it may start; showing it is all a test needs, and ticks counts what
// the timer gave.
class StubScreen final : public Screen {
public:
    explicit StubScreen(const QString& name) : Screen(name) {
        onTick("Timer1", [this] { ++ticks; });
    }
    int ticks = 0;
};

// The build's table (layouts/1280x1024 or layouts/1024x768) with a screen row
// for each of `stubs` that the table lacks: a stopped Timer1 of 100 ms.
LayoutTable buildTable(Build build, const QStringList& stubs = {});

// The build's table with other design values for some controls of `screen`,
// given as a screen row's "set" gives them: {"Label2": {"caption": "q"}}.
LayoutTable buildTable(Build build, const QString& screen, const QJsonObject& set);

// The program's screens, then a StubScreen for each of `stubs` it lacks.
void addScreens(Runtime& rt, Build build, const QStringList& stubs = {});

// wd.ddt with `lang` in every record of a short database.
void writeLanguage(char lang);

}  // namespace tamblo::test
