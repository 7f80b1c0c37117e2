#pragma once
// What the program asks of the desktop around it: the screen's size, starting
// another build, ending at once, opening a document in the default viewer, and
// a warning box.

#include <QSize>
#include <QString>

namespace tamblo {

class DriveMap;

class Desktop {
public:
    virtual ~Desktop() = default;
    // Whole primary screen in device pixels; 0x0 when it cannot be read.
    virtual QSize screenSize() = 0;
    // Start "c:\qarvix\plimko1.exe" and the like: the installed program of that
    // name on drive C, as a normal window. False when it cannot start.
    virtual bool startProgram(const QString& drivePath) = 0;
    // Ends the process at once; no unload step or teardown runs afterwards.
    virtual void exitNow() = 0;
    // Hand a web address or a drive-C file to the default viewer. False when
    // the desktop refuses the request.
    virtual bool openDocument(const QString& target) = 0;
    // A modal warning box with an OK button; returns when it is closed. One
    // asked for while another shows is dropped.
    virtual void showWarning(const QString& text) = 0;
};

class SystemDesktop final : public Desktop {
public:
    explicit SystemDesktop(const DriveMap& drive) : drive_(drive) {}
    QSize screenSize() override;
    bool startProgram(const QString& drivePath) override;
    void exitNow() override;
    bool openDocument(const QString& target) override;
    void showWarning(const QString& text) override;

    // The host program that a "c:\qarvix\NAME.exe" path stands for.
    static QString programFor(const DriveMap& drive, const QString& drivePath);

private:
    const DriveMap& drive_;
};

}  // namespace tamblo
