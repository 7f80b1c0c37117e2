/*
 * Reads the JSON layout tables into screen and control specs and turns their twip measures into
 * pixels and fonts. fromFile gets its text from readLayoutText, which merges a folder of JSON
 * parts into one document. fromJson then puts in the maker's address and reads the table-wide
 * settings. It builds each screen from screenDefaults and then from the screen's own keys,
 * expanding group rows with per-control overrides and renaming controls through the screen's names
 * map. Any malformed part throws std::runtime_error through fail, and colours arrive as
 * hexadecimal text in blue-green-red order.
 */
#include "Layout.h"

#include "Maker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tamblo {

namespace {

// Every parse error leaves by this throw, with text that begins with the file or the build/screen
// location it concerns.
[[noreturn]] void fail(const QString& message) { throw std::runtime_error(message.toStdString()); }

// A font is an array: a string face, a number of points and an optional bold flag. A missing or
// non-boolean third item counts as not bold, since toBool gives false.
FontSpec readFont(const QJsonValue& v, const QString& where) {
    const QJsonArray a = v.toArray();
    if (a.size() < 2 || !a.at(0).isString() || !a.at(1).isDouble())
        fail(where + QStringLiteral(": font is [face, points, bold]"));
    return FontSpec{a.at(0).toString(), a.at(1).toDouble(), a.size() > 2 && a.at(2).toBool()};
}

// Any value other than "center" or "right", a missing or misspelt one included, aligns left.
Qt::Alignment readAlign(const QString& s) {
    if (s == QLatin1String("center")) return Qt::AlignHCenter;
    if (s == QLatin1String("right")) return Qt::AlignRight;
    return Qt::AlignLeft;
}

// Applies the keys present in `o` to `c`, so group rows and overrides share one reader.
void applyControl(ControlSpec& c, const QJsonObject& o, const QString& where) {
    // Only keys that are present change the spec, so a later call layers over an earlier one. A
    // key present with the wrong type is read as the toX default (empty, 0 or false), not
    // rejected.
    if (o.contains(QLatin1String("name"))) c.name = o.value(QLatin1String("name")).toString();
    if (o.contains(QLatin1String("kind"))) c.kind = o.value(QLatin1String("kind")).toString();
    if (o.contains(QLatin1String("place"))) {
        const QJsonArray p = o.value(QLatin1String("place")).toArray();
        // place must have exactly four items, all in twips; pixels() turns them into pixels later.
        if (p.size() != 4) fail(where + QStringLiteral(": place is [left, top, width, height]"));
        c.left = p.at(0).toInt();
        c.top = p.at(1).toInt();
        c.width = p.at(2).toInt();
        c.height = p.at(3).toInt();
    }
    if (o.contains(QLatin1String("caption"))) c.caption = o.value(QLatin1String("caption")).toString();
    if (o.contains(QLatin1String("font"))) c.font = readFont(o.value(QLatin1String("font")), where);
    if (o.contains(QLatin1String("fore"))) c.fore = parseColour(o.value(QLatin1String("fore")).toString());
    if (o.contains(QLatin1String("back"))) c.back = parseColour(o.value(QLatin1String("back")).toString());
    if (o.contains(QLatin1String("transparent"))) c.transparent = o.value(QLatin1String("transparent")).toBool();
    if (o.contains(QLatin1String("border"))) c.border = o.value(QLatin1String("border")).toBool();
    if (o.contains(QLatin1String("align"))) c.align = readAlign(o.value(QLatin1String("align")).toString());
    if (o.contains(QLatin1String("wrap"))) c.wordWrap = o.value(QLatin1String("wrap")).toBool();
    if (o.contains(QLatin1String("autosize"))) c.autoSize = o.value(QLatin1String("autosize")).toBool();
    if (o.contains(QLatin1String("stretch"))) c.stretch = o.value(QLatin1String("stretch")).toBool();
    if (o.contains(QLatin1String("picture"))) c.picture = o.value(QLatin1String("picture")).toString();
    if (o.contains(QLatin1String("locked"))) c.locked = o.value(QLatin1String("locked")).toBool();
    if (o.contains(QLatin1String("visible"))) c.visible = o.value(QLatin1String("visible")).toBool();
    if (o.contains(QLatin1String("tooltip"))) c.tooltip = o.value(QLatin1String("tooltip")).toString();
    // A columns value below 1 (zero, negative or not a number) becomes 1, the plain single-column
    // list.
    if (o.contains(QLatin1String("columns"))) c.columns = std::max(1, o.value(QLatin1String("columns")).toInt());
    if (o.contains(QLatin1String("interval"))) c.interval = o.value(QLatin1String("interval")).toInt();
    if (o.contains(QLatin1String("enabled"))) c.enabled = o.value(QLatin1String("enabled")).toBool();
}

// Rejects an empty name or a kind outside the seven below; a hot spot with a caption or a border
// is refused too.
void validate(const ControlSpec& c, const QString& where) {
    static const QStringList kinds{QStringLiteral("label"),   QStringLiteral("hotspot"), QStringLiteral("button"),
                                   QStringLiteral("picture"), QStringLiteral("timer"),   QStringLiteral("list"),
                                   QStringLiteral("text")};
    if (c.name.isEmpty()) fail(where + QStringLiteral(": a control without a name"));
    if (!kinds.contains(c.kind)) fail(where + QStringLiteral(": unknown kind \"") + c.kind + QStringLiteral("\""));
    if (c.kind == QLatin1String("hotspot")) {
        if (!c.caption.isEmpty() || c.border) fail(where + QStringLiteral(": a hot spot has no caption or border"));
    }
}

// As with controls, only present keys count. fromJson calls this with screenDefaults first and the
// screen's own object second, so the screen's keys win.
void applyScreen(ScreenSpec& s, const QJsonObject& o, const QString& where) {
    if (o.contains(QLatin1String("size"))) {
        const QJsonArray a = o.value(QLatin1String("size")).toArray();
        if (a.size() != 2) fail(where + QStringLiteral(": size is [width, height]"));
        s.width = a.at(0).toInt();
        s.height = a.at(1).toInt();
    }
    if (o.contains(QLatin1String("centred"))) s.centred = o.value(QLatin1String("centred")).toBool();
    if (o.contains(QLatin1String("movable"))) s.movable = o.value(QLatin1String("movable")).toBool();
    if (o.contains(QLatin1String("caption"))) s.caption = o.value(QLatin1String("caption")).toString();
    if (o.contains(QLatin1String("back"))) s.back = parseColour(o.value(QLatin1String("back")).toString());
    if (o.contains(QLatin1String("picture"))) s.picture = o.value(QLatin1String("picture")).toString();
    if (o.contains(QLatin1String("font"))) s.font = readFont(o.value(QLatin1String("font")), where);
}

}  // namespace

