/*
 * Runs the open, save and colour choosers over properties that persist in the object. ShowOpen and
 * ShowSave share showFile, which copies the properties into options, asks through ChooseFile and
 * stores the answer after OK. A refusal goes through cancelled, which throws or returns false,
 * with the properties untouched.
 */
#include "CommonDialog.h"

#include "DialogSeam.h"

#include <Error.h>

#include <QFileInfo>

namespace platform::ui {

bool CommonDialog::cancelled()
{
    if (m_cancelError)
        throw Error(CancelErrorNumber, QStringLiteral("CommonDialog"), QStringLiteral("Abbrechen wurde ausgewählt."));
    return false;
}

bool CommonDialog::showFile(bool save)
{
    FileDialogOptions options;
    options.title = m_title.isEmpty() ? (save ? QStringLiteral("Speichern unter") : QStringLiteral("Öffnen")) : m_title;
    options.filter = m_filter;
    // The index counts from 1, so 0 or a negative value set by a caller is raised to 1.
    options.filterIndex = std::max(1, m_filterIndex);
    options.defaultExtension = m_defaultExt;
    options.overwritePrompt = (m_flags & OverwritePrompt) != 0;
    options.fileMustExist = (m_flags & FileMustExist) != 0;
    options.pathMustExist = (m_flags & PathMustExist) != 0;
    const QFileInfo proposed(m_fileName);
    // An absolute proposal brings its own folder: "/a/b.txt" gives the folder "/a" and the name
    // "b.txt", and m_initDir is passed over. A bare or empty name starts in m_initDir.
    if (!m_fileName.isEmpty() && proposed.isAbsolute()) {
        options.initialDir = proposed.absolutePath();
        options.fileName = proposed.fileName();
    } else {
        options.initialDir = m_initDir;
        options.fileName = m_fileName;
    }
    const DialogAnswer answer = ChooseFile(save ? DialogRequest::Kind::SaveFile : DialogRequest::Kind::OpenFile,
                                           options);
    if (answer.button != vbOK)
        return cancelled();
    m_fileName = answer.text;
    m_fileTitle = QFileInfo(answer.text).fileName();
    m_filterIndex = answer.filterIndex;
    // The next use starts in the folder this one ended in.
    m_initDir = QFileInfo(answer.text).absolutePath();
    return true;
}

bool CommonDialog::ShowOpen()
{
    return showFile(false);
}

bool CommonDialog::ShowSave()
{
    return showFile(true);
}

bool CommonDialog::ShowColor()
{
    const std::optional<quint32> chosen = ChooseColor(m_title, m_color, (m_flags & ColorFullOpen) != 0);
    if (!chosen)
        return cancelled();
    m_color = *chosen;
    return true;
}

} // namespace platform::ui
