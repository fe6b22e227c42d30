/*
 * Links the register's program to its signature unit: it installs the functions that make the unit
 * and open the import window, and offers the actions for viewing the DEP and taking the register
 * out of service. The functions share the unit through gDEPAT, so InstallRksvModule has to run
 * before something asks the services for a unit. Bookings reach the same unit by a second path, a
 * forwarder registered when the unit is made. The user actions check the unit's state first and
 * end with a message or a returned text where it does not fit.
 */
#include "RksvModule.h"

#include "RksvDEPAT.h"
#include "frmRSVKDEP.h"
#include "frmRSVKImport.h"
#include "partners/rights/frmRechteTemp.h"
#include "common/BuchungSignatur.h"
#include "common/Globals.h"

#include <DialogSeam.h>
#include <GermanFormat.h>

#include <QDateTime>

namespace rksv {

namespace {

const QString RksvTitle = QStringLiteral("RKSV Sicherheitseinrichtung");
const QString CrLf = QStringLiteral("\r\n");
const QString NotReady = QStringLiteral("Die RKSV Sicherheitseinrichtung ist nicht bereit.");

// The bookings sign through the unit while it lives; they keep it no longer than gDEPAT does,
// so that releasing the unit closes its DEP (a backup needs the company's files to itself).
class UnitSignatur final : public mdlDezuzorurodu50::BuchungSignatur
{
public:
    explicit UnitSignatur(const std::shared_ptr<RksvDEPAT> &unit) : m_unit(unit) {}
    QString CreateBelegFromBuchung(qint32 BuchungID, bool bStorno, const QString &szDatum,
                                   const QString &szZeit) override
    {
        // The locked pointer keeps the unit alive until signing returns, even if its last other
        // owner lets go meanwhile.
        const std::shared_ptr<RksvDEPAT> unit = m_unit.lock();
        // A released unit gives a non-empty text, which by the signing interface's rule means that
        // the booking must not be made.
        return unit ? unit->CreateBelegFromBuchung(BuchungID, bStorno, szDatum, szZeit) : NotReady;
    }

private:
    std::weak_ptr<RksvDEPAT> m_unit;
};

} // namespace

void InstallRksvModule()
{
    mdlDezuzorurodu50::RksvServices services;
    services.CreateDEPAT = [] {
        auto unit = std::make_shared<RksvDEPAT>();
        mdlDezuzorurodu50::SetBuchungSignatur(std::make_shared<UnitSignatur>(unit));
        // The converted pointer shares ownership with unit, so the forwarder's weak pointer stays
        // valid after this local one is gone, for as long as the caller keeps the result.
        return std::shared_ptr<DEPAT>(unit);
    };
    services.ShowRSVKImport = [] {
        // The cast gives null both for an empty gDEPAT and for a DEPAT of another kind, so one
        // test covers the two cases.
        auto *depat = dynamic_cast<RksvDEPAT *>(gDEPAT.get());
        if (!depat)
            return NotReady;
        frmRSVKImport window(*depat);
        window.exec();
        return window.Result();
    };
    mdlDezuzorurodu50::SetRksvServices(std::move(services));
}

void ShowDEPProtokoll(QWidget *owner)
{
    auto *depat = dynamic_cast<RksvDEPAT *>(gDEPAT.get());
    if (!depat || !depat->DEPIsOpen()) {
        platform::ui::MsgBox(QStringLiteral("Das Datenerfassungsprotokoll ist nicht geöffnet. Diese Aktion kann im "
                                            "Moment nicht ausgeführt werden."),
                             platform::ui::vbExclamation, RksvTitle);
        return;
    }
    if (!CheckRecht(Rechte::SystemRechte, QStringLiteral("DEP Datenprotokoll..."), owner))
        return;
    frmRSVKDEP(*depat, owner).exec();
}

void AusserBetriebNehmen()
{
    using platform::ui::MsgBox;
    namespace ui = platform::ui;
    // The DEPAT interface is enough here, so unlike in ShowDEPProtokoll no cast to RksvDEPAT is
    // needed.
    if (!gDEPAT || !gDEPAT->DEPIsOpen()) {
        MsgBox(QStringLiteral("Das Datenerfassungsprotokoll ist nicht geöffnet. Diese Aktion kann im Moment nicht "
                              "ausgeführt werden."),
               ui::vbExclamation, RksvTitle);
        return;
    }
    if (!gDEPAT->Active()) {
        MsgBox(QStringLiteral("Die RKSV Sicherheitseinrichtung ist nicht aktiv. Diese Aktion kann im Moment nicht "
                              "ausgeführt werden."),
               ui::vbExclamation, RksvTitle);
        return;
    }
    const QString question =
        QStringLiteral("ACHTUNG: Nach der Außer-Betriebnahme der RKSV Sicherheitseinrichtung können keine "
                       "Kassenbuchungen mehr erfolgen.")
        + CrLf + CrLf
        + QStringLiteral("Sie müssen den Endbeleg bei FinanzOnline einreichen und die Außer-Betriebnahme melden. Den "
                         "Endbeleg können Sie im DEP Datenprotokoll ausdrucken.")
        + CrLf + CrLf + QStringLiteral("Möchten Sie diese Kasse jetzt Außer-Betrieb nehmen?");
    // The second button, No, is the default, so pressing Enter by habit leaves the register in
    // service.
    if (MsgBox(question, ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, RksvTitle) != ui::vbYes)
        return;
    // Date and time come from one reading of the clock. With two readings around midnight, 31.12.
    // could be paired with 00:00:00 instead of 23:59:59, dating the end receipt almost a day too
    // early.
    const QDateTime now = QDateTime::currentDateTime();
    const QString failure = gDEPAT->CreateEndBeleg(GermanFormat::Format(now.date(), QStringLiteral("dd.mm.yyyy")),
                                                   GermanFormat::Format(now.time(), QStringLiteral("hh:nn:ss")));
    if (!failure.isEmpty()) {
        MsgBox(QStringLiteral("Der Endbeleg konnte nicht erstellt werden. Die RKSV Sicherheitseinrichtung bleibt in "
                              "Betrieb.")
                   + CrLf + CrLf + failure,
               ui::vbCritical, RksvTitle);
        return;
    }
    // Both switches change only after the end receipt was made; the failure branch above returns
    // before them, so a failed attempt leaves the register active.
    gDEPAT->setActive(false);
    gKasseActive = false;
    MsgBox(QStringLiteral("Ihre RKSV Sicherheitseinrichtung wurde erfolgreich Außer-Betrieb genommen.") + CrLf + CrLf
               + QStringLiteral("Bitte drucken Sie den Endbeleg im DEP Datenprotokoll aus und reichen Sie ihn bei "
                                "FinanzOnline ein.")
               + CrLf
               + QStringLiteral("Bewahren Sie das Datenerfassungsprotokoll 10 Jahre lang auf."),
           ui::vbInformation, RksvTitle);
}

} // namespace rksv
