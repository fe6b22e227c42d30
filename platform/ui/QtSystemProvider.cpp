#include "QtSystemProvider.h"

#include "KeyCodes.h"

#include <QApplication>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QCursor>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QMediaDevices>
#include <QMouseEvent>
#include <QProcess>
#include <QSoundEffect>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcSystem, "vyx.ui.system")

namespace platform::ui {

namespace {

namespace Constants {
// How long the desktop's opener is given to say that no program takes a file.
constexpr int OpenerAnswerMs = 3000;
} // namespace Constants

// Waits for a sound without taking user input, so that nothing the user does runs while the
// caller believes the call still blocks.
void waitUntil(const std::function<bool()> &done, int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    while (!done() && clock.elapsed() < limitMs) {
        loop.processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents, 20);
    }
}

} // namespace

void QtSystemProvider::mouse(const QPoint &screenPixels, bool move, int button)
{
    if (move)
        QCursor::setPos(screenPixels); // a platform that refuses it ignores the call
    const Qt::MouseButton qtButton = QtMouseButton(button);
    if (qtButton == Qt::NoButton)
        return;
    const QPoint at = move ? screenPixels : QCursor::pos();
    QWidget *target = QApplication::widgetAt(at);
    if (!target)
        return;
    const QPointF local = target->mapFromGlobal(QPointF(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, QPointF(at), qtButton, qtButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, QPointF(at), qtButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
}

void QtSystemProvider::playWave(const QString &path)
{
    QSoundEffect effect;
    effect.setSource(QUrl::fromLocalFile(path));
    waitUntil([&effect] { return effect.status() != QSoundEffect::Loading; }, 5000);
    if (effect.status() != QSoundEffect::Ready) {
        qCWarning(lcSystem) << "sound not played:" << path;
        return;
    }
    effect.play();
    waitUntil([&effect] { return !effect.isPlaying(); }, 60000);
}

void QtSystemProvider::beep(int frequencyHz, int milliseconds)
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull() || frequencyHz <= 0) {
        // No sound output: the desktop's beep instead, and the call still takes the tone's
        // time.
        if (frequencyHz > 0)
            QApplication::beep();
        QThread::msleep(ulong(std::max(0, milliseconds)));
        return;
    }
    QAudioFormat format;
    format.setSampleRate(22050);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    const int samples = format.sampleRate() * milliseconds / 1000;
    QByteArray pcm(samples * 2, Qt::Uninitialized);
    auto *data = reinterpret_cast<qint16 *>(pcm.data());
    for (int i = 0; i < samples; ++i)
        data[i] = qint16(8000 * std::sin(2 * M_PI * frequencyHz * i / format.sampleRate()));
    QBuffer buffer(&pcm);
    buffer.open(QIODevice::ReadOnly);
    QAudioSink sink(device, format);
    QElapsedTimer clock;
    clock.start();
    sink.start(&buffer);
    waitUntil([&sink] { return sink.state() == QAudio::IdleState || sink.state() == QAudio::StoppedState; },
              milliseconds + 500);
    sink.stop();
    const qint64 left = milliseconds - clock.elapsed();
    if (left > 0)
        QThread::msleep(ulong(left));
}

void QtSystemProvider::messageBeep(int)
{
    QApplication::beep();
}

bool QtSystemProvider::openExternally(const QUrl &target)
{
    if (!target.isLocalFile())
        return QDesktopServices::openUrl(target);
    // Files and folders go to the desktop's opener, whose answer tells whether a program took
    // them: the toolkit starts it detached and would report success even where the desktop
    // has no program for the kind of file.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        qCWarning(lcSystem) << "no xdg-open to open" << target.toLocalFile();
        return false;
    }
    auto *process = new QProcess(qApp);
    process->setProgram(opener);
    process->setArguments({target.toLocalFile()});
    process->setStandardInputFile(QProcess::nullDevice());
    process->start();
    if (!process->waitForStarted()) {
        qCWarning(lcSystem) << "xdg-open did not start:" << process->errorString();
        process->deleteLater();
        return false;
    }
    // The opener answers at once where it hands the file on; where it runs the program itself
    // (a desktop without a session of its own) it is still running when the program shows.
    waitUntil([process] { return process->state() == QProcess::NotRunning; }, Constants::OpenerAnswerMs);
    if (process->state() != QProcess::NotRunning) {
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return true;
    }
    process->deleteLater();
    const bool opened = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    if (!opened)
        qCWarning(lcSystem) << "xdg-open could not open" << target.toLocalFile()
                            << QString::fromLocal8Bit(process->readAllStandardError()).trimmed();
    return opened;
}

} // namespace platform::ui
