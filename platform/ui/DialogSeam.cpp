/*
 * Turns calls such as MsgBox or GetOpenFileName into a DialogRequest, hands it to the current
 * provider and reads the DialogAnswer back into a plain result. The provider is a global pointer
 * looked up anew for each request, with the Qt dialogs as fallback. File and folder choosers share
 * one path that also tidies the answer, while message boxes check the answer against the buttons
 * of their style. The pipe filter conversion stands apart and needs no provider.
 */
#include "DialogSeam.h"

#include "QtDialogProvider.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

namespace platform::ui {

namespace {

DialogProvider *g_provider = nullptr;

DialogProvider &qtProvider()
{
    // Built on first use, so a program that installs its own provider before the first dialog does
    // not create this one.
    static QtDialogProvider instance;
    return instance;
}

} // namespace

DialogProvider::~DialogProvider() = default;

void SetDialogProvider(DialogProvider *provider)
{
    g_provider = provider;
}

DialogProvider &CurrentDialogProvider()
{
    return g_provider ? *g_provider : qtProvider();
}

QList<int> ButtonsOf(int style)
{
    // The low four bits alone choose the buttons: style 292 (4 + 32 + 256) gives 4, so Yes and No.
    // Values without a case get a single OK, so the list is never empty; DefaultAnswerOf relies on
    // that when it calls first().
    switch (style & Constants::ButtonsMask) {
    case vbOKCancel:
        return {vbOK, vbCancel};
    case vbAbortRetryIgnore:
        return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel:
        return {vbYes, vbNo, vbCancel};
    case vbYesNo:
        return {vbYes, vbNo};
    case vbRetryCancel:
        return {vbRetry, vbCancel};
    default:
        return {vbOK};
    }
}

int DefaultAnswerOf(int style)
{
    const QList<int> buttons = ButtonsOf(style);
    // For style 292 the masked part is 256, which gives index 1 and so vbNo. An index past the
    // end, such as 2 from vbDefaultButton3 on two buttons, falls back to the first button.
    const int index = (style & Constants::DefaultButtonMask) / vbDefaultButton2;
    return buttons.value(index, buttons.first());
}

int EscapeAnswerOf(int style)
{
    const QList<int> buttons = ButtonsOf(style);
    // The order matters where a style has more than one of these: Yes/No/Cancel holds both No and
    // Cancel, and Cancel wins.
    for (const int candidate : {int(vbCancel), int(vbNo), int(vbAbort)}) {
        if (buttons.contains(candidate))
            return candidate;
    }
    return vbOK;
}

static QString titleOrAppName(const QString &title)
{
    if (!title.isEmpty())
        return title;
    return QCoreApplication::applicationName();
}

int MsgBox(const QString &prompt, int style, const QString &title)
{
    DialogRequest request;
    request.kind = DialogRequest::Kind::Message;
    request.title = titleOrAppName(title);
    request.text = prompt;
    request.style = style;
    const DialogAnswer answer = CurrentDialogProvider().exec(request);
    // An answer the box does not offer (a closed window) counts as backing out.
    return ButtonsOf(style).contains(answer.button) ? answer.button : EscapeAnswerOf(style);
}

std::optional<QString> InputBox(const QString &prompt, const QString &title,
                                const QString &defaultText)
{
    DialogRequest request;
    request.kind = DialogRequest::Kind::Input;
    request.title = titleOrAppName(title);
    request.text = prompt;
    request.style = vbOKCancel;
    request.defaultText = defaultText;
    const DialogAnswer answer = CurrentDialogProvider().exec(request);
    // OK with an empty text returns an empty string, which callers can tell from a cancel.
    if (answer.button != vbOK)
        return std::nullopt;
    return answer.text;
}

DialogAnswer ChooseFile(DialogRequest::Kind kind, const FileDialogOptions &options)
{
    DialogRequest request;
    request.kind = kind;
    request.title = options.title;
    request.initialPath = options.initialDir;
    request.defaultText = options.fileName;
    request.filter = options.filter;
    request.filterIndex = options.filterIndex;
    request.defaultExtension = options.defaultExtension;
    request.overwritePrompt = options.overwritePrompt;
    request.fileMustExist = options.fileMustExist;
    request.pathMustExist = options.pathMustExist;
    DialogAnswer answer = CurrentDialogProvider().exec(request);
    // OK without a path is turned into a cancel, so a caller that sees vbOK has a path to work
    // with.
    if (answer.button == vbOK && answer.text.isEmpty())
        answer.button = vbCancel;
    if (answer.filterIndex <= 0)
        answer.filterIndex = options.filterIndex;
    return answer;
}

static std::optional<QString> chooseFile(DialogRequest::Kind kind, const FileDialogOptions &options)
{
    const DialogAnswer answer = ChooseFile(kind, options);
    if (answer.button != vbOK)
        return std::nullopt;
    return answer.text;
}

std::optional<quint32> ChooseColor(const QString &title, quint32 initialColor, bool fullOpen)
{
    DialogRequest request;
    request.kind = DialogRequest::Kind::Color;
    request.title = title;
    request.color = initialColor;
    request.fullOpen = fullOpen;
    const DialogAnswer answer = CurrentDialogProvider().exec(request);
    // A cancel needs its own state because 0 is a real colour, black.
    if (answer.button != vbOK)
        return std::nullopt;
    return answer.color;
}

std::optional<QString> GetOpenFileName(const FileDialogOptions &options)
{
    return chooseFile(DialogRequest::Kind::OpenFile, options);
}

std::optional<QString> GetSaveFileName(const FileDialogOptions &options)
{
    return chooseFile(DialogRequest::Kind::SaveFile, options);
}

std::optional<QString> BrowseForFolder(const QString &title, const QString &initialDir)
{
    FileDialogOptions options;
    options.title = title;
    options.initialDir = initialDir;
    return chooseFile(DialogRequest::Kind::Folder, options);
}

QString QtFilterFromPipeFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList result;
    // Parts go in pairs of description and patterns; a last part without a partner is dropped.
    // "CSV (*.csv)|*.csv;*.txt" becomes "CSV (*.csv *.txt)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString &pattern : parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString p = pattern.trimmed();
            patterns << (p == QLatin1String("*.*") ? QStringLiteral("*") : p);
        }
        // Descriptions often show their patterns already ("CSV-Dateien (*.csv)"); Qt reads the
        // patterns from the last parentheses, so the shown ones are replaced by the real ones.
        QString description = parts.at(i).trimmed();
        static const QRegularExpression shownPatterns(QStringLiteral("\\s*\\([^()]*\\)$"));
        description.remove(shownPatterns);
        // The two-argument arg() fills both places in one pass, so a "%2" inside a description is
        // not replaced.
        result << QStringLiteral("%1 (%2)").arg(description, patterns.join(QLatin1Char(' ')));
    }
    return result.join(QLatin1String(";;"));
}

} // namespace platform::ui
