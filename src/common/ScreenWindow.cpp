// A screen's window: its background picture, its clicks and close, and the
// key filter that lets a held key through as one press.
#include "Screen.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace tamblo {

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

void ScreenWindow::setScale(double factor) {
    scale_ = std::clamp(factor, 0.01, 1.0);
    picture_ = QImage();
    update();
}

void ScreenWindow::paintEvent(QPaintEvent*) {
    // Decoded at the first paint of each showing, not at every paint: by then
    // the screen that was left has let go of its own. A hidden window holds none.
    // Read straight from the file: QPixmap::load would keep a copy in the
    // program-wide pixmap cache.
    if (picture_.isNull() && !picturePath_.isEmpty()) {
        picture_ = QImageReader(picturePath_).read();
        if (scale_ < 1.0 && !picture_.isNull()) {
            // Shrunk once, to the screen's own pixels, so a scaled desktop shows it sharp.
            const double ratio = devicePixelRatioF();
            picture_ =
                picture_.scaled(picture_.size() * (scale_ * ratio), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            picture_.setDevicePixelRatio(ratio);
        }
    }
    QPainter p(this);
    p.fillRect(rect(), back_);
    if (!picture_.isNull()) p.drawImage(0, 0, picture_);  // unscaled, from the top left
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
    // Keys typed ahead of a slow step still name the window that had them; a
    // menu that has hidden itself since must not open a second screen.
    if (!isVisible()) {
        e->accept();
        return;
    }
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
    if (!isVisible()) return;  // a click that came after the window was hidden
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

}  // namespace tamblo
