/*
 * Routes pointer, sound and open requests to one SystemProvider, held in a single process-wide
 * pointer. The functions check or convert their arguments where needed and look the provider up on
 * each call, so a newly installed one serves the next request. An installed provider has to
 * outlive its use here.
 */
#include "SystemSeam.h"

#include "QtSystemProvider.h"
#include "Twips.h"

#include <QFileInfo>
#include <QUrl>
#include <QWidget>

namespace platform::ui {

namespace {

SystemProvider *g_provider = nullptr;

SystemProvider &qtProvider()
{
    // Built at the first call that finds no installed provider, then kept until the program exits.
    static QtSystemProvider instance;
    return instance;
}

} // namespace

SystemProvider::~SystemProvider() = default;

void SetSystemProvider(SystemProvider *provider)
{
    g_provider = provider;
}

SystemProvider &CurrentSystemProvider()
{
    return g_provider ? *g_provider : qtProvider();
}

void SetMousePos(int button, int xTwips, int yTwips)
{
    // Only the pair (-1, -1) means "stay": (-1, 200) still moves the pointer.
    const bool move = !(xTwips == -1 && yTwips == -1);
    CurrentSystemProvider().mouse(move ? TwipsToPixels(QPoint(xTwips, yTwips)) : QPoint(), move, button);
}

QPoint CentreOf(const QWidget *widget)
{
    if (!widget)
        return {};
    return PixelsToTwips(widget->mapToGlobal(widget->rect().center()));
}

void PlayWave(const QString &path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    CurrentSystemProvider().playWave(path);
}

void Beep(int frequencyHz, int milliseconds)
{
    if (milliseconds <= 0)
        return;
    CurrentSystemProvider().beep(frequencyHz, milliseconds);
}

void MessageBeep(int type)
{
    CurrentSystemProvider().messageBeep(type);
}

bool ShellOpen(const QString &target)
{
    const QString trimmed = target.trimmed();
    if (trimmed.isEmpty())
        return false;
    // Strict parsing makes a malformed address invalid; the text then falls through to the file
    // test below.
    const QUrl url(trimmed, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))) {
        if (url.host().isEmpty())
            return false;
        return CurrentSystemProvider().openExternally(url);
    }
    if (url.isValid() && scheme == QLatin1String("mailto"))
        return CurrentSystemProvider().openExternally(url);
    // A relative path would depend on the working directory, so it is refused even where the file
    // exists.
    const QFileInfo file(trimmed);
    if (!file.isAbsolute() || !file.exists())
        return false;
    return CurrentSystemProvider().openExternally(QUrl::fromLocalFile(file.absoluteFilePath()));
}

} // namespace platform::ui
