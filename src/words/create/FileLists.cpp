// The three list sets of the stages, one over the other: a drive list, the
// folder list of its drive and the file list of that folder. Drives and folders
// are written as drive paths ("h:\Pictures"); links are followed, a folder
// list shows folders only and a file list regular files only, no hidden ones,
// matching the stage's patterns without regard to case.

#include "frmnamespell.h"

#include "common/SkipOnError.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/DriveMap.h"
#include "platform/Drives.h"
#include "platform/FileTable.h"
#include "platform/Platform.h"
#include "platform/RegularFile.h"
#include "platform/RunTimeError.h"
#include "platform/Settings.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace tamblo {

namespace {

struct StageLists {
    const char* drive;
    const char* folder;
    const char* file;
    const char* pattern;
    const char* section;  // its entry in the settings store
    const char* next;     // its Continue button
};
constexpr StageLists kStages[] = {
    {"Drive1", "Dir1", "File1", "*.jpg;*.bmp;*.gif", "Startup", "Continue"},
    {"Drive2", "Dir2", "File2", "*.wav", "dir2", "Continue2"},
    {"Drive3", "Dir3", "File3", "*.avi;*.mpg", "dir3", "Continue3"},
};
// File1 lists pictures of this one kind until its folder first changes.
const QString kFirstPicturePattern = QStringLiteral("*.jpg");

// A drive that is gone or holds no readable disk.
class DeviceUnavailable : public RunTimeError {
public:
    using RunTimeError::RunTimeError;
};

QString ctl(const char* control) { return QLatin1String(control); }

// The host folder of a drive path that can be listed; RunTimeError otherwise.
QString listableFolder(const QString& drivePath) {
    const std::optional<QString> host = sys().drive->toHost(drivePath);
    const QFileInfo info(host.value_or(QString()));
    if (!host || !info.isDir() || !info.isReadable() || !info.isExecutable())
        throw RunTimeError(QStringLiteral("Path not found: ") + drivePath);
    return *host;
}

// The folder as the lists write it: the drive's letter, then the names as they
// stand on the disk, one backslash between them.
QString normalFolder(QChar letter, const QString& host) {
    const std::optional<QString> root = letter == QLatin1Char(Drives::kDriveC)
                                            ? std::optional<QString>(sys().drive->root())
                                            : sys().drives->rootOf(letter);
    const QString base = QDir::cleanPath(root.value_or(QString()));
    QString rest = QDir::cleanPath(host).mid(base == QLatin1String("/") ? 1 : base.size() + 1);
    rest.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return Drives::rootPath(letter) + rest;
}

QString withSlash(const QString& folder) {
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString withBackslash(const QString& folder) {
    return folder.endsWith(QLatin1Char('\\')) ? folder : folder + QLatin1Char('\\');
}

// The names in a folder of one kind once links are followed, sorted as the
// lists show them. A link to a FIFO, a device or nowhere is of neither kind:
// a click on it would hold the window, so it is never offered.
QStringList namesOf(const QString& host, FileKind kind, const QStringList& patterns = {}) {
    const QDir::Filters filter = (kind == FileKind::Folder ? QDir::Dirs : QDir::Files) | QDir::NoDotAndDotDot;
    QStringList names = QDir(host).entryList(patterns, filter, QDir::Name | QDir::IgnoreCase);
    const QString base = withSlash(host);
    names.removeIf([&](const QString& n) { return KindOf(base + n) != kind; });
    return names;
}

// How often the drive lists look for a medium put in while the screen is open.
constexpr int kDriveLookMs = 1000;

}  // namespace

void frmnamespell::connectFileLists() {
    for (int stage = 0; stage < 3; ++stage) {
        const StageLists& s = kStages[stage];
        onClick(s.drive, [this, stage] { driveClick(stage); });
        onListKey(s.drive, [this, stage](int code) {
            if (code == 13) driveClick(stage);
        });
        onDoubleClick(s.folder, [this, stage] { folderOpen(stage); });
        onListKey(s.folder, [this, stage](int code) {
            if (code == 13) folderOpen(stage);
        });
    }
}

QString frmnamespell::folderShown(int stage) const { return lists_.at(stage).folder; }

// At load every list starts in the program's current folder, as the lists of
// a fresh window do; then the Image stage goes to the folder it remembers.
void frmnamespell::startLists() {
    QString current = QStringLiteral("c:\\");
    if (sys().drives) current = sys().drives->drivePathOf(QDir::currentPath()).value_or(current);
    for (int stage = 0; stage < 3; ++stage) {
        lists_[stage] = ListSet{};
        lists_[stage].drive = Drives::driveOf(current).value_or(QLatin1Char(Drives::kDriveC));
        skipOnError([&] { fillDrives(stage); });
        skipOnError([&] { showFolder(stage, current); });
    }
    skipOnError([&] { setFiles(0, lists_[0].folder, kFirstPicturePattern); });
    const QChar shown = lists_[0].drive;
    skipOnError([&] { readFolderSetting(0); });
    // Then the remembered folder's drive is set; when it is another drive, its
    // Change lists that drive's root.
    if (lists_[0].drive != shown) skipOnError([&] { driveChange(0); });
    watchDrives(true);
}

// A medium put in while the screen is open joins the drive lists in its
// letter's place; one pulled out keeps its line, whose pick then says it is
// unavailable. No line moves away under the parent's pointer.
void frmnamespell::lookAtDrives() {
    if (!sys().drives) return;
    const std::vector<DriveEntry> now = sys().drives->entries();
    for (int stage = 0; stage < 3; ++stage) {
        ListSet& set = lists_[stage];
        ListBox& box = list(ctl(kStages[stage].drive));
        for (const DriveEntry& e : now) {
            const auto at = std::lower_bound(set.driveRows.begin(), set.driveRows.end(), e.letter);
            if (at != set.driveRows.end() && *at == e.letter) continue;
            box.insertItem(int(at - set.driveRows.begin()), Drives::valueOf(e));
            set.driveRows.insert(at, e.letter);
        }
    }
}

void frmnamespell::watchDrives(bool on) {
    if (!driveTicker_) driveTicker_ = sys().clock->makeTicker([this] { lookAtDrives(); });
    if (on)
        driveTicker_->start(kDriveLookMs);
    else
        driveTicker_->stop();
}

void frmnamespell::fillDrives(int stage) {
    ListSet& set = lists_[stage];
    ListBox& box = list(ctl(kStages[stage].drive));
    box.clear();
    set.driveRows.clear();
    if (!sys().drives) return;
    for (const DriveEntry& e : sys().drives->entries()) {
        box.addItem(Drives::valueOf(e));
        set.driveRows.push_back(e.letter);
        if (e.letter == set.drive) box.setCurrentRow(box.count() - 1);
    }
}

void frmnamespell::setFolder(int stage, const QString& drivePath) {
    if (showFolder(stage, drivePath)) folderChange(stage);
}

bool frmnamespell::showFolder(int stage, const QString& drivePath) {
    const std::optional<QChar> letter = Drives::driveOf(drivePath);
    if (!letter || !sys().drives) throw RunTimeError(QStringLiteral("Path not found: ") + drivePath);
    // A drive that is gone, or whose disk is out, is unavailable; one that is
    // there but cannot be read fails otherwise.
    if (*letter != QLatin1Char(Drives::kDriveC)) {
        const std::optional<QString> root = sys().drives->rootOf(*letter);
        if (!root || !QFileInfo::exists(*root))
            throw DeviceUnavailable(QStringLiteral("Device unavailable: ") + drivePath);
    }
    const QString host = listableFolder(drivePath);
    const QString folder = normalFolder(*letter, host);
    ListSet& set = lists_[stage];
    if (folder == set.folder) return false;
    set.folder = folder;
    // The drive list highlights the drive listed, whoever set the folder.
    markDrive(stage, *letter);

    // The folder's own line and those above it, then the folders within it.
    ListBox& box = list(ctl(kStages[stage].folder));
    box.clear();
    set.folderRows.clear();
    const QStringList parts = folder.mid(3).split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    QString path = Drives::rootPath(*letter);
    box.addItem(path);
    set.folderRows << path;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        path = withBackslash(path) + parts.at(i);
        box.addItem(QStringLiteral("  ").repeated(i + 1) + parts.at(i));
        set.folderRows << path;
    }
    box.setCurrentRow(box.count() - 1);
    const QString indent = QStringLiteral("  ").repeated(parts.size() + 1);
    for (const QString& d : namesOf(host, FileKind::Folder)) {
        box.addItem(indent + d);
        set.folderRows << withBackslash(folder) + d;
    }
    return true;
}

