#include "Screen.h"

#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/DriveMap.h"
#include "platform/FileTable.h"
#include "platform/Platform.h"
#include "platform/RunTimeError.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

#include <malloc.h>

#include <algorithm>

namespace tamblo {

namespace {
Runtime* gRuntime = nullptr;
}  // namespace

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
    const QRect box = geometry();
    anchorX2_ = spec.align & Qt::AlignHCenter ? box.left() + box.right() + 1 : 2 * box.left();
    if (autoSize_) fitCaption();
    setVisible(spec.visible);
}

void Label::setCaption(const QString& c) {
    setText(c);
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
    const std::optional<QString> host = sys().drive->toHost(drivePath);
    if (!host || !read(*host)) return false;
    source_ = drivePath;
    return true;
}

void Picture::showDesign() {
    clear();
    if (!design_.isEmpty() && read(design_)) source_ = design_;
}

bool Picture::read(const QString& file) {
    QImageReader reader(file);
    // Decoded straight to the box's size: a parent's large photo costs no more
    // than a small one.
    if (stretch_ && !size().isEmpty()) reader.setScaledSize(size());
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

// ---- ScreenWindow -------------------------------------------------------

ScreenWindow::ScreenWindow(Screen& screen, const ScreenSpec& spec, const LayoutTable& table)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      screen_(screen),
      back_(spec.back),
      picturePath_(table.picturePath(spec)) {
    setObjectName(spec.name);
    setWindowTitle(spec.caption);
    setFixedSize(table.innerPixels(spec));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (spec.centred) {
        if (const QScreen* s = QGuiApplication::primaryScreen())
            move(centredStart(table.outerPixels(spec), s->geometry()));
    }
}

void ScreenWindow::hideAndRelease() {
    hide();
    picture_ = QImage();
    // The window-system window goes with its buffer, a whole screen's worth of
    // pixels; the widgets and their state stay. Once the running handler has
    // returned: the event it handles may be this window's own.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!isVisible() && windowHandle()) destroy(true, true);
        },
        Qt::QueuedConnection);
}

void ScreenWindow::paintEvent(QPaintEvent*) {
    // Decoded at the first paint of each showing, not at every paint: by then
    // the screen that was left has let go of its own. A hidden window holds none.
    // Read straight from the file: QPixmap::load would keep a copy in the
    // program-wide pixmap cache.
    if (picture_.isNull() && !picturePath_.isEmpty()) picture_ = QImageReader(picturePath_).read();
    QPainter p(this);
    p.fillRect(rect(), back_);
    if (!picture_.isNull()) p.drawImage(0, 0, picture_);  // unscaled, from the top left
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
    }
    showAsDesigned(*this, spec);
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
    const int code = keyCodeOf(*e);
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

namespace {
// The keyboard's last release, whichever window had it.
struct KeyStamp {
    int key = 0;
    quint32 scanCode = 0;
    quint64 time = 0;
};
KeyStamp lastRelease;

// X repeats a held key as a release and a press with one timestamp. Qt flags
// the pair only when the press had arrived before the release was read, which
// often fails while a sound holds the thread; the shared timestamp never does.
bool isRepeat(const QKeyEvent& e) {
    if (e.isAutoRepeat()) return true;
    return e.timestamp() != 0 && e.timestamp() == lastRelease.time && e.key() == lastRelease.key &&
           e.nativeScanCode() == lastRelease.scanCode;
}
}  // namespace

void ScreenWindow::keyPressEvent(QKeyEvent* e) {
    // A held key is one press: its repeats, also those that piled up while a
    // sound or a pause held the thread, never reach the screen.
    if (isRepeat(*e)) {
        e->accept();
        return;
    }
    const int code = keyCodeOf(*e);
    if (code < 0) {
        e->ignore();
        return;
    }
    screen_.dispatchKey(code);
}

void ScreenWindow::keyReleaseEvent(QKeyEvent* e) {
    lastRelease = KeyStamp{e->key(), e->nativeScanCode(), e->timestamp()};
    QWidget::keyReleaseEvent(e);
}

void ScreenWindow::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) {
        screen_.dispatchFormClick();
        return;  // the screen may be gone now
    }
    QWidget::mouseReleaseEvent(e);
}

void ScreenWindow::closeEvent(QCloseEvent* e) {
    // A long step holds the screens; its window stays until it is done.
    if (Runtime::current().holdingInput()) {
        e->ignore();
        return;
    }
    e->accept();
    screen_.dispatchClose();
}

// ---- Screen -------------------------------------------------------------

Screen::Screen(QString name) : name_(std::move(name)) {}

Screen::~Screen() { delete window_.data(); }

