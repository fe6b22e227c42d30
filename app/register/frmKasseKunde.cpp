// The customer of the sale: the record gKasseKunde, set by number, and the customer key.
#include "frmKasse.h"

#include "common/Auftraege.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "partners/customerdialogs/frmKundenSearch.h"
#include "shell/frmMDIMain.h"

#include <Connection.h>
#include <DataGrid.h>
#include <Error.h>
#include <Field.h>
#include <GermanFormat.h>
#include <Recordset.h>

#include <QLineEdit>

namespace {

// The caption while no customer is chosen. FindKunde sets it first, so it also stays after a
// number below 1, an unknown or blocked customer or a read error.
const QString StandardKunde = QStringLiteral("Standardkunde / Preisgruppe 1 / Rabatt: 0,0%");

// The caption line of the sale grid for a customer.
QString kundenText(const KasseKundeRecord &k)
{
    // With a company name the first and last names are left out and the form of address stands
    // before the company.
    const QString name = k.Firma.isEmpty() ? k.Anrede + QLatin1Char(' ') + k.Vorname + QLatin1Char(' ') + k.Name
                                           : k.Anrede + QLatin1Char(' ') + k.Firma;
    // Puts number, name, address, price group and discount on one line. Price group 2 with a
    // discount of 5 ends in "/ Preisgruppe 2 / Rabatt: 5,0%".
    return QString::number(k.KundenNr) + QStringLiteral(" - ") + name + QStringLiteral(", ") + k.Strasse
           + QStringLiteral(", ") + k.PLZ + QLatin1Char(' ') + k.Ort + QStringLiteral(" / Preisgruppe ")
           + QString::number(k.PreisGruppe) + QStringLiteral(" / Rabatt: ") + GermanFormat::Format(k.Rabatt, u"0.0")
           + QLatin1Char('%');
}

} // namespace

// Resets the caption and gKasseKunde before anything else, so that the early returns leave the
// standard customer and never the previous one. A number below 1 is thus the way to drop the
// customer without a message.
void frmKasse::FindKunde(qint32 KundenNr)
{
    m_sevBestellung->setCaption(StandardKunde);
    gKasseKunde = KasseKundeRecord{};
    if (KundenNr < 1)
        return;
    try {
        const auto row = gConnection->Execute(QStringLiteral("SELECT * FROM tbKunden WHERE KundenNr=?;"), {KundenNr});
        if (!row || row->Eof()) {
            ArtikelNotFound(QStringLiteral("Kunde konnte nicht gefunden werden."));
            return;
        }
        // Asked after the row is known to exist, so an unknown number gets its own message and not
        // the one for a blocked customer.
        if (mdlDezuzorurodu50::IsKundeGesperrt(KundenNr)) {
            ArtikelNotFound(QStringLiteral("Aktion nicht möglich - Kunde gesperrt"));
            return;
        }
        const auto value = [&row](const char *column) {
            return mdlDezuzorurodu50::GetFieldValue(row->Fields(QString::fromLatin1(column)));
        };
        // Filled apart and taken over whole: a read that fails half-way leaves the standard
        // customer.
        KasseKundeRecord k;
        k.KundenNr = KundenNr;
        // The two arrays are paired by position: the fourth column, "Firma", goes into the fourth
        // pointer, k.Firma. A new text field has to be entered at the same place in both, because
        // the loop takes its length from the columns.
        QString *texts[] = {&k.Anrede, &k.Name, &k.Vorname, &k.Firma, &k.Zusatz, &k.AnsprechPartner, &k.Strasse,
                            &k.PLZ, &k.Ort, &k.Land, &k.EMail, &k.BankName, &k.BLZ, &k.KontoNr, &k.IBAN, &k.BIC,
                            &k.UstID, &k.ZahlArt};
        const char *columns[] = {"Anrede", "Name", "Vorname", "Firma", "Zusatz", "AnsprechPartner", "Strasse",
                                 "PLZ", "Ort", "Land", "EMail", "BankName", "BLZ", "KontoNr", "IBAN", "BIC",
                                 "UstID", "ZahlArt"};
        for (std::size_t i = 0; i < std::size(columns); ++i)
            *texts[i] = value(columns[i]).toString();
        k.ZahlZiel = value("ZahlZiel").toInt();
        k.IsSteuerBar = value("IsSteuerBar").toBool();
        k.PreisGruppe = qint16(value("PreisGruppe").toInt());
        k.Rabatt = value("Rabatt").toDouble();
        gKasseKunde = k;
        m_sevBestellung->setCaption(kundenText(k));
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKasse.FindKunde"));
    }
}

// Lets the user pick a customer in the search dialog and sets that customer for the sale.
// Cancelling keeps the current one.
void frmKasse::cmdKunde_Click()
{
    showSaleTab();
    try {
        // The customer can be changed only while the sale has no lines.
        if (m_sevBestellung->rowCount() > 0) {
            ArtikelNotFound(QStringLiteral("Bitte erst Buchung abrechnen."));
            FocusInput();
            return;
        }
        // The search answers through the shared record gSuche. Clearing it first keeps the answer
        // of an earlier search from being taken for this one.
        gSuche.bOK = false;
        gSuche.szValue.clear();
        ShowKundenSearch();
        if (!gSuche.bOK)
            return;
        // The search returns a text key from which the number has to be split. Without a number
        // the current customer stays.
        const std::optional<qint32> kundenNr = frmKundenSearch::SplitKey(gSuche.szValue);
        if (!kundenNr)
            return;
        FindKunde(*kundenNr);
        // Input line and multiplier are emptied, so that nothing typed before the search slips
        // into the next booking.
        m_txtInput->setText(QString());
        m_txtMal->setText(QString());
        FocusInput();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKasse.cmdKunde_Click"));
        FocusInput();
    }
}

void frmKasse::ShowKundenSearch()
{
    frmKundenSearch(&m_main).exec();
}