void frmnamespell::folderChange(int stage) {
    const ListSet& set = lists_[stage];
    sys().disk->setCurrentFolder(set.folder);
    setFiles(stage, set.folder, QLatin1String(kStages[stage].pattern));
    if (stage == 0) list(QStringLiteral("Dir1")).show();
}

void frmnamespell::setFiles(int stage, const QString& folder, const QString& pattern) {
    ListSet& set = lists_[stage];
    ListBox& box = list(ctl(kStages[stage].file));
    box.clear();
    set.fileFolder = folder;
    set.pattern = pattern;
    const QString host = listableFolder(folder);
    box.addItems(namesOf(host, FileKind::Regular, pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts)));
    // Back in the folder of the file in force, the parent sees it highlighted.
    highlightFile(stage, fileInForce(stage));
}

void frmnamespell::markDrive(int stage, QChar letter) {
    ListSet& set = lists_[stage];
    set.drive = letter;
    // A medium put in since the last look has no line yet.
    if (std::find(set.driveRows.begin(), set.driveRows.end(), letter) == set.driveRows.end()) lookAtDrives();
    ListBox& box = list(ctl(kStages[stage].drive));
    const auto at = std::find(set.driveRows.begin(), set.driveRows.end(), letter);
    if (at == set.driveRows.end()) {
        box.setCurrentItem(nullptr);
        box.clearSelection();
        return;
    }
    box.setCurrentRow(int(at - set.driveRows.begin()));
}