bool Screen::isShown() const { return window_ && window_->isVisible(); }

Runtime& Screen::runtime() const { return *runtime_; }

void Screen::uses(std::initializer_list<const char*> controls) {
    for (const char* c : controls) used_.insert(QString::fromLatin1(c));
}

void Screen::onClick(const char* control, std::function<void()> fn) {
    used_.insert(QString::fromLatin1(control));
    clicks_.insert(QString::fromLatin1(control), std::move(fn));
}

void Screen::onTick(const char* control, std::function<void()> fn) {
    used_.insert(QString::fromLatin1(control));
    ticks_.insert(QString::fromLatin1(control), std::move(fn));
}

void Screen::onFocus(const char* control, std::function<void()> fn) {
    used_.insert(QString::fromLatin1(control));
    focuses_.insert(QString::fromLatin1(control), std::move(fn));
}

void Screen::onListKey(const char* control, std::function<void(int)> fn) {
    used_.insert(QString::fromLatin1(control));
    listKeys_.insert(QString::fromLatin1(control), std::move(fn));
}

void Screen::onDoubleClick(const char* control, std::function<void()> fn) {
    used_.insert(QString::fromLatin1(control));
    doubleClicks_.insert(QString::fromLatin1(control), std::move(fn));
}

void Screen::onTextKey(const char* control, std::function<bool(int)> fn) {
    used_.insert(QString::fromLatin1(control));
    textKeys_.insert(QString::fromLatin1(control), std::move(fn));
}

ListBox& Screen::list(const QString& control) {
    Q_ASSERT_X(used_.contains(control), "Screen::list", qPrintable(name_ + QLatin1Char('.') + control));
    ListBox* l = lists_.value(control);
    if (!l) throw RunTimeError(QStringLiteral("Control not found: ") + name_ + QLatin1Char('.') + control);
    return *l;
}

TextBox& Screen::textBox(const QString& control) {
    Q_ASSERT_X(used_.contains(control), "Screen::textBox", qPrintable(name_ + QLatin1Char('.') + control));
    TextBox* b = textBoxes_.value(control);
    if (!b) throw RunTimeError(QStringLiteral("Control not found: ") + name_ + QLatin1Char('.') + control);
    return *b;
}

Label& Screen::label(const QString& control) {
    Q_ASSERT_X(used_.contains(control), "Screen::label", qPrintable(name_ + QLatin1Char('.') + control));
    Label* l = labels_.value(control);
    if (!l) throw RunTimeError(QStringLiteral("Control not found: ") + name_ + QLatin1Char('.') + control);
    return *l;
}

CommandButton& Screen::button(const QString& control) {
    Q_ASSERT_X(used_.contains(control), "Screen::button", qPrintable(name_ + QLatin1Char('.') + control));
    CommandButton* b = buttons_.value(control);
    if (!b) throw RunTimeError(QStringLiteral("Control not found: ") + name_ + QLatin1Char('.') + control);
    return *b;
}

QWidget& Screen::control(const QString& control) {
    Q_ASSERT_X(used_.contains(control), "Screen::control", qPrintable(name_ + QLatin1Char('.') + control));
    QWidget* w = labels_.value(control);
    if (!w) w = buttons_.value(control);
    if (!w) w = pictures_.value(control);
    if (!w) w = lists_.value(control);
    if (!w) w = textBoxes_.value(control);
    if (!w) throw RunTimeError(QStringLiteral("Control not found: ") + name_ + QLatin1Char('.') + control);
    return *w;
}

Picture& Screen::picture(const QString& control) {
    Q_ASSERT_X(used_.contains(control), "Screen::picture", qPrintable(name_ + QLatin1Char('.') + control));
    Picture* p = pictures_.value(control);
    if (!p) throw RunTimeError(QStringLiteral("Control not found: ") + name_ + QLatin1Char('.') + control);
    return *p;
}

ScreenTimer& Screen::timer(const QString& control) {
    Q_ASSERT_X(used_.contains(control), "Screen::timer", qPrintable(name_ + QLatin1Char('.') + control));
    ScreenTimer* t = timers_.value(control);
    if (!t) throw RunTimeError(QStringLiteral("Control not found: ") + name_ + QLatin1Char('.') + control);
    return *t;
}

