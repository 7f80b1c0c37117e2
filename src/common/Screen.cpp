// A screen's lifecycle and the dispatch of its events to its handlers, and
// the runtime that loads, shows, hides and switches the screens.
#include "Screen.h"

#include "platform/Desktop.h"
#include "platform/FileTable.h"
#include "platform/Platform.h"
#include "platform/RunTimeError.h"

#include <QGuiApplication>
#include <QScreen>

#include <malloc.h>

#include <algorithm>
#include <cmath>

namespace tamblo {

namespace {
Runtime* gRuntime = nullptr;
}  // namespace

// ---- Screen -------------------------------------------------------------

Screen::Screen(QString name) : name_(std::move(name)) {}

// A window still held is deleted with its controls. release() clears window_ before it schedules
// deleteLater, so a window already on its way out is not deleted twice; the QPointer also reads
// null once Qt has freed it.
Screen::~Screen() { delete window_.data(); }

// A screen hidden by Runtime::hide stays loaded but is not shown.
bool Screen::isShown() const { return window_ && window_->isVisible(); }

Runtime& Screen::runtime() const { return *runtime_; }

// Names declared here have no handler, but they count for the accessors' debug assertions and for
// Runtime::missingControls.
void Screen::uses(std::initializer_list<const char*> controls) {
    for (const char* c : controls) used_.insert(QString::fromLatin1(c));
}

// Each onX call both declares the control and stores its handler; a second call for the same
// control replaces the first handler.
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

// Every accessor throws RunTimeError while the screen is unloaded, because release() empties the
// maps. It also throws when the table gives the name to a control of another kind.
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

// Kinds are searched in this fixed order; timers are left out because they are not widgets.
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

// The control's kind picks its class, and any kind not matched here, a hotspot included, becomes a
// Label. Each callback captures only the control's name, so the handler is looked up when the
// event comes and a control with no handler does nothing. A name given twice keeps its first
// widget in the window, but only the last is reachable by name.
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

// Timers stop first, so no tick can fire between now and the window's deletion. Clearing window_
// before hideAndRelease makes isLoaded false at once, and the controls go with the window as its
// children.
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

// EndOnUnload is set back to -1 after every unload. For example, SwitchScreen sets it to 0, so
// this unload does not end the program, but the next plain unload will unless something sets it to
// 0 again.
void Screen::unloadStep() {
    Runtime& rt = runtime();
    if (rt.EndOnUnload == -1) rt.endProgram();
    rt.EndOnUnload = -1;
}

// Every dispatch goes through guard, so it does nothing after endProgram or while runHoldingInput
// holds input.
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

// With no handler the key reaches the box. If guard skips the handler, or the handler throws,
// `through` stays false and the key is swallowed.
bool Screen::dispatchTextKey(const QString& control, int code) {
    auto fn = textKeys_.value(control);
    if (!fn) return true;
    bool through = false;
    runtime().guard([&] { through = fn(code); });
    return through;
}

// The close box unloads only a screen that is still loaded, and the unload runs inside guard like
// any other handler.
void Screen::dispatchClose() {
    runtime().guard([&] {
        if (isLoaded()) runtime().unload(*this);
    });
}

// Example: the primary screen is 1024x768, a panel leaves 1024x728, and the frame is 8x30, so the
// room is 1016x698. An inner window of 1200x900 is then fitted to 1016x698 for Cut. For Scale the
// factor is min(0.847, 0.776) = 0.776, which shrinks the window to about 930x698.
void Screen::showNotice(const QString& control, NoticeFit fit) {
    Label& notice = label(control);
    notice.show();
    const LayoutTable& t = runtime().table();
    const ScreenSpec& spec = *t.screen(name_);
    // The desktop's size at the origin is the fallback when there is no primary screen.
    QRect area(QPoint(0, 0), sys().desktop->screenSize());
    double ratio = 1.0;  // device pixels to a window pixel
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        area.moveTopLeft(s->geometry().topLeft());
        // Off the desktop's own panels, where it has any.
        if (const QRect free = area.intersected(s->availableGeometry()); !free.isEmpty()) area = free;
        ratio = s->devicePixelRatio();
    }
    const QSize frame = t.outerPixels(spec) - t.innerPixels(spec);
    // expandedTo keeps the room at least 1x1 even when the frame is larger than the area.
    const QSize room = (area.size() - frame).expandedTo(QSize(1, 1));
    const QSize inner = window_->size();
    QSize fitted = inner.boundedTo(room);
    if (fitted != inner && fit == NoticeFit::Scale) {
        const double factor = std::min(double(room.width()) / inner.width(), double(room.height()) / inner.height());
        shrinkWindow(factor);
        fitted = window_->size();
    }
    // Centring uses the outer size, the fitted inner size plus the frame, so the title bar is
    // counted.
    if (spec.centred) window_->move(centredStart(fitted + frame, area));
    // A window that already fits keeps its size, its notice's place and its font.
    if (fitted == inner) return;
    window_->setFixedSize(fitted);
    if (fit == NoticeFit::Cut) {
        QRect box = notice.geometry();
        box.setSize(box.size().boundedTo(fitted));
        // boundedTo has made the box no larger than the window, so each clamp's upper bound is at
        // least 0 and the notice lies fully inside.
        box.moveTo(std::clamp(box.left(), 0, fitted.width() - box.width()),
                   std::clamp(box.top(), 0, fitted.height() - box.height()));
        notice.setGeometry(box);
    }
    QFont font = notice.font();
    // Measures the caption wrapped at the notice's content width and compares its height with the
    // room it has.
    const auto fits = [&] {
        const QRect inside = notice.contentsRect();
        const QRect text = QFontMetrics(font).boundingRect(QRect(0, 0, inside.width(), QWIDGETSIZE_MAX),
                                                           Qt::TextWordWrap | notice.alignment(), notice.text());
        return text.height() <= inside.height();
    };
    // Still a word a parent can read: counted in the screen's own pixels, of
    // which a scaled desktop gives a window pixel several.
    constexpr double kSmallestPixels = 6;
    // Example: a device pixel ratio of 2 gives ceil(6/2) = 3 window pixels, and 1.25 gives
    // ceil(4.8) = 5. The floor is never below 1.
    const int smallest = std::max(1, static_cast<int>(std::ceil(kSmallestPixels / ratio)));
    while (!fits() && font.pixelSize() > smallest) font.setPixelSize(font.pixelSize() - 1);
    notice.setFont(font);
}

