// The controls a screen is built from: label, picture, list box, text box,
// command button and timer, each drawn and clicked as its layout says.
#include "Screen.h"

#include "platform/Clock.h"
#include "platform/DriveMap.h"
#include "platform/Platform.h"
#include "platform/RegularFile.h"

#include <QFontMetricsF>
#include <QImageReader>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>

namespace tamblo {

// ---- Label --------------------------------------------------------------

Label::Label(const ControlSpec& spec, const LayoutTable& table, const FontSpec& screenFont, QWidget* parent)
    : QLabel(parent), back_(spec.back), fore_(spec.fore), transparent_(spec.transparent), autoSize_(spec.autoSize) {
    setObjectName(spec.name);
    setGeometry(table.pixels(spec));
    setFont(table.font(spec.font.value_or(screenFont)));
    setTextFormat(Qt::PlainText);
    setAlignment(spec.align | Qt::AlignTop);
    setWordWrap(spec.wordWrap && !spec.autoSize);
    setFocusPolicy(Qt::NoFocus);
    setText(spec.caption);
    if (!spec.tooltip.isEmpty()) setToolTip(spec.tooltip);
    if (spec.border) {
        setFrameShape(QFrame::Box);
        setLineWidth(1);
        // Qt would indent the text of a framed label by half an "x" on its
        // aligned side, which pushes a big letter out of the bottom of its box.
        setIndent(0);
    }
    applyPalette();
    place(geometry());
    setVisible(spec.visible);
}

void Label::setCaption(const QString& c) {
    setText(c);
    if (autoSize_) fitCaption();
}

void Label::place(const QRect& box) {
    setGeometry(box);
    anchorX2_ = alignment() & Qt::AlignHCenter ? box.left() + box.right() + 1 : 2 * box.left();
    if (autoSize_) fitCaption();
}

void Label::fitCaption() {
    adjustSize();
    // Placed from the anchor each time, so a label refitted again and again never drifts.
    const int w = width();
    move(alignment() & Qt::AlignHCenter ? (anchorX2_ - w) / 2 : anchorX2_ / 2, y());
}

void Label::setBackColor(const QColor& c) {
    back_ = c;
    applyPalette();
}

void Label::setForeColor(const QColor& c) {
    fore_ = c;
    applyPalette();
}

void Label::applyPalette() {
    QPalette p = palette();
    p.setColor(QPalette::Window, back_);
    p.setColor(QPalette::WindowText, fore_);
    setPalette(p);
    setAutoFillBackground(!transparent_);
}

void Label::mouseReleaseEvent(QMouseEvent* e) {
    // A second click of a double-click can come after the first hid the menu.
    if (!isVisible()) return;
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onClick) {
        onClick();
        return;  // this label may be gone with its screen now
    }
    QLabel::mouseReleaseEvent(e);
}