void Screen::build(const ScreenSpec& spec, const LayoutTable& table) {
    auto* w = new ScreenWindow(*this, spec, table);
    window_ = w;
    for (const ControlSpec& c : spec.controls) {
        if (c.kind == QLatin1String("timer")) {
            auto* t = new ScreenTimer(c, w);
            const QString n = c.name;
            t->onTick = [this, n] { dispatchTick(n); };
            timers_.insert(n, t);
        } else if (c.kind == QLatin1String("list")) {
            auto* l = new ListBox(c, table, spec.font, w);
            const QString n = c.name;
            l->onFocus = [this, n] { dispatchFocus(n); };
            l->onKey = [this, n](int code) { dispatchListKey(n, code); };
            l->onDoubleClick = [this, n] { dispatchDoubleClick(n); };
            l->onClick = [this, n] { dispatchClick(n); };
            lists_.insert(n, l);
        } else if (c.kind == QLatin1String("text")) {
            auto* b = new TextBox(c, table, spec.font, w);
            const QString n = c.name;
            b->onFocus = [this, n] { dispatchFocus(n); };
            b->onKey = [this, n](int code) { return dispatchTextKey(n, code); };
            textBoxes_.insert(n, b);
        } else if (c.kind == QLatin1String("picture")) {
            auto* p = new Picture(c, table, w);
            const QString n = c.name;
            p->onClick = [this, n] { dispatchClick(n); };
            pictures_.insert(n, p);
        } else if (c.kind == QLatin1String("button")) {
            auto* b = new CommandButton(c, table, spec.font, w);
            const QString n = c.name;
            b->onClick = [this, n] { dispatchClick(n); };
            buttons_.insert(n, b);
        } else {
            auto* l = new Label(c, table, spec.font, w);
            const QString n = c.name;
            l->onClick = [this, n] { dispatchClick(n); };
            labels_.insert(n, l);
        }
    }
}

void Screen::release() {
    for (ScreenTimer* t : std::as_const(timers_)) t->setEnabled(false);
    labels_.clear();
    pictures_.clear();
    timers_.clear();
    lists_.clear();
    textBoxes_.clear();
    buttons_.clear();
    if (ScreenWindow* w = window_) {
        window_ = nullptr;
        w->hideAndRelease();
        // Freed once the handler that unloaded this screen has returned.
        w->deleteLater();
    }
}

void Screen::unloadStep() {
    Runtime& rt = runtime();
    if (rt.EndOnUnload == -1) rt.endProgram();
    rt.EndOnUnload = -1;
}

void Screen::dispatchKey(int code) {
    runtime().guard([&] { keyPress(code); });
}

void Screen::dispatchClick(const QString& control) {
    auto fn = clicks_.value(control);
    if (fn) runtime().guard(fn);
}

void Screen::dispatchFormClick() {
    runtime().guard([&] { formClick(); });
}

void Screen::dispatchTick(const QString& control) {
    auto fn = ticks_.value(control);
    if (fn) runtime().guard(fn);
}

void Screen::dispatchFocus(const QString& control) {
    auto fn = focuses_.value(control);
    if (fn) runtime().guard(fn);
}

void Screen::dispatchListKey(const QString& control, int code) {
    auto fn = listKeys_.value(control);
    if (fn) runtime().guard([&] { fn(code); });
}

void Screen::dispatchDoubleClick(const QString& control) {
    auto fn = doubleClicks_.value(control);
    if (fn) runtime().guard(fn);
}

bool Screen::dispatchTextKey(const QString& control, int code) {
    auto fn = textKeys_.value(control);
    if (!fn) return true;
    bool through = false;
    runtime().guard([&] { through = fn(code); });
    return through;
}

void Screen::dispatchClose() {
    runtime().guard([&] {
        if (isLoaded()) runtime().unload(*this);
    });
}

void Screen::showNotice(const QString& control) {
    Label& notice = label(control);
    notice.show();
    const LayoutTable& t = runtime().table();
    const ScreenSpec& spec = *t.screen(name_);
    QRect area(QPoint(0, 0), sys().desktop->screenSize());
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        area.moveTopLeft(s->geometry().topLeft());
        // Off the desktop's own panels, where it has any.
        if (const QRect free = area.intersected(s->availableGeometry()); !free.isEmpty()) area = free;
    }
    const QSize frame = t.outerPixels(spec) - t.innerPixels(spec);
    const QSize room = (area.size() - frame).expandedTo(QSize(1, 1));
    const QSize inner = window_->size();
    const QSize fitted = inner.boundedTo(room);
    if (spec.centred) window_->move(centredStart(fitted + frame, area));
    if (fitted == inner) return;
    window_->setFixedSize(fitted);
    QRect box = notice.geometry();
    box.setSize(box.size().boundedTo(fitted));
    box.moveTo(std::clamp(box.left(), 0, fitted.width() - box.width()),
               std::clamp(box.top(), 0, fitted.height() - box.height()));
    notice.setGeometry(box);
    QFont font = notice.font();
    const auto fits = [&] {
        const QRect inside = notice.contentsRect();
        const QRect text = QFontMetrics(font).boundingRect(QRect(0, 0, inside.width(), QWIDGETSIZE_MAX),
                                                           Qt::TextWordWrap | notice.alignment(), notice.text());
        return text.height() <= inside.height();
    };
    constexpr int kSmallestPixels = 6;  // still a word a parent can read
    while (!fits() && font.pixelSize() > kSmallestPixels) font.setPixelSize(font.pixelSize() - 1);
    notice.setFont(font);
}

