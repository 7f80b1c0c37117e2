#pragma once
// Screens and their lifecycle. A screen object (its own variables) lives until
// the program ends; its window and controls are built afresh from the layout
// table at every load and released at unload, after the handler that unloaded
// it has returned.

#include "Layout.h"

#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QWidget>

#include <functional>
#include <memory>

class QImageReader;

namespace tamblo {

class Runtime;
class Screen;
class Ticker;

// A label: caption, colours, border, visibility; a HotSpot is one with no caption
// and a transparent background. Its click is the control's Click.
class Label final : public QLabel {
public:
    Label(const ControlSpec& spec, const LayoutTable& table, const FontSpec& screenFont, QWidget* parent);

    QString caption() const { return text(); }
    // An autosized label takes its caption's size again, keeping its left
    // edge, or its centre when it is centred.
    void setCaption(const QString& c);
    QColor backColor() const { return back_; }
    void setBackColor(const QColor& c);
    QColor foreColor() const { return fore_; }
    void setForeColor(const QColor& c);
    // Moves the label to a new box, which an autosized label keeps its side of.
    void place(const QRect& box);
    bool isTransparent() const { return transparent_; }

    std::function<void()> onClick;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void applyPalette();
    void fitCaption();
    QColor back_, fore_;
    bool transparent_ = false;
    bool autoSize_ = false;
    int anchorX2_ = 0;  // twice the x it keeps: left edge doubled, or left + right
};

// A picture box: a picture file drawn in its box, stretched to fill it when the
// table says so. It shows nothing while it holds no picture, so what lies
// under it shows through; it takes its own clicks.
class Picture final : public QWidget {
public:
    Picture(const ControlSpec& spec, const LayoutTable& table, QWidget* parent);

    // Loads the picture at a drive-C path ("c:/qarvix/av/CAT.jpg"). A file that
    // is missing or cannot be decoded leaves the box empty (false).
    bool load(const QString& drivePath);
    // As load, but a file that cannot be shown leaves the picture shown before.
    bool loadOrKeep(const QString& drivePath);
    // Shows the picture the table paints for it, or nothing when it has none.
    void showDesign();
    void clear();
    bool isEmpty() const { return image_.isNull(); }
    // The path of the picture it holds; empty when it holds none.
    const QString& source() const { return source_; }

    std::function<void()> onClick;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    bool read(QImageReader& reader);
    QImage image_;
    QString source_;
    QString design_;  // the painted picture's resource path
    bool stretch_ = false;
};

// A command button: raised, pressed while the mouse holds it, its caption in
// its font and colours. It takes no focus, so the text box being typed into
// keeps it; its click is the control's Click.
class CommandButton final : public QPushButton {
public:
    CommandButton(const ControlSpec& spec, const LayoutTable& table, const FontSpec& screenFont, QWidget* parent);
    QString caption() const { return text(); }

    std::function<void()> onClick;
};

// A list box: one line of text an item, in one column or several side by side.
// The child highlights an item with the mouse or the arrow keys as the box does
// by itself; its focus, its Enter and its double-click are the screen's.
class ListBox final : public QListWidget {
public:
    ListBox(const ControlSpec& spec, const LayoutTable& table, const FontSpec& screenFont, QWidget* parent);

    // The highlighted item's number from 0; -1 when none is highlighted.
    int highlighted() const;
    QStringList items() const;

    std::function<void()> onFocus;
    std::function<void(int)> onKey;  // the key's code, as keyCodeOf gives it
    std::function<void()> onDoubleClick;
    std::function<void()> onClick;  // a click on an item, once it is highlighted

protected:
    void focusInEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void fitToColumn(int first, int last);
};

// A one-line text box in its font and colours. Its focus event is the
// screen's. A locked box takes no typing but still takes the focus when
// clicked; keys typed while it has the focus go on to the screen. An open
// box's key press is the screen's too: every key that types a character goes
// to onKey first, which lets it through (true) or swallows it, and keys never
// pass on to the screen's own key press.
class TextBox final : public QLineEdit {
public:
    TextBox(const ControlSpec& spec, const LayoutTable& table, const FontSpec& screenFont, QWidget* parent);