void Label::paintEvent(QPaintEvent* e) {
    QLabel::paintEvent(e);
    if (frameShape() == QFrame::Box) {
        // A plain black line, whatever the text colour.
        QPainter p(this);
        p.setPen(Qt::black);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

// ---- Picture ------------------------------------------------------------

Picture::Picture(const ControlSpec& spec, const LayoutTable& table, QWidget* parent)
    : QWidget(parent), design_(table.picturePath(spec.picture)), stretch_(spec.stretch) {
    setObjectName(spec.name);
    setGeometry(table.pixels(spec));
    setFocusPolicy(Qt::NoFocus);
    if (!spec.tooltip.isEmpty()) setToolTip(spec.tooltip);
    showDesign();
    setVisible(spec.visible);
}

bool Picture::load(const QString& drivePath) {
    clear();
    return loadOrKeep(drivePath);
}

bool Picture::loadOrKeep(const QString& drivePath) {
    const std::optional<QString> host = sys().drive->toHost(drivePath);
    QFile file;
    if (!host || !OpenRegularFile(file, *host)) return false;
    QImageReader reader(&file);
    if (!read(reader)) return false;
    source_ = drivePath;
    return true;
}

void Picture::showDesign() {
    clear();
    if (design_.isEmpty()) return;
    QImageReader reader(design_);
    if (read(reader)) source_ = design_;
}

namespace {

// Whether the device holds a sequential (not progressive) JPEG, read from its
// markers up to the frame header without moving the device.
bool IsSequentialJpeg(QIODevice* device) {
    const QByteArray head = device->peek(256 * 1024);
    const auto at = [&](qsizetype i) { return i < head.size() ? uchar(head[i]) : 0; };
    if (at(0) != 0xFF || at(1) != 0xD8) return false;
    for (qsizetype i = 2; i + 3 < head.size();) {
        if (at(i) != 0xFF) return false;
        const uchar marker = at(i + 1);
        if (marker == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        // The frames' headers, bar the tables that share their range.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            return marker == 0xC0 || marker == 0xC1 || marker == 0xC9;
        if (marker == 0xD9 || marker == 0xDA) return false;  // no frame header before the data
        i += 2 + (at(i + 2) << 8 | at(i + 3));
    }
    return false;
}

}  // namespace

bool Picture::read(QImageReader& reader) {
    // A picture is decoded only where its cost is bounded: a picture cut short
    // and padded with gigabytes of zeros (a download not yet complete) would be
    // read through on the window thread, and a small file whose header claims
    // 30000x30000 pixels would take gigabytes.
    const bool scaled = stretch_ && !size().isEmpty();
    const qint64 limit = qint64(QImageReader::allocationLimit()) << 20;
    if (limit > 0) {
        QIODevice* device = reader.device();
        if (device && device->size() > limit) return false;
        // A sequential JPEG decoded scaled holds an eighth of each side (a
        // parent's 200-megapixel photo is cheap), and is bounded by a quarter
        // of the limit so a false claim costs little time too; a progressive
        // one, or another format, holds every pixel. Its markers are read
        // before the reader reads on.
        const bool eighth =
            scaled && device && (device->isOpen() || device->open(QIODevice::ReadOnly)) && IsSequentialJpeg(device);
        const QSize whole = reader.size();
        const qint64 held = qint64(whole.width()) * whole.height() * 4 / (eighth ? 64 : 1);
        if (whole.isValid() && held > (eighth ? limit / 4 : limit)) return false;
    }
    // Decoded straight to the box's size: a parent's large photo costs no more
    // than a small one.
    if (scaled) reader.setScaledSize(size());
    const QImage image = reader.read();
    if (image.isNull()) return false;
    image_ = image;
    update();
    return true;
}

void Picture::clear() {
    image_ = QImage();
    source_.clear();
    update();
}

void Picture::paintEvent(QPaintEvent*) {
    if (image_.isNull()) return;
    QPainter p(this);
    if (stretch_)
        p.drawImage(rect(), image_);
    else
        p.drawImage(0, 0, image_);
}

void Picture::mouseReleaseEvent(QMouseEvent* e) {
    if (!isVisible()) return;  // its window was hidden after the click
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onClick) {
        onClick();
        return;
    }
    QWidget::mouseReleaseEvent(e);
}

// ---- CommandButton ------------------------------------------------------

CommandButton::CommandButton(const ControlSpec& spec, const LayoutTable& table, const FontSpec& screenFont,
                             QWidget* parent)
    : QPushButton(parent) {
    setObjectName(spec.name);
    setGeometry(table.pixels(spec));
    setFont(table.font(spec.font.value_or(screenFont)));
    setText(spec.caption);
    setFocusPolicy(Qt::NoFocus);
    setAutoDefault(false);
    if (!spec.tooltip.isEmpty()) setToolTip(spec.tooltip);
    QPalette p = palette();
    p.setColor(QPalette::Button, spec.back);
    p.setColor(QPalette::ButtonText, spec.fore);
    setPalette(p);
    // A handler that unloads the screen frees the button only once it has returned.
    connect(this, &QPushButton::clicked, this, [this] {
        if (onClick) onClick();
    });
    setVisible(spec.visible);
}

// ---- ScreenTimer --------------------------------------------------------

ScreenTimer::ScreenTimer(const ControlSpec& spec, QObject* parent)
    : QObject(parent), interval_(spec.interval), enabled_(spec.enabled) {
    setObjectName(spec.name);
    ticker_ = sys().clock->makeTicker([this] { fire(); });
    restart();
}

ScreenTimer::~ScreenTimer() = default;

void ScreenTimer::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    restart();
}

void ScreenTimer::setInterval(int ms) {
    interval_ = ms;
    restart();
}

void ScreenTimer::restart() {
    if (enabled_ && interval_ > 0)
        ticker_->start(interval_);
    else
        ticker_->stop();
}

void ScreenTimer::fire() {
    if (inTick_ || !enabled_ || !onTick) return;
    inTick_ = true;
    onTick();
    inTick_ = false;
}

namespace {
// The last of building a list or a text box: its colours, tooltip and visibility.
void showAsDesigned(QWidget& w, const ControlSpec& spec) {
    QPalette pal = w.palette();
    pal.setColor(QPalette::Text, spec.fore);
    pal.setColor(QPalette::Base, spec.back);
    w.setPalette(pal);
    if (!spec.tooltip.isEmpty()) w.setToolTip(spec.tooltip);
    w.setVisible(spec.visible);
}
}  // namespace

ListBox::ListBox(const ControlSpec& spec, const LayoutTable& table, const FontSpec& screenFont, QWidget* parent)
    : QListWidget(parent) {
    setObjectName(spec.name);
    setGeometry(table.pixels(spec));
    setFont(table.font(spec.font.value_or(screenFont)));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::StrongFocus);
    if (spec.columns > 1) {
        // Down each column, then on into the next; more columns scroll sideways.
        setFlow(QListView::TopToBottom);
        setWrapping(true);
        setUniformItemSizes(true);
        setResizeMode(QListView::Adjust);
        setGridSize(QSize(table.pixels(spec).width() / spec.columns - 1, fontMetrics().height() + 2));
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        connect(model(), &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex&, int first, int last) { fitToColumn(first, last); });
    }
    showAsDesigned(*this, spec);
}