// Accepts "&HFF&", "FF" or either marker alone; the "&H" test ignores case. For example "&HFF&"
// gives 0xFF, which fromBgr turns into red (255,0,0).
QColor parseColour(const QString& text) {
    QString t = text.trimmed();
    if (t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) t = t.mid(2);
    if (t.endsWith(QLatin1Char('&'))) t.chop(1);
    bool ok = false;
    // Empty or non-hex text makes toUInt fail and the call throw, and so does a value wider than
    // 32 bits.
    const quint32 v = t.toUInt(&ok, 16);
    if (!ok) fail(QStringLiteral("not a colour: ") + text);
    // The high bit marks a system colour. Its low byte picks one of five fixed colours, and any
    // other index throws.
    if (v & 0x80000000u) {
        // System colours: the classic desktop's defaults.
        switch (v & 0xFF) {
            case 0x05: return Qt::white;                 // window background
            case 0x08: return Qt::black;                 // window text
            case 0x0E: return Qt::white;                 // highlighted text
            case 0x0F: return QColor(0xF0, 0xF0, 0xF0);  // button face
            case 0x12: return Qt::black;                 // button text
            default: fail(QStringLiteral("unknown system colour: ") + text);
        }
    }
    return fromBgr(v);
}

// The low byte is red, the next green and the third blue; the top byte is ignored. 0x0080FF gives
// (255,128,0).
QColor fromBgr(quint32 bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

// A linear search by code name. It returns a pointer into controls, or null when no control has
// that name.
const ControlSpec* ScreenSpec::control(const QString& n) const {
    for (const ControlSpec& c : controls)
        if (c.name == n) return &c;
    return nullptr;
}

LayoutTable LayoutTable::fromJson(const QByteArray& text) {
    // The maker's address stands in the tables as {address}; it is kept in one place.
    QByteArray json = text;
    // The placeholder is replaced in the raw bytes before parsing, so it may stand inside any
    // string of the table.
    json.replace("{address}", kMakerAddress);
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
    // Invalid JSON throws with the parser's message. A valid document whose top is an array gives
    // an empty root object, and so no screens.
    if (doc.isNull()) fail(QStringLiteral("layout table: ") + err.errorString());
    const QJsonObject root = doc.object();

    LayoutTable t;
    t.build_ = root.value(QLatin1String("build")).toString();
    // Missing settings fall back to 15 twips per pixel and pictures under ":/pictures/". frame_
    // keeps its default unless exactly four numbers are given.
    t.twipsPerPixel_ = root.value(QLatin1String("twipsPerPixel")).toInt(15);
    t.picturePrefix_ = root.value(QLatin1String("picturePrefix")).toString(QStringLiteral(":/pictures/"));
    const QJsonArray frame = root.value(QLatin1String("frame")).toArray();
    if (frame.size() == 4)
        t.frame_ = QMargins(frame.at(0).toInt(), frame.at(1).toInt(), frame.at(2).toInt(), frame.at(3).toInt());
    const QJsonObject subs = root.value(QLatin1String("fontSubstitutes")).toObject();
    // Maps a face name used in the table to the face that font() actually asks for.
    for (auto it = subs.begin(); it != subs.end(); ++it) t.fontSubstitutes_.insert(it.key(), it.value().toString());

    const QJsonObject defaults = root.value(QLatin1String("screenDefaults")).toObject();
    const QJsonObject groups = root.value(QLatin1String("groups")).toObject();
    const QJsonObject screens = root.value(QLatin1String("screens")).toObject();
    // Screens come from a JSON object keyed by name. where, "build/screen", labels each error.
    for (auto it = screens.begin(); it != screens.end(); ++it) {
        const QString where = t.build_ + QLatin1Char('/') + it.key();
        const QJsonObject so = it.value().toObject();
        ScreenSpec s;
        s.name = it.key();
        applyScreen(s, defaults, where);
        applyScreen(s, so, where);
        // The size may come from the screen or from the defaults, but both sides must end up
        // positive.
        if (s.width <= 0 || s.height <= 0) fail(where + QStringLiteral(": no window size"));

        // The table's own control names, mapped to the names the code uses.
        const QJsonObject names = so.value(QLatin1String("names")).toObject();
        // A name with no entry in names keeps its table spelling.
        auto codeName = [&names](const QString& n) { return names.value(n).toString(n); };

        for (const QJsonValue& row : so.value(QLatin1String("controls")).toArray()) {
            const QJsonObject ro = row.toObject();
            // A group row expands into every row of the named group, in order. The set object is
            // keyed by table names and is applied after the group row, so its values win.
            if (ro.contains(QLatin1String("group"))) {
                const QString g = ro.value(QLatin1String("group")).toString();
                if (!groups.contains(g)) fail(where + QStringLiteral(": unknown group ") + g);
                const QJsonObject overrides = ro.value(QLatin1String("set")).toObject();
                for (const QJsonValue& gr : groups.value(g).toArray()) {
                    ControlSpec c;
                    applyControl(c, gr.toObject(), where);
                    if (overrides.contains(c.name)) applyControl(c, overrides.value(c.name).toObject(), where);
                    // Mapping comes after the overrides, which is why the set object uses table
                    // names, not code names.
                    c.name = codeName(c.name);
                    validate(c, where);
                    s.controls.push_back(c);
                }
                continue;
            }
            ControlSpec c;
            applyControl(c, ro, where);
            c.name = codeName(c.name);
            // A single row adds its name to the error location; group rows share the screen's
            // location.
            validate(c, where + QLatin1Char('/') + c.name);
            s.controls.push_back(c);
        }
        // Repeats are checked after mapping, so two table names mapped to one code name also fail.
        QStringList seen;
        for (const ControlSpec& c : s.controls) {
            if (seen.contains(c.name)) fail(where + QStringLiteral(": control named twice: ") + c.name);
            seen << c.name;
        }
        t.screens_.insert(s.name, s);
    }
    return t;
}

// path may be one file or a folder of parts.
LayoutTable LayoutTable::fromFile(const QString& path) { return fromJson(readLayoutText(path)); }

QByteArray readLayoutText(const QString& path) {
    auto read = [](const QString& file) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) fail(QStringLiteral("cannot read layout table ") + file);
        return f.readAll();
    };
    // A plain file is returned as read; a folder is merged into one document.
    if (!QFileInfo(path).isDir()) return read(path);

    // These three keys hold objects that are merged entry by entry across files. Any other
    // top-level key must appear whole in one file only.
    static const QStringList joined{QStringLiteral("screens"), QStringLiteral("groups"), QStringLiteral("pictures")};
    QJsonObject root;
    // Only *.json files are taken, in name order and not from subfolders; a folder with none
    // throws.
    const QStringList files = QDir(path).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    if (files.isEmpty()) fail(QStringLiteral("no layout table in ") + path);
    for (const QString& name : files) {
        const QString file = path + QLatin1Char('/') + name;
        QJsonParseError err{};
        // Each part must be valid JSON on its own, and the error names the file.
        const QJsonDocument doc = QJsonDocument::fromJson(read(file), &err);
        if (doc.isNull()) fail(file + QStringLiteral(": ") + err.errorString());
        const QJsonObject part = doc.object();
        for (auto it = part.begin(); it != part.end(); ++it) {
            if (!joined.contains(it.key())) {
                if (root.contains(it.key()))
                    fail(file + QStringLiteral(": \"") + it.key() + QStringLiteral("\" given twice"));
                root.insert(it.key(), it.value());
                continue;
            }
            // An entry given in two files, such as one screen name, throws instead of one copy
            // replacing the other.
            QJsonObject into = root.value(it.key()).toObject();
            const QJsonObject from = it.value().toObject();
            for (auto e = from.begin(); e != from.end(); ++e) {
                if (into.contains(e.key()))
                    fail(file + QStringLiteral(": ") + it.key() + QStringLiteral(" \"") + e.key() +
                         QStringLiteral("\" given twice"));
                into.insert(e.key(), e.value());
            }
            root.insert(it.key(), into);
        }
    }
    // The merged root is written back as text so that fromJson reads a folder and a single file
    // the same way, address replacement included.
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// Returns a pointer into screens_, or null for an unknown name.
const ScreenSpec* LayoutTable::screen(const QString& name) const {
    auto it = screens_.constFind(name);
    return it == screens_.constEnd() ? nullptr : &*it;
}