// The window's size is truncated, while each control's edges are rounded. Example at factor 0.5: a
// control at left 11, width 21 runs to 32. It becomes left lround(5.5) = 6 and right 16, and a
// neighbour starting at 32 starts at 16. Only direct children are scaled.
void Screen::shrinkWindow(double factor) {
    const auto scaled = [factor](int v) { return static_cast<int>(std::lround(v * factor)); };
    window_->setScale(factor);
    const QSize inner = window_->size();
    window_->setFixedSize(static_cast<int>(inner.width() * factor), static_cast<int>(inner.height() * factor));
    for (QWidget* c : window_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        QFont font = c->font();
        // Fonts set in pixels scale in pixels, never below 1; others scale their point size.
        if (font.pixelSize() > 0)
            font.setPixelSize(std::max(1, scaled(font.pixelSize())));
        else
            font.setPointSizeF(font.pointSizeF() * factor);
        c->setFont(font);
        // Both edges scaled, so controls that meet still meet.
        const QRect g = c->geometry();
        const QRect box(QPoint(scaled(g.left()), scaled(g.top())),
                        QPoint(scaled(g.left() + g.width()) - 1, scaled(g.top() + g.height()) - 1));
        // A Label is moved through place() so an autosized label keeps its anchor side in the new
        // box.
        if (auto* label = dynamic_cast<Label*>(c))
            label->place(box);
        else
            c->setGeometry(box);
    }
}

bool Screen::hasScreen(const char* target) const { return runtime_->find(QLatin1String(target)) != nullptr; }

// The target is shown before this screen hides, so if loading the target throws, this screen stays
// on view. This screen also stays loaded.
void Screen::OpenScreen(const QString& target) {
    Runtime& rt = runtime();
    rt.show(rt.screen(target));
    rt.hide(*this);
}

// EndOnUnload is 0 just before the unload so the plain unloadStep does not end the program as this
// screen leaves.
void Screen::SwitchScreen(const QString& target) {
    Runtime& rt = runtime();
    rt.show(rt.screen(target));
    rt.hide(*this);
    rt.EndOnUnload = 0;
    rt.unload(*this);
}

// ---- Runtime ------------------------------------------------------------

Runtime::Runtime(LayoutTable table) : table_(std::move(table)) {
    // The last Runtime constructed is the one current() returns.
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

// runtime_ is set before the screen is reachable, since its accessors and dispatch use it. A
// repeated name takes over the lookup entry, but both screens stay owned.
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

// Loading does nothing on a loaded screen or after the end. A missing layout throws before any
// window is built.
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
    // The load step may have ended the program or unloaded the screen, so both are checked again
    // before showing.
    if (!s.isLoaded() || ended_) return;
    ScreenWindow* w = s.window();
    w->show();
    w->raise();
    w->activateWindow();
    w->setFocus();
}

// Hiding frees only what a shown window needs; the controls and their state stay until unload.
void Runtime::hide(Screen& s) {
    if (s.isLoaded()) s.window()->hideAndRelease();
}

void Runtime::unload(Screen& s) {
    if (!s.isLoaded() || ended_) return;
    // The unload step may end the program; if it does, release is skipped, because endProgram has
    // hidden the windows and the process is ending.
    s.unloadStep();
    if (!ended_) s.release();
}

void Runtime::endProgram() {
    if (ended_) return;
    // ended_ is set first, so guard, load, show and unload ignore everything from here on,
    // including events raised while the program closes.
    ended_ = true;
    if (sys().files) sys().files->closeAll();
    for (auto& s : screens_)
        if (s->isLoaded()) s->window()->hide();
    sys().desktop->exitNow();
}

// FileError is tried first and anything else derived from std::exception is only logged. An
// exception of any other type passes on to the caller.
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
    // The count goes up on entry and down in the destructor, so it is restored even when the step
    // throws, and nested holds add up.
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

// repaint() paints at once rather than queuing an update, so the windows are current before a
// wait.
void Runtime::repaintShown() {
    for (auto& s : screens_)
        if (s->isShown()) s->window()->repaint();
}

// A screen with no layout lists every control it uses. The sort keeps the report's order stable.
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
