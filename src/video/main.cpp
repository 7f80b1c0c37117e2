// plimko-video, the program's video player: a process of its own, so the
// media libraries it loads go with it when the screen that plays videos is
// left, and a video that crashes the decoder ends only this process.
//
// usage: plimko-video WIDTH HEIGHT PARENT_PID   (started by plimko1 or plimko2)

#include "VideoServer.h"

#include <QCoreApplication>
#include <QLoggingCategory>

extern "C" {
#include <libavutil/error.h>
#include <libavutil/hwcontext.h>
#include <libavutil/log.h>
}

#include <sys/prctl.h>
#include <unistd.h>
#include <csignal>

// No hardware decoder: Qt 6.4 tries each one FFmpeg knows (VA-API, CUDA, ...)
// at every file it opens, which costs time on a machine without one and, on
// a machine with one, loads a GPU driver far larger than the small word
// videos it would decode. The media plugin finds this definition before
// FFmpeg's own (see exports.list), so every device is refused at once and
// the videos are decoded in software.
extern "C" int av_hwdevice_ctx_create(AVBufferRef** device, enum AVHWDeviceType, const char*, AVDictionary*, int) {
    if (device) *device = nullptr;
    return AVERROR(ENOSYS);
}

namespace {

QtMessageHandler qtHandler = nullptr;

// Without a sound server the videos play silent, as they are meant to: Qt's
// note that it found none is no error.
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg && text.startsWith(QLatin1String("PulseAudioService: pa_context_connect() failed")))
        return;
    qtHandler(type, context, text);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    // Never left behind: the player ends with the program that started it,
    // also when that one was killed before it could say so.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != std::atol(argv[3])) return 0;
    // A write to a program that is gone fails and ends the player, quietly.
    std::signal(SIGPIPE, SIG_IGN);
    tamblo::chooseMediaBackend();
    // The program's error output gets real errors only: not FFmpeg's notes on
    // the streams it reads, nor Qt Multimedia's account of its decoders.
    av_log_set_level(AV_LOG_FATAL);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\nqt.multimedia.*.info=false"));
    qtHandler = qInstallMessageHandler(quietHandler);
    QCoreApplication app(argc, argv);
    tamblo::VideoServer server(QSize(std::atoi(argv[1]), std::atoi(argv[2])));
    return app.exec();
}