// A column is only a fifth of the box: a word wider than that (twelve W's) is
// drawn smaller, not cut short, so that it can still be read.
void ListBox::fitToColumn(int first, int last) {
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const int room = gridSize().width() - 2 * margin;
    for (int i = first; i <= last; ++i) {
        QListWidgetItem* it = item(i);
        QFont f = font();
        while (f.pixelSize() > 6 && QFontMetricsF(f).horizontalAdvance(it->text()) > room)
            f.setPixelSize(f.pixelSize() - 1);
        if (f != font()) it->setFont(f);
    }
}

int ListBox::highlighted() const {
    const QListWidgetItem* item = currentItem();
    return item && item->isSelected() ? row(item) : -1;
}

QStringList ListBox::items() const {
    QStringList out;
    for (int i = 0; i < count(); ++i) out << item(i)->text();
    return out;
}

void ListBox::focusInEvent(QFocusEvent* e) {
    QListWidget::focusInEvent(e);
    if (onFocus) onFocus();
}

void ListBox::keyPressEvent(QKeyEvent* e) {
    const int code = keyCodeOf(*e);
    if (code < 0) return QListWidget::keyPressEvent(e);  // arrows and the like move the highlight
    if (onKey) onKey(code);
}

void ListBox::mouseReleaseEvent(QMouseEvent* e) {
    QListWidget::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && itemAt(e->position().toPoint()) && onClick) onClick();
}

void ListBox::mouseDoubleClickEvent(QMouseEvent* e) {
    QListWidget::mouseDoubleClickEvent(e);
    if (onDoubleClick) onDoubleClick();
}

TextBox::TextBox(const ControlSpec& spec, const LayoutTable& table, const FontSpec& screenFont, QWidget* parent)
    : QLineEdit(parent) {
    setObjectName(spec.name);
    setGeometry(table.pixels(spec));
    setFont(table.font(spec.font.value_or(screenFont)));
    setText(spec.caption);
    setCursorPosition(0);
    setAlignment(spec.align);
    setReadOnly(spec.locked);
    setFrame(spec.border);
    setFocusPolicy(Qt::StrongFocus);
    setContextMenuPolicy(Qt::NoContextMenu);
    showAsDesigned(*this, spec);
}

void TextBox::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    // The window coming back to the front hands the box its focus again; that
    // is no new focus of the box's own.
    if (onFocus && e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason) onFocus();
}

void TextBox::keyPressEvent(QKeyEvent* e) {
    if (isReadOnly()) {
        e->ignore();  // on to the window, whose key handler is the screen's
        return;
    }
    int code = keyCodeOf(*e);
    // A character beyond the single-byte set (another keyboard's letters)
    // types too: the handler sees its code, which it takes for no letter of its own.
    if (code < 0 && !e->text().isEmpty()) code = e->text().at(0).unicode();
    if (code >= 0 && onKey && !onKey(code)) {
        e->accept();
        return;  // swallowed; the box may be gone with its screen now
    }
    QLineEdit::keyPressEvent(e);
    e->accept();
}

int keyCodeOf(const QKeyEvent& e) {
    switch (e.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: return 13;
        case Qt::Key_Escape: return 27;
        case Qt::Key_Backspace: return 8;
        case Qt::Key_Tab: return 9;
        default: break;
    }
    const QString text = e.text();
    if (text.isEmpty()) return -1;
    const char16_t c = text.at(0).unicode();
    if (c > 0xFF) return -1;  // not a character of the program's single-byte set
    return c;
}

}  // namespace tamblo
