#pragma once
// What the program and its video player process (plimko-video) say to each
// other over the player's stdin and stdout, one line at a time.
//
//   program -> player:  open N [PATH] | play N | ack | quit
//     N counts the program's commands; PATH is a host path, percent-encoded;
//     an open without one stops and lets go of the file.
//   player -> program:  ready | done N | state playing|stopped | position MS |
//                        duration MS | error | end | frame W H
//     "done N" follows command N and is followed by the player's state as it
//     now stands; "frame W H" is followed by W*H*4 bytes of 32-bit RGB. The
//     next frame comes only after "ack", so frames never pile up.

#include <QByteArray>
#include <QList>

#include <optional>

namespace tamblo::player {

// The longest line either side accepts; anything longer is garbage.
inline constexpr int kMaxLine = 8192;
// The largest frame the program takes: the player scales to the picture's place.
inline constexpr int kMaxFrameSide = 2048;

// A line split into its word and its numbers or its path.
struct Line {
    QByteArray word;
    QList<QByteArray> args;
};

inline Line splitLine(const QByteArray& line) {
    QList<QByteArray> parts = line.trimmed().split(' ');
    Line out;
    out.word = parts.isEmpty() ? QByteArray() : parts.takeFirst();
    out.args = parts;
    return out;
}

// A whole decimal number of at most 18 digits, or nothing.
inline std::optional<qint64> number(const QByteArray& text) {
    if (text.isEmpty() || text.size() > 18) return std::nullopt;
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    if (!ok) return std::nullopt;
    return n;
}

}  // namespace tamblo::player
