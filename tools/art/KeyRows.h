#pragma once
// Where the painted keys of a picture are drawn. Keys of one kind whose hot
// spots line up along their tops or bottoms form a row and take the row's
// usual height and line, the yellow bar keys its usual width too, each centred
// across on its own hot spot: a spot drawn a little smaller or lower than its
// neighbours gives no smaller key. A key that an opaque label covers until
// later (the flash-word menu's Auto and Manual) shrinks about its centre to
// lie inside that cover, so none of it peeks out beside it.

#include <QList>
#include <QRectF>

namespace tamblo::art {

struct KeySpot {
    bool bar;     // a yellow bar key, else a word key whose width is its own
    QRectF spot;  // its hot spot, in pixels
};

// The rectangle each key is drawn in, in the order of `keys`. `covers` are the
// opaque labels of the screens that show the picture.
QList<QRectF> keyPlaces(const QList<KeySpot>& keys, const QList<QRectF>& covers);

}  // namespace tamblo::art
