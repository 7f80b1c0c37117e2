/*
 * Implements the desktop services on Qt: the primary screen's size in device pixels, starting the
 * program a drive path names, ending the process, opening documents and showing a warning box.
 * Drive paths are turned into host paths through the DriveMap given at construction, which is held
 * by reference and so must outlive this object.
 */
#include "Desktop.h"

#include "DriveMap.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QUrl>

#include <cstdio>
#include <cstdlib>

namespace tamblo {

QSize SystemDesktop::screenSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return {0, 0};
    const QSize logical = screen->size();
    const qreal ratio = screen->devicePixelRatio();
    // The logical size is scaled by the pixel ratio: a 1280x720 screen at ratio 1.5 gives
    // 1920x1080.
    return {qRound(logical.width() * ratio), qRound(logical.height() * ratio)};
}

QString SystemDesktop::programFor(const DriveMap& drive, const QString& drivePath) {
    QString path = drivePath;
    // "c:\qarvix\plimko1.EXE" becomes "c:\qarvix\plimko1" before mapping, since the host program
    // carries no suffix; a path toHost refuses yields an empty string.
    if (path.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive)) path.chop(4);
    return drive.toHost(path).value_or(QString());
}

bool SystemDesktop::startProgram(const QString& drivePath) {
    const QString program = programFor(drive_, drivePath);
    // An empty name means programFor refused the path.
    if (program.isEmpty() || !QFileInfo(program).isExecutable()) return false;
    return QProcess::startDetached(program, {});
}

void SystemDesktop::exitNow() {
    std::fflush(nullptr);
    // _Exit runs no atexit handlers or static destructors, so buffered stdio output is flushed by
    // hand first.
    std::_Exit(0);
}

bool SystemDesktop::openDocument(const QString& target) {
    QUrl url;
    // A letter and a colon marks a drive path; anything else is taken as a URL.
    if (target.size() > 1 && target.at(1) == QLatin1Char(':')) {
        const auto host = drive_.toHost(target);
        if (!host) return false;
        url = QUrl::fromLocalFile(*host);
    } else {
        url = QUrl(target);
    }
    return url.isValid() && QDesktopServices::openUrl(url);
}

void SystemDesktop::showWarning(const QString& text) {
    // The box runs its own event loop, where a timer's tick may fail again:
    // one box at a time, never a pile of them.
    static bool showing = false;
    // The flag is static, so it is shared by every SystemDesktop and not just this one.
    if (showing) return;
    showing = true;
    QMessageBox::warning(QApplication::activeWindow(), QStringLiteral("ABC Tamblo"), text);
    showing = false;
}

}  // namespace tamblo