bool Screen::hasScreen(const char* target) const { return runtime_->find(QLatin1String(target)) != nullptr; }

void Screen::OpenScreen(const QString& target) {
    Runtime& rt = runtime();
    rt.show(rt.screen(target));
    rt.hide(*this);
}

void Screen::SwitchScreen(const QString& target) {
    Runtime& rt = runtime();
    rt.show(rt.screen(target));
    rt.hide(*this);
    rt.EndOnUnload = 0;
    rt.unload(*this);
}

// ---- Runtime ------------------------------------------------------------

Runtime::Runtime(LayoutTable table) : table_(std::move(table)) {
    gRuntime = this;
    // Pictures, window buffers and sounds are large and come and go with the
    // screens: each goes back to the system when freed, rather than staying in
    // the heap for good (as it would once the allocator raised its threshold).
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
}

Runtime::~Runtime() {
    if (gRuntime == this) gRuntime = nullptr;
}

Runtime& Runtime::current() {
    Q_ASSERT(gRuntime);
    return *gRuntime;
}

Screen& Runtime::add(std::unique_ptr<Screen> screen) {
    screen->runtime_ = this;
    Screen& s = *screen;
    byName_.insert(s.name(), &s);
    screens_.push_back(std::move(screen));
    return s;
}

Screen* Runtime::find(const QString& name) { return byName_.value(name); }

Screen& Runtime::screen(const QString& name) {
    Screen* s = find(name);
    if (!s) throw RunTimeError(QStringLiteral("No such screen: ") + name);
    return *s;
}

void Runtime::load(Screen& s) {
    if (s.isLoaded() || ended_) return;
    const ScreenSpec* spec = table_.screen(s.name());
    if (!spec) throw RunTimeError(QStringLiteral("No layout for screen ") + s.name());
    s.build(*spec, table_);
    try {
        s.loadStep();
    } catch (...) {
        // A screen whose load step failed is not left loaded without it: the
        // next try loads it afresh, and the screen that opened it stays.
        if (s.isLoaded()) s.release();
        throw;
    }
}

void Runtime::show(Screen& s) {
    load(s);
    if (!s.isLoaded() || ended_) return;
    ScreenWindow* w = s.window();
    w->show();
    w->raise();
    w->activateWindow();
    w->setFocus();
}

void Runtime::hide(Screen& s) {
    if (s.isLoaded()) s.window()->hideAndRelease();
}

void Runtime::unload(Screen& s) {
    if (!s.isLoaded() || ended_) return;
    s.unloadStep();
    if (!ended_) s.release();
}

void Runtime::endProgram() {
    if (ended_) return;
    ended_ = true;
    if (sys().files) sys().files->closeAll();
    for (auto& s : screens_)
        if (s->isLoaded()) s->window()->hide();
    sys().desktop->exitNow();
}

void Runtime::guard(const std::function<void()>& step) {
    if (ended_ || holding_ > 0) return;
    try {
        step();
    } catch (const FileError& e) {
        // A word file that cannot be read or saved: a parent can put it right.
        sys().desktop->showWarning(e.message());
    } catch (const std::exception& e) {
        // The failing step ends its handler; the program goes on.
        qWarning("run-time error: %s", e.what());
    }
}

void Runtime::runHoldingInput(const std::function<void(const std::function<void()>& paint)>& step) {
    struct Hold {
        int& count;
        explicit Hold(int& c) : count(++c) {}
        ~Hold() { --count; }
    } hold(holding_);
    step([] {
        // The window system keeps the clicks and keys for later. Timers run:
        // a video window repaints by one; a screen's tick is dropped by guard().
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
    });
}

void Runtime::repaintShown() {
    for (auto& s : screens_)
        if (s->isShown()) s->window()->repaint();
}

QStringList Runtime::missingControls() const {
    QStringList missing;
    for (const auto& s : screens_) {
        const ScreenSpec* spec = table_.screen(s->name());
        for (const QString& c : s->usedControls()) {
            if (!spec || !spec->control(c)) missing << s->name() + QLatin1Char('.') + c;
        }
    }
    missing.sort();
    return missing;
}

}  // namespace tamblo
