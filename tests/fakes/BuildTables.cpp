/*
 * Builds layout tables for tests from a build's layout JSON. tableText reads the build's folder,
 * each buildTable edits the screens object, and withScreens puts it back and parses the whole text
 * as a LayoutTable. One variant adds a row with a single 100 ms Timer1 for each missing stub; the
 * other merges design values into one screen's controls. addScreens does the same stubbing on a
 * Runtime, and writeLanguage rewrites three records of wd.ddt through file slot 1.
 */
#include "BuildTables.h"

#include "common/WordFiles.h"
#include "platform/FileTable.h"
#include "platform/Platform.h"
#include "shell/Screens.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tamblo::test {

namespace {
QJsonObject tableText(Build build) {
    // Large picks the 1280x1024 folder; every other build gets 1024x768.
    const QString folder = QStringLiteral(TAMBLO_LAYOUTS) +
                           (build == Build::Large ? QStringLiteral("/1280x1024") : QStringLiteral("/1024x768"));
    return QJsonDocument::fromJson(readLayoutText(folder)).object();
}

LayoutTable withScreens(QJsonObject root, const QJsonObject& screens) {
    root.insert(QStringLiteral("screens"), screens);
    // Serialising and reparsing sends added or edited rows through the same parser as the real
    // file.
    return LayoutTable::fromJson(QJsonDocument(root).toJson());
}
}  // namespace

LayoutTable buildTable(Build build, const QStringList& stubs) {
    const QJsonObject root = tableText(build);
    QJsonObject screens = root.value(QLatin1String("screens")).toObject();
    const QJsonObject timer{{"name", "Timer1"}, {"kind", "timer"}, {"interval", 100}};
    // A stub name the table already has keeps its real row.
    for (const QString& s : stubs)
        if (!screens.contains(s)) screens.insert(s, QJsonObject{{"controls", QJsonArray{timer}}});
    return withScreens(root, screens);
}

LayoutTable buildTable(Build build, const QString& screen, const QJsonObject& set) {
    const QJsonObject root = tableText(build);
    QJsonObject screens = root.value(QLatin1String("screens")).toObject();
    // A screen the table lacks gives an empty row, which ends up with an empty controls array.
    QJsonObject row = screens.value(screen).toObject();
    QJsonArray controls;
    for (const QJsonValue& v : row.value(QLatin1String("controls")).toArray()) {
        QJsonObject c = v.toObject();
        // A group takes the values of its own controls and passes over the rest.
        if (c.contains(QLatin1String("group"))) {
            QJsonObject groupSet = c.value(QLatin1String("set")).toObject();
            // Each key of set replaces the group's own entry of that name whole, so set wins on a
            // clash.
            for (auto it = set.begin(); it != set.end(); ++it) groupSet.insert(it.key(), it.value());
            c.insert(QStringLiteral("set"), groupSet);
        } else {
            // A control that set does not name gets an empty object and is appended unchanged.
            const QJsonObject values = set.value(c.value(QLatin1String("name")).toString()).toObject();
            for (auto it = values.begin(); it != values.end(); ++it) c.insert(it.key(), it.value());
        }
        controls.append(c);
    }
    row.insert(QStringLiteral("controls"), controls);
    screens.insert(screen, row);
    return withScreens(root, screens);
}

void addScreens(Runtime& rt, Build build, const QStringList& stubs) {
    addMainScreens(rt, build);
    // Main screens go first, so a stub is made only where rt.find finds nothing.
    for (const QString& s : stubs)
        if (!rt.find(s)) rt.add(std::make_unique<StubScreen>(s));
}

void writeLanguage(char lang) {
    FileTable& f = *sys().files;
    // Slot 1 is closed first so openRandom can take it whatever was open there.
    f.close(1);
    f.openRandom(1, WordFilePath("wd.ddt"), WordRecord::kSize);
    for (int n = 1; n <= 3; ++n) {
        // Record 1 holds CAT and records 2 and 3 the free-slot marker, all with the same lang.
        WordRecord r = WordRecord::fresh(n == 1 ? QStringLiteral("CAT") : FreeSlotMarker());
        r.lang = lang;
        PutRecord(1, n, r);
    }
    f.close(1);
}

}  // namespace tamblo::test
