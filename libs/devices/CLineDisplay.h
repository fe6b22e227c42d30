#pragma once

#include "CDevice.h"

#include <QByteArray>

#include <memory>

namespace VyxOposDllExt {

class DeviceOutput;

// The customer display: two lines of 20 characters. Only CApplication creates it; its
// settings come from section [CostumerDisplay] of the device configuration file. A model is
// a section of LineDisplay.ini whose keys hold its codes (CRL, Reset, Home, Init,
// EnabledDisplay, EnabledPrinter), read anew at every command; the built-in model
// "Vyx Group® Generic (2 x 20 Zeichen)" has a text layout of its own.
//
// Every user follows one pattern: IsActive, DisplayOpen, the commands and texts, DisplayClose;
// the port is never held between two messages. With UseCommControl (the default) the port is
// driven through the library's serial-port control mainComm; otherwise it is written like a
// file, each code and text as one line with CR LF.
//
// Errors of the commands and of Textout (a code value outside 0 to 255, a failed write, a
// Textout on a closed port) are thrown as platform::Error to the caller, who traps them.
class VYXOPOSDLLEXT_EXPORT CLineDisplay : public CDevice
{
public:
    CLineDisplay();
    ~CLineDisplay() override;

    // "Deaktiviert", the built-in model or a model of LineDisplay.ini, as read.
    QString DisplayType() const;
    void setDisplayType(const QString &type);
    // The two idle lines.
    QString DisplayText1() const;
    void setDisplayText1(const QString &text);
    QString DisplayText2() const;
    void setDisplayText2(const QString &text);
    bool UseCommControl() const;
    void setUseCommControl(bool on);

    // Opens the port; true when it is open. Any failure gives false, closes every output of
    // the library and leaves IsOpen as it was.
    bool DisplayOpen();
    bool IsOpen() const;
    // Closes the port; never fails.
    void DisplayClose();

    // Commands; each does nothing while the port is closed. Clear, Reset and Init are framed
    // by the EnabledDisplay and EnabledPrinter codes; a clear without a code sends 40 blanks
    // through the serial-port control.
    void DisplayCommand_Clear();
    void DisplayCommand_Reset();
    void DisplayCommand_Init();
    void DisplayCommand_Home();
    void DisplayCommand_EnabledPrinter();
    void DisplayCommand_EnabledDisplay();
    // The idle text: clear, then DisplayText1 and DisplayText2 centred.
    void DisplayCommand_SetDefaultMsg();

    // Writes the two lines: each text transcribed, cut to 20 characters, trimmed and placed
    // by its alignment (0 left, 1 right, 2 centred); the built-in model writes them left.
    void Textout(const QString &szValue1, qint32 Align1, const QString &szValue2, qint32 Align2);

    // Library-internal: the section reader of CApplication::LoadConfig.
    void ReadConfig(const Internal::SectionReader &reader, bool disabledAll);

private:
    enum class Frame { None, Framed };
    void command(const char *key, Frame frame, bool clear = false);
    QByteArray code(const char *key) const;
    void send(const QByteArray &bytes);

    QString m_text1;
    QString m_text2;
    bool m_useCommControl = true;
    bool m_isOpen = false;
    std::unique_ptr<DeviceOutput> m_file;
};

} // namespace VyxOposDllExt
