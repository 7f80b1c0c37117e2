// The bare Qt 6 reference the benches set our figures beside: one window, one
// label and a background picture, nothing else. A key lights the label.
//
// usage: ref_qt PICTURE

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace {

class Window final : public QWidget {
public:
    explicit Window(const QString& picture) : picture_(picture) {
        setWindowTitle(QStringLiteral("bare Qt"));
        setFixedSize(picture_.isNull() ? QSize(800, 600) : picture_.size());
        setAttribute(Qt::WA_OpaquePaintEvent);
        label_ = new QLabel(QStringLiteral("A"), this);
        label_->setGeometry(100, 100, 120, 120);
        label_->setAlignment(Qt::AlignCenter);
        label_->setAutoFillBackground(true);
        setColour(Qt::blue);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::gray);
        if (!picture_.isNull()) p.drawPixmap(0, 0, picture_);
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (!e->isAutoRepeat()) setColour(label_->palette().color(QPalette::Window) == Qt::blue ? Qt::black : Qt::blue);
    }

private:
    void setColour(const QColor& c) {
        QPalette pal = label_->palette();
        pal.setColor(QPalette::Window, c);
        label_->setPalette(pal);
    }

    QPixmap picture_;
    QLabel* label_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Window w(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString());
    w.move(0, 0);
    w.show();
    return QApplication::exec();
}
