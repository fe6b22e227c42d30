#include "QtDialogProvider.h"

#include "OleColor.h"

#include <Folders.h>

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStringList>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::ui {

void KeepDialogHistoryPrivate()
{
    // Where Qt's file dialogs keep their history; reading the name writes nothing.
    const QString history = QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName();
    if (history.isEmpty())
        return;
    const QByteArray native = QFile::encodeName(history);
    struct stat status{};
    if (::lstat(native.constData(), &status) == 0) {
        file::MakePrivate(history, false);
        return;
    }
    if (errno != ENOENT || !file::MakeFolder(QFileInfo(history).absolutePath()))
        return;
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd >= 0)
        ::close(fd);
}

namespace {

QWidget *parentWindow()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

QString buttonText(int answer)
{
    switch (answer) {
    case vbOK:
        return QStringLiteral("OK");
    case vbCancel:
        return QStringLiteral("Abbrechen");
    case vbAbort:
        return QStringLiteral("Abbrechen");
    case vbRetry:
        return QStringLiteral("&Wiederholen");
    case vbIgnore:
        return QStringLiteral("&Ignorieren");
    case vbYes:
        return QStringLiteral("&Ja");
    case vbNo:
        return QStringLiteral("&Nein");
    default:
        return QString();
    }
}

QMessageBox::ButtonRole roleOf(int answer)
{
    switch (answer) {
    case vbOK:
        return QMessageBox::AcceptRole;
    case vbYes:
        return QMessageBox::YesRole;
    case vbNo:
        return QMessageBox::NoRole;
    case vbCancel:
    case vbAbort:
        return QMessageBox::RejectRole;
    default:
        return QMessageBox::ActionRole;
    }
}

QMessageBox::Icon iconOf(int style)
{
    switch (style & Constants::IconMask) {
    case vbCritical:
        return QMessageBox::Critical;
    case vbQuestion:
        return QMessageBox::Question;
    case vbExclamation:
        return QMessageBox::Warning;
    case vbInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// Keeps a Yes/No box open against Esc and the close box: only a button answers it.
class AnswerRequired final : public QObject
{
public:
    explicit AnswerRequired(QMessageBox *box) : QObject(box), m_box(box) { box->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_box)
            return false;
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
            return true;
        if (event->type() == QEvent::Close && !m_box->clickedButton()) {
            event->ignore();
            return true;
        }
        return false;
    }

private:
    QMessageBox *m_box;
};

DialogAnswer message(const DialogRequest &request)
{
    // The system's texts break lines with CR LF.
    QString text = request.text;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(iconOf(request.style), request.title, text, QMessageBox::NoButton, parentWindow());
    box.setTextFormat(Qt::PlainText);
    const QList<int> answers = ButtonsOf(request.style);
    const int defaultAnswer = DefaultAnswerOf(request.style);
    const int escapeAnswer = EscapeAnswerOf(request.style);
    // Yes/No and Abort/Retry/Ignore have nothing that backs out: a button must answer.
    const bool answerRequired = answers.size() > 1 && !answers.contains(vbCancel);
    QList<QPushButton *> buttons;
    for (const int answer : answers) {
        QPushButton *button = box.addButton(buttonText(answer), roleOf(answer));
        buttons << button;
        if (answer == defaultAnswer)
            box.setDefaultButton(button);
        if (answer == escapeAnswer && !answerRequired)
            box.setEscapeButton(button);
    }
    if (answerRequired) {
        box.setWindowFlags(box.windowFlags() & ~Qt::WindowCloseButtonHint);
        new AnswerRequired(&box);
    }
    box.exec();
    const qsizetype index = buttons.indexOf(static_cast<QPushButton *>(box.clickedButton()));
    return {index >= 0 ? answers.at(index) : escapeAnswer, QString()};
}

DialogAnswer input(const DialogRequest &request)
{
    QInputDialog dialog(parentWindow());
    dialog.setWindowTitle(request.title);
    dialog.setLabelText(request.text);
    dialog.setTextValue(request.defaultText);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Abbrechen"));
    if (dialog.exec() != QDialog::Accepted)
        return {vbCancel, QString()};
    return {vbOK, dialog.textValue()};
}

QString startPath(const DialogRequest &request)
{
    if (request.defaultText.isEmpty())
        return request.initialPath;
    if (request.initialPath.isEmpty() || QFileInfo(request.defaultText).isAbsolute())
        return request.defaultText;
    return request.initialPath + QLatin1Char('/') + request.defaultText;
}

// The extension of the filter at index (0-based) of a pipe filter: "csv" for "*.csv"; empty
// for a filter of any name ("*.*") or of several patterns.
QString filterExtension(const QString &pipeFilter, qsizetype index)
{
    const QStringList patterns =
        pipeFilter.split(QLatin1Char('|')).value(2 * index + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (patterns.size() != 1)
        return QString();
    static const QRegularExpression oneExtension(QStringLiteral("^\\*\\.([^*?.\\[\\]]+)$"));
    return oneExtension.match(patterns.first().trimmed()).captured(1);
}

DialogAnswer file(const DialogRequest &request)
{
    // The dialog writes the folders it visited into its history.
    KeepDialogHistoryPrivate();
    // Qt's own dialog with German texts: it behaves the same on every desktop and offscreen.
    QFileDialog dialog(parentWindow(), request.title, startPath(request));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Suchen in:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Dateiname:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Dateityp:"));
    const QString filters = QtFilterFromPipeFilter(request.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters.split(QLatin1String(";;")));
        // Chosen by position from the dialog's own list: it keeps the names with runs of
        // blanks collapsed, so "CSV  (Trennzeichen-getrennt) (*.csv)" as given matches none.
        const QStringList shown = dialog.nameFilters();
        dialog.selectNameFilter(shown.value(request.filterIndex - 1, shown.first()));
    }
    const auto chosenFilter = [&dialog] { return dialog.nameFilters().indexOf(dialog.selectedNameFilter()); };
    switch (request.kind) {
    case DialogRequest::Kind::SaveFile:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Speichern"));
        // The question before replacing a file is asked below, in German, through the seam.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        {
            // A name typed without extension gets the chosen kind's ("Kunden" saved as CSV is
            // "Kunden.csv"), else the default extension; Qt adds it when the dialog is accepted.
            const auto suffixFor = [&request](qsizetype filter) {
                const QString extension = filterExtension(request.filter, filter);
                return extension.isEmpty() ? request.defaultExtension : extension;
            };
            dialog.setDefaultSuffix(suffixFor(chosenFilter()));
            QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                             [&dialog, suffixFor, chosenFilter] { dialog.setDefaultSuffix(suffixFor(chosenFilter())); });
        }
        break;
    case DialogRequest::Kind::Folder:
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
        dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Auswählen"));
        break;
    default:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(request.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Öffnen"));
        break;
    }
    // After the mode: setting it makes the buttons anew, with Qt's English "Cancel".
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Abbrechen"));
    for (;;) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {vbCancel, QString()};
        QString chosen = dialog.selectedFiles().first();
        // Qt adds the default extension only when it finds no folder of the typed name, and it
        // looks for one in the program's working folder rather than the dialog's: the chosen
        // path is completed here, where it is whole, by Qt's own rule: a name without a dot.
        const QFileInfo typed(chosen);
        if (request.kind == DialogRequest::Kind::SaveFile && !dialog.defaultSuffix().isEmpty()
            && !typed.fileName().contains(QLatin1Char('.')) && !typed.isDir())
            chosen += QLatin1Char('.') + dialog.defaultSuffix();
        const QFileInfo info(chosen);
        // A folder typed into a save dialog is made: the file is to go there. One that
        // cannot be made is told with its reason, and the dialog asks again.
        if (request.kind == DialogRequest::Kind::SaveFile && !info.absoluteDir().exists()) {
            QString reason;
            if (!file::MakeFolder(info.absolutePath(), &reason)) {
                MsgBox(QStringLiteral("Der Ordner '%1' konnte nicht angelegt werden.\r\n\r\n%2")
                           .arg(QDir::toNativeSeparators(info.absolutePath()), reason),
                       vbOKOnly | vbExclamation, request.title);
                continue;
            }
        }
        if (request.pathMustExist && !info.absoluteDir().exists()) {
            MsgBox(QStringLiteral("Der Pfad \"%1\" existiert nicht.").arg(info.absolutePath()),
                   vbOKOnly | vbExclamation, request.title);
            continue;
        }
        if (request.kind == DialogRequest::Kind::SaveFile && request.overwritePrompt && info.exists()) {
            const int answer = MsgBox(QStringLiteral("%1 ist bereits vorhanden.\r\nMöchten Sie die Datei ersetzen?")
                                          .arg(info.fileName()),
                                      vbYesNo | vbExclamation | vbDefaultButton2, request.title);
            if (answer != vbYes)
                continue;
        }
        DialogAnswer answer{vbOK, chosen};
        if (!filters.isEmpty())
            answer.filterIndex = int(chosenFilter()) + 1;
        return answer;
    }
}

DialogAnswer color(const DialogRequest &request)
{
    QColorDialog dialog(ColorFromOle(request.color), parentWindow());
    dialog.setOption(QColorDialog::DontUseNativeDialog, true);
    dialog.setWindowTitle(request.title.isEmpty() ? QStringLiteral("Farbe") : request.title);
    if (dialog.exec() != QDialog::Accepted)
        return {vbCancel, QString()};
    DialogAnswer answer{vbOK, QString()};
    answer.color = OleFromColor(dialog.selectedColor());
    return answer;
}

} // namespace

DialogAnswer QtDialogProvider::exec(const DialogRequest &request)
{
    switch (request.kind) {
    case DialogRequest::Kind::Message:
        return message(request);
    case DialogRequest::Kind::Input:
        return input(request);
    case DialogRequest::Kind::Color:
        return color(request);
    default:
        return file(request);
    }
}

} // namespace platform::ui
