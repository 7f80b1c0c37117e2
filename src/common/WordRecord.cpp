/*
 * Converts the 21-byte word record between its fields and its fixed byte layout: Word in bytes 0
 * to 11, Lang at 12, spare1 at 13 to 16 and spare2 at 17 to 20. setWord and fresh fill Word,
 * wordField, wordTrimmed and isFree read it back, and encode and decode map the whole record to
 * and from bytes.
 */
#include "WordRecord.h"

#include <algorithm>
#include <cstring>

namespace tamblo {

QString FreeSlotMarker() { return QStringLiteral("1           "); }

void WordRecord::setWord(const QString& value) {
    const QByteArray bytes = value.toLatin1();
    word.fill(' ');
    // Word is blanked first, so a shorter value leaves blanks behind it: "CLOCK" becomes CLOCK and
    // 7 blanks, and anything past 12 bytes is cut.
    std::copy_n(bytes.constData(), std::min<qsizetype>(bytes.size(), kWordSize), word.begin());
}

QString WordRecord::wordField() const { return QString::fromLatin1(word.data(), kWordSize); }

QString WordRecord::wordTrimmed() const {
    int n = kWordSize;
    while (n > 0 && word[n - 1] == ' ') --n;
    return QString::fromLatin1(word.data(), n);
}

// All 12 characters are compared, so setWord("1") counts as free, while a Word of zero bytes does
// not.
bool WordRecord::isFree() const { return wordField() == FreeSlotMarker(); }

QByteArray WordRecord::encode() const {
    QByteArray out(kSize, '\0');
    char* p = out.data();
    std::memcpy(p, word.data(), kWordSize);
    p[12] = lang;
    std::memcpy(p + 13, spare1.data(), 4);
    std::memcpy(p + 17, spare2.data(), 4);
    return out;
}

WordRecord WordRecord::decode(const QByteArray& bytes) {
    WordRecord r;
    // A byte array of any other length yields a default record: zero bytes throughout, which is
    // not free.
    if (bytes.size() != kSize) return r;
    const char* p = bytes.constData();
    std::memcpy(r.word.data(), p, kWordSize);
    r.lang = p[12];
    std::memcpy(r.spare1.data(), p + 13, 4);
    std::memcpy(r.spare2.data(), p + 17, 4);
    return r;
}

WordRecord WordRecord::fresh(const QString& value) {
    WordRecord r;
    r.setWord(value);
    return r;
}

}  // namespace tamblo
