#pragma once

#include "platform_ui_export.h"

#include <QString>

#include <optional>

// The one seam through which every message box, input box and file or folder chooser of the
// system is shown. The program answers with real Qt dialogs; tests install a provider that
// answers from a script.
namespace platform::ui {

// Message box styles and answers keep the numbers the system's code has always used, so
// that a style is "buttons + icon + default button".
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

enum MsgBoxResult : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7,
};

namespace Constants {
constexpr int ButtonsMask = 0x0F;
constexpr int IconMask = 0xF0;
constexpr int DefaultButtonMask = 0xF00;
} // namespace Constants

// The buttons of a style, left to right, as answers.
PLATFORM_UI_EXPORT QList<int> ButtonsOf(int style);
// The answer of the default button of a style (vbDefaultButton2 on OK/Cancel gives vbCancel).
PLATFORM_UI_EXPORT int DefaultAnswerOf(int style);
// The answer that backs out of a style: Cancel where there is one, otherwise No, Abort, OK.
PLATFORM_UI_EXPORT int EscapeAnswerOf(int style);

struct DialogRequest
{
    enum class Kind { Message, Input, OpenFile, SaveFile, Folder, Color };

    Kind kind = Kind::Message;
    QString title;
    QString text;          // message or prompt
    int style = vbOKOnly;  // messages only
    QString defaultText;   // input: preset answer; save: proposed file name
    QString initialPath;   // file and folder choosers: start folder
    QString filter;        // file choosers: "Beschreibung|*.csv|Alle Dateien|*.*"
    int filterIndex = 1;   // 1-based, as the common dialog counted
    QString defaultExtension; // save: appended to a name without one, where the chosen filter
                              // names no single extension of its own ("csv")
    bool overwritePrompt = true; // save: ask before replacing an existing file
    bool fileMustExist = true;   // open: only existing files
    bool pathMustExist = false;  // open: the folder of the name must exist (a save dialog
                                 // makes a missing folder, or says why it cannot)
    quint32 color = 0;           // colour chooser: the preset, an OLE colour 0x00BBGGRR
    bool fullOpen = false;       // colour chooser: opened with the custom colours shown
};

struct DialogAnswer
{
    int button = vbCancel;       // messages: the answer; others: vbOK or vbCancel
    QString text;                // input text, chosen path
    int filterIndex = 0;         // file choosers: the filter chosen (1-based); 0 = as asked
    quint32 color = 0;           // colour chooser: the chosen OLE colour
};

class PLATFORM_UI_EXPORT DialogProvider
{
public:
    virtual ~DialogProvider();
    virtual DialogAnswer exec(const DialogRequest &request) = 0;
};

// Installs a provider (not owned) for all later requests; nullptr restores the Qt dialogs.
PLATFORM_UI_EXPORT void SetDialogProvider(DialogProvider *provider);
PLATFORM_UI_EXPORT DialogProvider &CurrentDialogProvider();

// A message box. An empty title shows the application's name. Returns the MsgBoxResult.
PLATFORM_UI_EXPORT int MsgBox(const QString &prompt, int style = vbOKOnly,
                              const QString &title = QString());

// An input box: the entered text, or nothing when cancelled.
PLATFORM_UI_EXPORT std::optional<QString> InputBox(const QString &prompt,
                                                   const QString &title = QString(),
                                                   const QString &defaultText = QString());

struct FileDialogOptions
{
    QString title;
    QString initialDir;
    QString fileName;         // proposed name (save) or preselected file (open)
    QString filter;           // "Beschreibung|*.csv|Alle Dateien|*.*"
    int filterIndex = 1;
    QString defaultExtension; // without dot
    bool overwritePrompt = true;
    bool fileMustExist = true;
    bool pathMustExist = false;
};

// The chosen file or folder, or nothing when cancelled.
PLATFORM_UI_EXPORT std::optional<QString> GetOpenFileName(const FileDialogOptions &options);
PLATFORM_UI_EXPORT std::optional<QString> GetSaveFileName(const FileDialogOptions &options);
PLATFORM_UI_EXPORT std::optional<QString> BrowseForFolder(const QString &title,
                                                          const QString &initialDir = QString());

// A file chooser (kind OpenFile or SaveFile) with the whole answer: button, path and the
// filter the user chose, for callers that carry the filter index on (the common dialog).
PLATFORM_UI_EXPORT DialogAnswer ChooseFile(DialogRequest::Kind kind, const FileDialogOptions &options);

// A colour chooser; the chosen OLE colour, or nothing when cancelled.
PLATFORM_UI_EXPORT std::optional<quint32> ChooseColor(const QString &title, quint32 initialColor,
                                                      bool fullOpen = false);

// The file dialogs' history (Qt's "QtProject.conf" in the user's configuration folder: the
// folders and files chosen last) is its owner's alone: an existing file is made so, a missing
// one is made empty with that mode, which Qt keeps when it writes it. Called before a file
// dialog opens and at the start. Never throws.
PLATFORM_UI_EXPORT void KeepDialogHistoryPrivate();

// "Text (*.txt)|*.txt|Alle Dateien|*.*" -> "Text (*.txt) (*.txt);;Alle Dateien (*)".
// Patterns are separated by ";" and "*.*" means every file.
PLATFORM_UI_EXPORT QString QtFilterFromPipeFilter(const QString &filter);

} // namespace platform::ui
