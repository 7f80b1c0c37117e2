#pragma once
// Drives as a test lays them out: folders of its own as drives, and the disk
// space each one reports.

#include "platform/Drives.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace tamblo::test {

class FakeDrives final : public Drives {
public:
    std::vector<DriveEntry> entries() const override { return list; }
    std::optional<DiskSpace> space(QChar letter) const override {
        auto it = spaces.constFind(letter);
        if (it == spaces.constEnd()) return std::nullopt;
        return *it;
    }
    // Adds or replaces a drive.
    void put(QChar letter, const QString& root, const QString& label) {
        remove(letter);
        list.push_back({letter, root, label});
        std::sort(list.begin(), list.end(),
                  [](const DriveEntry& a, const DriveEntry& b) { return a.letter < b.letter; });
    }
    void remove(QChar letter) {
        std::erase_if(list, [&](const DriveEntry& e) { return e.letter == letter; });
    }

    std::vector<DriveEntry> list;
    QHash<QChar, DiskSpace> spaces;
};

}  // namespace tamblo::test
