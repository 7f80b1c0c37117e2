#pragma once
// What every painting shares: the letters' bright colours and bold lettering
// sized to fit its box.

#include <QColor>
#include <QFont>
#include <QList>
#include <QSizeF>
#include <QString>

namespace tamblo::art {

extern const QList<QColor> kLetterColours;

QFont bold(int px);

// Largest bold font whose text fits the box.
QFont fitted(const QString& text, const QSizeF& box, double heightShare);

}  // namespace tamblo::art
