#include "CTerminal.h"

#include "CApplication.h"
#include "DeviceConfig_p.h"
#include "VyxOposDllExtConstants.h"
#include "dialogs/frmKartenZahlung.h"
#include "dialogs/frmKartenZahlungZVT.h"
#include "dialogs/frmKassenSchnittZVT.h"
#include "dialogs/frmStornoZVT.h"

#include <DialogSeam.h>
#include <Error.h>
#include <InstallationSecret.h>
#include <Windows.h>
#include <cIngI3500.h>

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcTerminal, "vyx.devices.terminal")

namespace VyxOposDllExt {

CTerminal::CTerminal() = default;
CTerminal::~CTerminal() = default;

QString CTerminal::TerminalType() const { return deviceType(); }
void CTerminal::setTerminalType(const QString &type) { setDeviceType(type); }
QString CTerminal::Password() const { return m_password; }
void CTerminal::setPassword(const QString &password) { m_password = password; }
QString CTerminal::WKZ() const { return m_wkz; }
void CTerminal::setWKZ(const QString &wkz) { m_wkz = wkz; }
bool CTerminal::ProtokollActive() const { return m_protokollActive; }
void CTerminal::setProtokollActive(bool on) { m_protokollActive = on; }
bool CTerminal::IsTerminalOpen() const { return m_isTerminalOpen; }
Currency CTerminal::Betrag() const { return m_betrag; }
void CTerminal::setBetrag(Currency amount) { m_betrag = amount; }
bool CTerminal::TerminalResult() const { return m_terminalResult; }
void CTerminal::setTerminalResult(bool result) { m_terminalResult = result; }
QString CTerminal::KartenName() const { return m_kartenName; }
void CTerminal::setKartenName(const QString &name) { m_kartenName = name; }
QString CTerminal::BelegNr() const { return m_belegNr; }
void CTerminal::setBelegNr(const QString &number) { m_belegNr = number; }
QString CTerminal::TraceNr() const { return m_traceNr; }
void CTerminal::setTraceNr(const QString &number) { m_traceNr = number; }
QString CTerminal::StornoBelegNr() const { return m_stornoBelegNr; }
void CTerminal::setStornoBelegNr(const QString &number) { m_stornoBelegNr = number; }

void CTerminal::setStatusMeldung(std::function<void(const TerminalMeldung &)> handler)
{
    m_statusMeldung = std::move(handler);
}

void CTerminal::setBelegNrPruefung(std::function<QString(const QString &belegNr)> check)
{
    m_belegNrPruefung = std::move(check);
}

QString CTerminal::belegNrPruefen(const QString &belegNr) const
{
    if (!m_belegNrPruefung)
        return QString();
    try {
        return m_belegNrPruefung(belegNr);
    } catch (const std::exception &e) {
        // A number that cannot be checked is not sent.
        qCWarning(lcTerminal) << "terminal receipt number not checked:" << e.what();
        return QStringLiteral("Die Beleg-Nr. %1 konnte nicht geprüft werden.").arg(belegNr);
    }
}

void CTerminal::melden(const TerminalMeldung &meldung) const
{
    if (!m_statusMeldung)
        return;
    try {
        m_statusMeldung(meldung);
    } catch (const std::exception &e) {
        qCWarning(lcTerminal) << "status information not handed on:" << e.what();
    }
}

qint16 CTerminal::PortNumber() const
{
    QString number = Port().toUpper();
    number.remove(QStringLiteral("COM"));
    number.remove(QLatin1Char(':'));
    bool ok = false;
    const int value = number.toInt(&ok);
    return ok && value >= 0 && value <= 32767 ? qint16(value) : 0;
}

VyxZVTBase::cIngI3500 *CTerminal::ZVTObject()
{
    if (!m_zvt)
        m_zvt = std::make_unique<VyxZVTBase::cIngI3500>();
    return m_zvt.get();
}

void CTerminal::TerminalOpen()
{
    m_isTerminalOpen = false;
    try {
        VyxZVTBase::cIngI3500 *zvt = ZVTObject();
        zvt->setPasswort(m_password);
        if (zvt->InitDLL(PortNumber(), m_protokollActive, m_wkz) != 0)
            return;
        platform::ui::DoEvents();
        m_isTerminalOpen = true;
    } catch (const platform::Error &e) {
        platform::ui::MsgBox(QStringLiteral("%1\n%2").arg(e.number()).arg(e.description()), platform::ui::vbOKOnly,
                             QString::fromUtf8(Constants::ProductName));
    } catch (const std::exception &e) {
        platform::ui::MsgBox(QStringLiteral("5\n%1").arg(QString::fromUtf8(e.what())), platform::ui::vbOKOnly,
                             QString::fromUtf8(Constants::ProductName));
    }
}

void CTerminal::TerminalClose()
{
    const bool loggedOff = ZVTObject()->Abmeldung();
    platform::ui::DoEvents();
    if (loggedOff)
        m_isTerminalOpen = false;
}

void CTerminal::resetResults()
{
    m_belegNr.clear();
    m_traceNr.clear();
    m_kartenName.clear();
    m_terminalResult = false;
}

namespace {

const QString ZvtTitle = QStringLiteral("ZVT Schnittstelle...");

// What the cashier is told when the terminal is not open; payment, reversal and end of day
// say the same.
QString notAvailableText()
{
    return QStringLiteral("Ihr EC-Terminal steht im Moment nicht zur Verfügung.\n\n"
                          "Überprüfen Sie, ob das Terminal richtig konfiguriert ist und wiederholen Sie den Vorgang.");
}

void showNotAvailable()
{
    platform::ui::MsgBox(notAvailableText(), platform::ui::vbOKOnly | platform::ui::vbInformation, ZvtTitle);
}

// A payment or reversal by hand is the cashier's own choice, never the default: the terminal
// may be off or unplugged, and nobody has seen the money move. action names what is done by
// hand ("buchen", "stornieren").
bool byHandInstead(const QString &action)
{
    const int answer = platform::ui::MsgBox(
        notAvailableText() + QStringLiteral("\n\nMöchten Sie die Kartenzahlung ohne Terminal von Hand %1?").arg(action),
        platform::ui::vbYesNo | platform::ui::vbQuestion | platform::ui::vbDefaultButton2, ZvtTitle);
    return answer == platform::ui::vbYes;
}

} // namespace

void CTerminal::Bezahlen()
{
    resetResults();
    if (IsActive() && m_isTerminalOpen) {
        frmKartenZahlungZVT dialog;
        dialog.SetApplication(application());
        dialog.exec();
        return;
    }
    // A configured terminal that did not log on: the manual dialog only when the cashier asks
    // for it. Without a configured terminal the card is taken on a stand-alone device.
    if (IsActive() && !byHandInstead(QStringLiteral("buchen")))
        return;
    frmKartenZahlung dialog;
    dialog.SetApplication(application());
    dialog.exec();
}

void CTerminal::Storno()
{
    resetResults();
    if (!m_isTerminalOpen) {
        // A configured terminal that did not log on: as with the payment, the cashier may
        // choose to cancel by hand and give the money back at the terminal or otherwise.
        if (!IsActive())
            showNotAvailable();
        else if (byHandInstead(QStringLiteral("stornieren")))
            m_terminalResult = true;
        return;
    }
    frmStornoZVT dialog;
    dialog.SetApplication(application());
    dialog.exec();
}

void CTerminal::KassenSchnitt()
{
    resetResults();
    if (!m_isTerminalOpen) {
        showNotAvailable();
        return;
    }
    frmKassenSchnittZVT dialog;
    dialog.SetApplication(application());
    dialog.exec();
}

void CTerminal::ReadConfig(const Internal::SectionReader &reader, bool disabledAll)
{
    readDevice(reader, disabledAll, QStringLiteral("Com1:"));
    // Kept protected in the file; a value of digits only, as older files hold it, is the
    // password itself.
    m_password = InstallationSecret::Reveal(reader.text(QStringLiteral("PWD")));
    m_wkz = reader.text(QStringLiteral("WKZ"));
    m_protokollActive = reader.text(QStringLiteral("ProtokollActive")) == QLatin1String("1");
}

} // namespace VyxOposDllExt
