#pragma once
// A build's layout table: the windows and controls of every screen, places and
// sizes in twips, colours as &H00BBGGRR& values, read from one JSON file per
// build. The code names controls as the larger build does; a table maps its
// own names onto those.

#include <QColor>
#include <QFont>
#include <QHash>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tamblo {

struct FontSpec {
    QString face = QStringLiteral("MS Sans Serif");
    double points = 8.25;
    bool bold = false;
};

struct ControlSpec {
    QString name;  // the name the code uses
    QString kind;  // "label", "hotspot", "button", "picture", "timer", "list", "text"
    int left = 0, top = 0, width = 0, height = 0;
    QString caption;               // a text box's text
    std::optional<FontSpec> font;  // the screen's font when unset
    QColor fore = Qt::black;
    QColor back = Qt::white;
    bool transparent = false;
    bool border = false;
    Qt::Alignment align = Qt::AlignLeft;
    bool wordWrap = true;
    bool autoSize = false;  // sized to its caption, keeping the side it is aligned to
    bool stretch = false;   // pictures: drawn to fill the box, else at their own size
    QString picture;        // pictures: the painted picture shown at design, or empty
    bool locked = false;    // text boxes: shown, never typed into
    bool visible = true;
    QString tooltip;
    int columns = 1;       // lists: items flow down each column, then into the next
    int interval = 0;      // timers
    bool enabled = false;  // timers: running at load
};

struct ScreenSpec {
    QString name;
    int width = 0, height = 0;  // outer window, twips
    bool centred = true;
    bool movable = true;
    QString caption;
    QColor back = Qt::white;
    QString picture;  // resource name of the background picture, or empty
    FontSpec font;
    std::vector<ControlSpec> controls;

    const ControlSpec* control(const QString& name) const;
};

class LayoutTable {
public:
    // Throws std::runtime_error with a clear message when the table is malformed.
    static LayoutTable fromJson(const QByteArray& json);
    // A table file, or a folder of them (see readLayoutText).
    static LayoutTable fromFile(const QString& path);

    const QString& build() const { return build_; }
    const ScreenSpec* screen(const QString& name) const;
    QStringList screenNames() const { return screens_.keys(); }

    // Inner (client) size of a window in pixels: its outer size less the frame.
    QSize innerPixels(const ScreenSpec& s) const;
    QSize outerPixels(const ScreenSpec& s) const;
    QRect pixels(const ControlSpec& c) const;
    int toPixels(int twips) const;
    // The font as drawn here: a free substitute, sized in pixels from points so
    // text does not change with the screen's DPI.
    QFont font(const FontSpec& f) const;
    QString picturePath(const ScreenSpec& s) const;
    // A painted picture by its name; empty for no name.
    QString picturePath(const QString& picture) const;

private:
    QString build_;
    int twipsPerPixel_ = 15;
    QMargins frame_;
    QString picturePrefix_;
    QHash<QString, QString> fontSubstitutes_;
    QHash<QString, ScreenSpec> screens_;
};

// Where a centred window of `outer` size starts on `screen`: centred, but never
// with its top left corner off the screen, so a window larger than the screen
// still shows its title bar and whatever lies at its top left.
QPoint centredStart(const QSize& outer, const QRect& screen);

// The text of a layout table. A folder holds one table split by subsystem:
// every *.json in it is read, their "screens", "groups" and "pictures" joined
// (a name given twice is an error) and every other key given by one file only.
QByteArray readLayoutText(const QString& path);

// A colour value as the tables and screens hold it: blue, green, red, low byte red.
QColor fromBgr(quint32 bgr);

// "&H00BBGGRR&" (blue first) and the few system colours the screens use.
QColor parseColour(const QString& text);

}  // namespace tamblo
