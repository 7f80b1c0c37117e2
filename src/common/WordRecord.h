#pragma once
// The one record of every word file: 21 single-byte characters, no separators.

#include <QByteArray>
#include <QString>

#include <array>

namespace tamblo {

struct WordRecord {
    static constexpr int kSize = 21;
    static constexpr int kWordSize = 12;

    std::array<char, kWordSize> word{};  // upper case, left-aligned, blank-padded
    char lang = 0;                       // 'A' US, 'E' international
    std::array<char, 4> spare1{};        // carried along as read, never interpreted
    std::array<char, 4> spare2{};

    // Puts a value into Word left-aligned: blank-padded, cut at 12 (Latin-1).
    void setWord(const QString& value);
    // The 12 characters of Word as they stand, blanks included.
    QString wordField() const;
    // Word without its trailing blanks.
    QString wordTrimmed() const;
    bool isFree() const;

    QByteArray encode() const;
    static WordRecord decode(const QByteArray& bytes);  // bytes.size() == kSize

    // A record made from nothing: Word as given, zero bytes in the rest.
    static WordRecord fresh(const QString& word);
    bool operator==(const WordRecord&) const = default;
};

// "1" and 11 blanks: marks a free record.
QString FreeSlotMarker();

}  // namespace tamblo
