#pragma once

#include "OleColor.h"
#include "platform_ui_export.h"

#include <QString>

namespace platform::ui {

// The common dialog of a window (the main window's mainDlg): open, save and colour choosers
// through the dialog seam. Its properties persist between uses, so a later use starts from
// what an earlier one left (folder, file name, filter).
class PLATFORM_UI_EXPORT CommonDialog
{
public:
    // Flags bits that take effect; 0x4000, 0x80000, 0x100000 and 0x200000 are accepted and
    // change nothing.
    enum Flag {
        OverwritePrompt = 0x2,
        HideReadOnly = 0x4,
        PathMustExist = 0x800,
        FileMustExist = 0x1000,
    };
    enum ColorFlag { ColorRgbInit = 0x1, ColorFullOpen = 0x2 };
    // The number a cancelled dialog throws when CancelError is set.
    static constexpr long CancelErrorNumber = 32755;

    bool cancelError() const { return m_cancelError; }
    void setCancelError(bool on) { m_cancelError = on; }
    QString dialogTitle() const { return m_title; }
    void setDialogTitle(const QString &title) { m_title = title; }
    // "Desc|pat;pat|Desc|pat", texts as they stand.
    QString filter() const { return m_filter; }
    void setFilter(const QString &filter) { m_filter = filter; }
    // 1-based; after a choice it names the filter the user took.
    int filterIndex() const { return m_filterIndex; }
    void setFilterIndex(int index) { m_filterIndex = index; }
    // In: a proposed name or a full path; out: the chosen full path.
    QString fileName() const { return m_fileName; }
    void setFileName(const QString &name) { m_fileName = name; }
    // Out: the chosen file's name without its folder.
    QString fileTitle() const { return m_fileTitle; }
    QString initDir() const { return m_initDir; }
    void setInitDir(const QString &folder) { m_initDir = folder; }
    // Without a dot; empty appends nothing ("unbenannt" stays bare).
    QString defaultExt() const { return m_defaultExt; }
    void setDefaultExt(const QString &ext) { m_defaultExt = ext; }
    int flags() const { return m_flags; }
    void setFlags(int flags) { m_flags = flags; }
    OleColor color() const { return m_color; }
    void setColor(OleColor color) { m_color = color; }

    // Cancelled: throws platform::Error 32755 with CancelError, otherwise returns with
    // FileName (or Color) unchanged. Returns true when the user chose.
    bool ShowOpen();
    bool ShowSave();
    bool ShowColor();

private:
    bool showFile(bool save);
    bool cancelled();

    bool m_cancelError = false;
    QString m_title;
    QString m_filter;
    int m_filterIndex = 1;
    QString m_fileName;
    QString m_fileTitle;
    QString m_initDir;
    QString m_defaultExt;
    int m_flags = 0;
    OleColor m_color = 0;
};

} // namespace platform::ui
