#pragma once
// Where a picture's items lie, found from the layout table's screens that show
// the picture: their controls, the part of the picture a child sees, and the
// painted keys over the hot spots.

#include "common/Layout.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QRectF>
#include <QSize>
#include <QString>

namespace tamblo::art {

QRectF controlRect(const LayoutTable& table, const QJsonObject& screens, const QString& picture, const QString& name);

// The part of a picture a child actually sees: windows are often smaller than
// their picture, which is drawn unscaled from the top left and cut off.
QRectF shownArea(const LayoutTable& table, const QJsonObject& screens, const QString& picture, const QSize& size);

// Where each painted key over a hot spot is drawn, by its item's index.
QHash<int, QRectF> keyPlaces(const LayoutTable& table, const QJsonObject& screens, const QString& picture,
                             const QJsonArray& items);

// Every control of every screen that shows the picture.
QList<QRectF> controlsOn(const LayoutTable& table, const QJsonObject& screens, const QString& picture);

// A place given in twips in the picture's items, in pixels.
QRectF twipsRect(const LayoutTable& table, const QJsonValue& v);

}  // namespace tamblo::art