void frmnamespell::driveClick(int stage) {
    const ListSet& set = lists_[stage];
    const int row = list(ctl(kStages[stage].drive)).highlighted();
    if (row < 0 || size_t(row) >= set.driveRows.size()) return;
    const QChar picked = set.driveRows[size_t(row)];
    // The drive listed already changes nothing; one highlighted but not listed
    // (its disk was out when it was picked) is tried again.
    const bool listed = !list(ctl(kStages[stage].folder)).isHidden() && Drives::driveOf(set.folder) == picked;
    if (picked == set.drive && listed) return;
    lists_[stage].drive = picked;
    driveChange(stage);
}

void frmnamespell::driveChange(int stage) {
    const StageLists& s = kStages[stage];
    for (const char* c : {s.folder, s.file}) list(ctl(c)).show();
    label(QStringLiteral("closeagain")).show();
    label(ctl(s.next)).show();
    const QChar letter = lists_[stage].drive;
    try {
        setFolder(stage, Drives::rootPath(letter));
    } catch (const std::exception& e) {
        for (const char* c : {s.folder, s.file}) list(ctl(c)).hide();
        label(QStringLiteral("closeagain")).hide();
        label(ctl(s.next)).hide();
        if (stage > 0) {
            list(ctl(kStages[stage - 1].folder)).hide();
            list(ctl(kStages[stage - 1].file)).hide();
        }
        if (!dynamic_cast<const DeviceUnavailable*>(&e)) return;
        const QListWidgetItem* item = list(ctl(s.drive)).currentItem();
        const QString value = item ? item->text() : Drives::rootPath(letter).left(2);
        sys().desktop->showWarning(QStringLiteral("Device ") + value + QStringLiteral(" unavailable!") +
                                   QLatin1Char('\n') + QStringLiteral("Please check is there disk in this drive?"));
    }
}

void frmnamespell::folderOpen(int stage) {
    const ListSet& set = lists_[stage];
    const int row = list(ctl(kStages[stage].folder)).highlighted();
    if (row < 0 || row >= set.folderRows.size()) return;
    setFolder(stage, set.folderRows.at(row));
}

void frmnamespell::highlightFile(int stage, const QString& drivePath) {
    ListBox& box = list(ctl(kStages[stage].file));
    const QString folder = withBackslash(lists_[stage].fileFolder);
    const QList<QListWidgetItem*> found = drivePath.startsWith(folder)
                                              ? box.findItems(drivePath.mid(folder.size()), Qt::MatchExactly)
                                              : QList<QListWidgetItem*>{};
    if (found.isEmpty()) {
        box.setCurrentItem(nullptr);
        box.clearSelection();
        return;
    }
    box.setCurrentItem(found.first());
    box.scrollToItem(found.first());
}

QString frmnamespell::chosenFile(int stage) {
    const QListWidgetItem* item = list(ctl(kStages[stage].file)).currentItem();
    if (!item || !item->isSelected()) return {};
    return withBackslash(lists_[stage].fileFolder) + item->text();
}

// The host folder of a drive's root; none when the drive is not there.
std::optional<QString> frmnamespell::mediumOf(QChar letter) const {
    if (letter == QLatin1Char(Drives::kDriveC)) return QDir::cleanPath(sys().drive->root());
    if (!sys().drives) return std::nullopt;
    const std::optional<QString> root = sys().drives->rootOf(letter);
    if (!root) return std::nullopt;
    return QDir::cleanPath(*root);
}

void frmnamespell::readFolderSetting(int stage) {
    if (!sys().settings) return;
    const QString section = QLatin1String(kStages[stage].section);
    const QString folder = sys().settings->read(kFolderSettingsApp, section, kFolderSettingsKey);
    const std::optional<QChar> letter = Drives::driveOf(folder);
    if (!letter) return;
    // Only on the medium it was saved from. A folder saved without its medium
    // is trusted on the drives whose letter never moves.
    const QString medium = sys().settings->read(kFolderSettingsApp, section, kFolderMediumKey);
    const bool fixed = *letter == QLatin1Char(Drives::kDriveC) || *letter == QLatin1Char(Drives::kHome) ||
                       *letter == QLatin1Char(Drives::kRoot);
    if (medium.isEmpty() ? !fixed : mediumOf(*letter) != QDir::cleanPath(medium)) return;
    setFolder(stage, folder);
}

void frmnamespell::writeFolderSetting(int stage) {
    if (!sys().settings) return;
    const QString section = QLatin1String(kStages[stage].section);
    const QString& folder = lists_[stage].folder;
    sys().settings->write(kFolderSettingsApp, section, kFolderSettingsKey, folder);
    const std::optional<QChar> letter = Drives::driveOf(folder);
    sys().settings->write(kFolderSettingsApp, section, kFolderMediumKey,
                          letter ? mediumOf(*letter).value_or(QString()) : QString());
}

}  // namespace tamblo