    std::function<void()> onFocus;
    // The key's code as keyCodeOf gives it; a character beyond the single-byte
    // set comes as its own code (above 255).
    std::function<bool(int)> onKey;

protected:
    void focusInEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

// A timer control: interval and Enabled as the table gives them at load. A tick
// is never re-entered, and ticks missed while the thread was held come once.
class ScreenTimer final : public QObject {
public:
    ScreenTimer(const ControlSpec& spec, QObject* parent);
    ~ScreenTimer() override;

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool on);
    int interval() const { return interval_; }
    void setInterval(int ms);

    std::function<void()> onTick;

private:
    void restart();
    void fire();
    std::unique_ptr<Ticker> ticker_;
    int interval_ = 0;
    bool enabled_ = false;
    bool inTick_ = false;
};

class ScreenWindow final : public QWidget {
public:
    ScreenWindow(Screen& screen, const ScreenSpec& spec, const LayoutTable& table);
    Screen& screen() const { return screen_; }

    // Hides the window and lets go of what only a shown window needs: its
    // window-system window with the buffer it is drawn into, and the decoded
    // background picture. Showing it again makes them afresh.
    void hideAndRelease();
    bool holdsPicture() const { return !picture_.isNull(); }
    // Draws the background picture shrunk by `factor` (at most 1); the window's
    // size and its controls are the caller's to shrink alike.
    void setScale(double factor);
    double scale() const { return scale_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    // Auto-repeated presses of a held key are dropped here, for every screen.
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    // A click on the window itself, where no control takes it.
    void mouseReleaseEvent(QMouseEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    Screen& screen_;
    QColor back_;
    QString picturePath_;
    QImage picture_;  // decoded only while the window shows
    double scale_ = 1.0;
};

// The character a key press types, as the program's key handlers take it:
// letters, digits and symbols as typed, Enter 13, Esc 27, Backspace 8; -1 for a
// key that types nothing (Shift, Ctrl, arrows, function keys).
int keyCodeOf(const QKeyEvent& e);

// The code of Esc, the key that leaves most screens.
inline constexpr int kEscKey = 27;

class Screen {
public:
    explicit Screen(QString name);
    virtual ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    const QString& name() const { return name_; }
    bool isLoaded() const { return window_ != nullptr; }
    bool isShown() const;
    ScreenWindow* window() const { return window_; }

    // Controls of the loaded screen, by the names the code uses.
    Label& label(const QString& control);
    Picture& picture(const QString& control);
    ScreenTimer& timer(const QString& control);
    ListBox& list(const QString& control);
    TextBox& textBox(const QString& control);
    CommandButton& button(const QString& control);
    // Any shown kind of control (label, button, picture, list, text box), for
    // what every kind does alike: showing and hiding.
    QWidget& control(const QString& control);

    // Every control the code names; each build's table must hold them all.
    const QSet<QString>& usedControls() const { return used_; }

    // Runtime entry points; each runs the screen's own step inside the
    // runtime's guard.
    void dispatchKey(int code);
    void dispatchClick(const QString& control);
    void dispatchFormClick();
    void dispatchTick(const QString& control);
    void dispatchFocus(const QString& control);
    void dispatchListKey(const QString& control, int code);
    void dispatchDoubleClick(const QString& control);
    // False when the text box's handler swallowed the key.
    bool dispatchTextKey(const QString& control, int code);
    void dispatchClose();

protected:
    friend class Runtime;
    // The load step; runs after the controls are built, before the window shows.
    virtual void loadStep() {}
    // The unload step; the plain one ends the program when EndOnUnload is -1.
    virtual void unloadStep();
    virtual void keyPress(int /*code*/) {}
    // A click on the screen outside its controls.
    virtual void formClick() {}

    void uses(std::initializer_list<const char*> controls);
    void onClick(const char* control, std::function<void()> fn);
    void onTick(const char* control, std::function<void()> fn);
    // A list's or text box's focus event; a list's key press and its double-click.
    void onFocus(const char* control, std::function<void()> fn);
    void onListKey(const char* control, std::function<void(int)> fn);
    void onDoubleClick(const char* control, std::function<void()> fn);
    // A text box's key press: true lets the key reach the box.
    void onTextKey(const char* control, std::function<bool(int)> fn);

    // How a window too large for the screen makes room for its notice.
    enum class NoticeFit {
        // The window takes the room the screen has and shows its top left;
        // the notice moves into it, smaller and in a smaller font where it must.
        Cut,
        // The whole window shrinks by one factor, its picture with everything
        // painted in it, its controls and their fonts, so all of it shows.
        Scale,
    };
    // Shows a notice that must be read and clicked wherever the window opens,
    // also on a screen too small for the window (a small or scaled screen).
    void showNotice(const QString& control, NoticeFit fit = NoticeFit::Cut);

    // Whether this program has the screen yet; a button whose screen comes
    // later does nothing until then.
    bool hasScreen(const char* target) const;
    void OpenScreen(const QString& target);
    void SwitchScreen(const QString& target);
    Runtime& runtime() const;

private:
    void build(const ScreenSpec& spec, const LayoutTable& table);
    void release();
    // The window, its picture and its controls with their fonts, by one factor.
    void shrinkWindow(double factor);

    QString name_;
    Runtime* runtime_ = nullptr;
    QPointer<ScreenWindow> window_;
    QHash<QString, Label*> labels_;
    QHash<QString, Picture*> pictures_;
    QHash<QString, ScreenTimer*> timers_;
    QHash<QString, ListBox*> lists_;
    QHash<QString, TextBox*> textBoxes_;
    QHash<QString, CommandButton*> buttons_;
    QHash<QString, std::function<bool(int)>> textKeys_;
    QHash<QString, std::function<void()>> focuses_;
    QHash<QString, std::function<void(int)>> listKeys_;
    QHash<QString, std::function<void()>> doubleClicks_;
    QHash<QString, std::function<void()>> clicks_;
    QHash<QString, std::function<void()>> ticks_;
    QSet<QString> used_;
};

class Runtime {
public:
    explicit Runtime(LayoutTable table);
    ~Runtime();
    static Runtime& current();

    const LayoutTable& table() const { return table_; }
    Screen& add(std::unique_ptr<Screen> screen);
    Screen& screen(const QString& name);
    Screen* find(const QString& name);

    void load(Screen& s);
    void show(Screen& s);
    void hide(Screen& s);
    void unload(Screen& s);

    // The program's one global: -1 or 0.
    qint16 EndOnUnload = 0;

    // Ends at once: open files closed, then the process ends. Nothing runs after
    // it; under test, every later event is ignored.
    void endProgram();
    bool ended() const { return ended_; }

    // Runs one handler: a run-time error ends that handler and nothing else; a
    // file that cannot be read or saved is told in one warning box.
    void guard(const std::function<void()>& step);

    // Repaint every shown window now, so what a step shows is seen before a wait.
    void repaintShown();

    // Runs a long step (a copy of a large file) while the shown windows keep
    // painting: the step calls `paint` between its pieces, which lets the
    // window system's paint and expose events run. Clicks, keys, ticks and the
    // close box reach no screen until it is done, so it is never entered again
    // and nothing changes under it.
    void runHoldingInput(const std::function<void(const std::function<void()>& paint)>& step);
    bool holdingInput() const { return holding_ > 0; }

    // Controls the code uses that this table lacks ("frmMain.lblABC").
    QStringList missingControls() const;

private:
    LayoutTable table_;
    QHash<QString, Screen*> byName_;
    std::vector<std::unique_ptr<Screen>> screens_;
    bool ended_ = false;
    int holding_ = 0;
};

}  // namespace tamblo