// Rounds half away from zero. At 15 twips per pixel, 7 twips give 0, 8 give 1 (0.533), and 15360
// give 1024.
int LayoutTable::toPixels(int twips) const { return static_cast<int>(std::lround(double(twips) / twipsPerPixel_)); }

QSize LayoutTable::outerPixels(const ScreenSpec& s) const { return {toPixels(s.width), toPixels(s.height)}; }

// Takes the frame margins off the outer size. For example, an outer 1024x768 with margins 4, 23,
// 4, 4 gives 1016x741.
QSize LayoutTable::innerPixels(const ScreenSpec& s) const {
    const QSize outer = outerPixels(s);
    return {outer.width() - frame_.left() - frame_.right(), outer.height() - frame_.top() - frame_.bottom()};
}

// A window larger than the screen starts at its top-left corner instead of off it. A 1024x768
// window on a 1280x1024 screen at the origin starts at (128,128).
QPoint centredStart(const QSize& outer, const QRect& screen) {
    return {screen.x() + std::max(0, (screen.width() - outer.width()) / 2),
            screen.y() + std::max(0, (screen.height() - outer.height()) / 2)};
}

QRect LayoutTable::pixels(const ControlSpec& c) const {
    return {toPixels(c.left), toPixels(c.top), toPixels(c.width), toPixels(c.height)};
}

// Points become pixels at 96 per inch: 12 points give 16 pixels, 8.25 give 11, and the size is
// never below 1 pixel.
QFont LayoutTable::font(const FontSpec& f) const {
    QFont font(fontSubstitutes_.value(f.face, f.face));
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(f.points * 96.0 / 72.0))));
    font.setBold(f.bold);
    return font;
}

QString LayoutTable::picturePath(const ScreenSpec& s) const { return picturePath(s.picture); }

// An empty name gives an empty path, which Picture takes as no design; any other name becomes
// prefix + name + ".jpg".
QString LayoutTable::picturePath(const QString& picture) const {
    return picture.isEmpty() ? QString() : picturePrefix_ + picture + QStringLiteral(".jpg");
}

}  // namespace tamblo
