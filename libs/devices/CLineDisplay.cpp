#include "CLineDisplay.h"

#include "CApplication.h"
#include "CodeList.h"
#include "DeviceConfig_p.h"
#include "DeviceOutput.h"
#include "VyxOposDllExtConstants.h"
#include "frmObjects.h"
#include "mdlGlobal.h"

#include <CommControl.h>
#include <Error.h>
#include <Windows.h>

#include <QLoggingCategory>

#include <cmath>

Q_LOGGING_CATEGORY(lcLineDisplay, "vyx.devices.display")

namespace VyxOposDllExt {

namespace {

constexpr int Width = 20;


[[noreturn]] void raise(long number, const QString &text)
{
    throw platform::Error(number, QStringLiteral("VyxOposDllExt"), text);
}

platform::serial::CommControl &commOf(const CLineDisplay &display)
{
    CApplication *app = display.application();
    frmObjects *form = app ? app->objectsForm() : nullptr;
    if (!form)
        raise(91, QStringLiteral("Die Schnittstellenkomponente der Gerätesteuerung ist nicht geladen."));
    return form->mainComm();
}

// A blank code, in the old runtime's sense (only blanks count).
bool blank(const QByteArray &code)
{
    for (char c : code)
        if (c != ' ')
            return false;
    return true;
}

// One display line: text placed in 20 characters by its alignment; leftWidth is how far a
// left-aligned text is padded (19 for line 2).
QString placed(const QString &text, qint32 align, int leftWidth)
{
    if (text.isEmpty())
        return QString();
    switch (align) {
    case 0:
        return text.leftJustified(leftWidth, QLatin1Char(' '));
    case 1:
        return text.rightJustified(Width, QLatin1Char(' '));
    case 2: {
        const int n = int(std::nearbyint(Width / 2.0 - text.size() / 2.0));
        const QString padding(std::max(n, 0), QLatin1Char(' '));
        return padding + text + padding;
    }
    default:
        return QString();
    }
}

} // namespace

CLineDisplay::CLineDisplay() = default;
CLineDisplay::~CLineDisplay() = default;

QString CLineDisplay::DisplayType() const { return deviceType(); }
void CLineDisplay::setDisplayType(const QString &type) { setDeviceType(type); }
QString CLineDisplay::DisplayText1() const { return m_text1; }
void CLineDisplay::setDisplayText1(const QString &text) { m_text1 = text; }
QString CLineDisplay::DisplayText2() const { return m_text2; }
void CLineDisplay::setDisplayText2(const QString &text) { m_text2 = text; }
bool CLineDisplay::UseCommControl() const { return m_useCommControl; }
void CLineDisplay::setUseCommControl(bool on) { m_useCommControl = on; }
bool CLineDisplay::IsOpen() const { return m_isOpen; }

bool CLineDisplay::DisplayOpen()
{
    try {
        if (m_useCommControl) {
            QString number = Port().toUpper();
            number.remove(QStringLiteral("COM"));
            number.remove(QLatin1Char(':'));
            bool ok = false;
            const int port = number.toInt(&ok);
            if (!ok)
                raise(8002, QStringLiteral("Der Anschluss '%1' ist keine serielle Schnittstelle.").arg(Port()));
            platform::serial::CommControl &comm = commOf(*this);
            comm.setCommPort(port);
            comm.setSettings(QStringLiteral("%1,n,%2,%3").arg(Baud()).arg(DataByte()).arg(StopBit()));
            comm.setPortOpen(true);
            m_isOpen = comm.PortOpen();
            return m_isOpen;
        }
        auto file = std::make_unique<DeviceOutput>();
        file->Open(Port());
        m_file = std::move(file);
        m_isOpen = true;
        return true;
    } catch (const std::exception &e) {
        qCInfo(lcLineDisplay) << "display not opened:" << e.what();
        DeviceOutput::CloseAll();
        return false;
    }
}

void CLineDisplay::DisplayClose()
{
    try {
        if (m_useCommControl) {
            platform::serial::CommControl &comm = commOf(*this);
            comm.setPortOpen(false);
            m_isOpen = comm.PortOpen();
            return;
        }
        m_file.reset();
        m_isOpen = false;
        DeviceOutput::CloseAll();
    } catch (const std::exception &e) {
        qCInfo(lcLineDisplay) << "display close:" << e.what();
    }
}

QByteArray CLineDisplay::code(const char *key) const
{
    CApplication *app = application();
    return Internal::CodeList::Read(app, app ? app->LineDisplayIniPath() : QString(), DisplayType(),
                                    QString::fromLatin1(key));
}

void CLineDisplay::send(const QByteArray &bytes)
{
    if (m_useCommControl) {
        commOf(*this).Output(bytes);
        return;
    }
    if (!m_file)
        raise(52, QStringLiteral("Der Anschluss des Kundendisplays ist nicht geöffnet."));
    m_file->WriteLine(bytes);
}

void CLineDisplay::command(const char *key, Frame frame, bool clear)
{
    if (!m_isOpen)
        return;
    if (frame == Frame::Framed)
        DisplayCommand_EnabledDisplay();
    QByteArray bytes = code(key);
    if (m_useCommControl && blank(bytes)) {
        if (clear)
            send(QByteArray(40, ' '));
    } else {
        send(bytes);
    }
    if (frame == Frame::Framed)
        DisplayCommand_EnabledPrinter();
}

void CLineDisplay::DisplayCommand_Clear() { command("CRL", Frame::Framed, true); }
void CLineDisplay::DisplayCommand_Reset() { command("Reset", Frame::Framed); }
void CLineDisplay::DisplayCommand_Init() { command("Init", Frame::Framed); }
void CLineDisplay::DisplayCommand_Home() { command("Home", Frame::None); }
void CLineDisplay::DisplayCommand_EnabledPrinter() { command("EnabledPrinter", Frame::None); }
void CLineDisplay::DisplayCommand_EnabledDisplay() { command("EnabledDisplay", Frame::None); }

void CLineDisplay::DisplayCommand_SetDefaultMsg()
{
    DisplayCommand_Clear();
    DisplayCommand_EnabledDisplay();
    Textout(m_text1, 2, m_text2, 2);
    DisplayCommand_EnabledPrinter();
}

void CLineDisplay::Textout(const QString &szValue1, qint32 Align1, const QString &szValue2, qint32 Align2)
{
    if (DisplayType() == QString::fromUtf8(Constants::GenericDisplay)) {
        const QString t1 = mdlGlobal::ReplaceUmlaute(szValue1).left(19).trimmed();
        const QString t2 = mdlGlobal::ReplaceUmlaute(szValue2).left(19).trimmed();
        if (m_useCommControl) {
            send(mdlGlobal::DeviceBytes(QLatin1Char(' ') + t1 + QStringLiteral("\r\n") + t2.leftJustified(19)));
        } else {
            send(mdlGlobal::DeviceBytes(t1.leftJustified(20)));
            send(mdlGlobal::DeviceBytes(t2.leftJustified(19)));
        }
        return;
    }
    const QString t1 = mdlGlobal::ReplaceUmlaute(szValue1).left(Width).trimmed();
    const QString t2 = mdlGlobal::ReplaceUmlaute(szValue2).left(Width).trimmed();
    const QString line1 = placed(t1, Align1, Width).left(Width);
    const QString line2 = placed(t2, Align2, 19).left(Width);
    DisplayCommand_EnabledDisplay();
    platform::ui::DoEvents();
    send(mdlGlobal::DeviceBytes(line1 + line2));
    DisplayCommand_EnabledPrinter();
}

void CLineDisplay::ReadConfig(const Internal::SectionReader &reader, bool disabledAll)
{
    readDevice(reader, disabledAll, QStringLiteral("Com1:"));
    readLine(reader);
    m_text1 = reader.text(QStringLiteral("TextLine1"));
    m_text2 = reader.text(QStringLiteral("TextLine2"));
}

} // namespace VyxOposDllExt
