#include "BuildTables.h"

#include "common/WordFiles.h"
#include "platform/FileTable.h"
#include "platform/Platform.h"
#include "shell/Screens.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tamblo::test {

LayoutTable buildTable(Build build, const QStringList& stubs) {
    const QString folder = QStringLiteral(TAMBLO_LAYOUTS) +
                           (build == Build::Large ? QStringLiteral("/1280x1024") : QStringLiteral("/1024x768"));
    QJsonObject root = QJsonDocument::fromJson(readLayoutText(folder)).object();
    QJsonObject screens = root.value(QLatin1String("screens")).toObject();
    const QJsonObject timer{{"name", "Timer1"}, {"kind", "timer"}, {"interval", 100}};
    for (const QString& s : stubs)
        if (!screens.contains(s)) screens.insert(s, QJsonObject{{"controls", QJsonArray{timer}}});
    root.insert(QStringLiteral("screens"), screens);
    return LayoutTable::fromJson(QJsonDocument(root).toJson());
}

void addScreens(Runtime& rt, Build build, const QStringList& stubs) {
    addMainScreens(rt, build);
    for (const QString& s : stubs)
        if (!rt.find(s)) rt.add(std::make_unique<StubScreen>(s));
}

void writeLanguage(char lang) {
    FileTable& f = *sys().files;
    f.close(1);
    f.openRandom(1, WordFilePath("wd.ddt"), WordRecord::kSize);
    for (int n = 1; n <= 3; ++n) {
        WordRecord r = WordRecord::fresh(n == 1 ? QStringLiteral("CAT") : FreeSlotMarker());
        r.lang = lang;
        PutRecord(1, n, r);
    }
    f.close(1);
}

}  // namespace tamblo::test
