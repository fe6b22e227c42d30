// Cash deposit, withdrawal and withdrawal to the bank (KassenEinlage, KassenEntnahme,
// KassenEntnahmeBank): a register receipt "BN" with one line, booked as one transaction in the
// pattern of frmKasseBuchung.cpp: number, circle, head, line and signature commit together, so
// a failure leaves neither rows nor a used number. The receipts carry the till period; the
// closing counts them by their payment kind ("EINLAGE", "ENTNAHME").
#include "frmKasse.h"

#include "frmKassenEinlage.h"
#include "frmKassenEntnahme.h"

#include "common/BelegNummern.h"
#include "common/BuchungSignatur.h"
#include "common/DatevKonten.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"
#include "output/KassenAbschlussFigures.h"
#include "partners/rights/frmRechteTemp.h"
#include "shell/frmMDIMain.h"

#include <AdoConstants.h>
#include <CSystem.h>
#include <Connection.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>
#include <TransactionGuard.h>

#include <QDateTime>

using namespace mdlDezuzorurodu50;
using mdlDezuzorurodu50::Internal::PassOver;

namespace {

// What the three movements write differently.
struct Art
{
    const char *name;           // the procedure's name in the error report
    const char *fehler;         // the register message when no number can be had
    // The payment kind in the receipt head. Both withdrawals carry the same one, so a bank
    // withdrawal counts as a withdrawal at the closing.
    const char *zahlArt;
    // Written as the article number of the single receipt line; there is no lookup of an article
    // for it here.
    const char *ean;
    const char *warenGruppe;
    const char *datevCode;      // the code that picks the DATEV account row
    // Decides the sign of the tendered amount, the amount given back, the account of the line and
    // whether the cash in the till is checked first.
    bool einlage;
};

// The index is the numeric value of KassenBewegungArt, so the table has to keep the order of that
// enumeration: deposit, withdrawal, withdrawal to the bank. There is no range check; the valid
// indexes are 0 to 2.
const Art &artOf(int index)
{
    // Static, so the reference handed out stays valid after the function returns.
    static const Art arten[] = {
        {"frmKasse.KassenEinlage", "Kasseneinlage konnte nicht erstellt werden.", "EINLAGE", "401-Einlage", "Einlagen",
         "401-Einlage", true},
        {"frmKasse.KassenEntnahme", "Kassenentnahme konnte nicht erstellt werden.", "ENTNAHME", "401-Entnahme",
         "Entnahmen", "401-Entnahme", false},
        {"frmKasse.KassenEntnahmeBank", "Kassenentnahme konnte nicht erstellt werden.", "ENTNAHME", "401-Entnahme",
         "Entnahmen", "401-EntnahmeBank", false},
    };
    return arten[index];
}

// No number could be drawn: the booking ends with the register message.
struct KeineNummer
{
};

} // namespace

void frmKasse::KassenEinlage()
{
    kassenBewegung(KassenBewegungArt::Einlage);
}

void frmKasse::KassenEntnahme()
{
    kassenBewegung(KassenBewegungArt::Entnahme);
}

// Passes the result on, since the caller has to know whether the money was booked; the two other
// entry points drop it.
bool frmKasse::KassenEntnahmeBank()
{
    return kassenBewegung(KassenBewegungArt::EntnahmeBank);
}

// Runs the three movements through one path: gate, right, input dialog, cash check, transaction,
// then display and printing. The result is true when the booking and the steps after it went
// through; cancelling, a refusal or an error gives false.
bool frmKasse::kassenBewegung(KassenBewegungArt kind)
{
    const Art &art = artOf(int(kind));
    const bool bank = kind == KassenBewegungArt::EntnahmeBank;
    // The bank withdrawal leaves the focus to the closing that called it.
    const auto ende = [this, bank] {
        if (!bank)
            FocusInput();
    };
    // A true result from the gate ends the movement before a right is asked or a dialog opens.
    if (rksvGate())
        return false;

    // Declared outside the try block because the second block, after the commit, shows and prints
    // the receipt by this ID.
    qint32 buchungID = 0;
    try {
        if (kind == KassenBewegungArt::Einlage
            && !CheckRecht(Rechte::Einlage, QStringLiteral("Kasseneinlage..."), &m_main)) {
            FocusInput();
            return false;
        }
        if (kind == KassenBewegungArt::Entnahme
            && !CheckRecht(Rechte::Entnahme, QStringLiteral("Kassenentnahme..."), &m_main)) {
            FocusInput();
            return false;
        }

        // A fresh record clears bOK and the amount of the previous movement. The bank flag is set
        // after that, since the reset would wipe it, and before the dialog opens.
        gKassenBewegung = KassenBewegungRecord();
        gKassenBewegung.bEntnahmeBank = bank;
        if (kind == KassenBewegungArt::Einlage)
            frmKassenEinlage(&m_main).exec();
        else
            frmKassenEntnahme(&m_main).exec();
        if (!gKassenBewegung.bOK) {
            ende();
            return false;
        }

        // The period ID is read only from a recordset that exists, is open and stands on a row;
        // the conditions are tested in that order, so a missing recordset is not touched.
        // Otherwise the ID is 0.
        const ado::Variant abschlussID = RS_KassenAbschluss && RS_KassenAbschluss->State() == ado::adStateOpen
                                                 && !RS_KassenAbschluss->Eof()
                                             ? RS_KassenAbschluss->Fields(QStringLiteral("AbschlussID")).Value()
                                             : ado::Variant(0);
        // Taking money out requires current figures. FillStruktur_KassenAbschluss puts them into
        // gKassenAbschluss, where the comparison below reads the expected cash. A deposit skips
        // this.
        if (!art.einlage) {
            if (!FillStruktur_KassenAbschluss(abschlussID.toInt(), false)) {
                ArtikelNotFound(QStringLiteral("Kassenentnahme nicht möglich"));
                ende();
                return false;
            }
            // The whole balance may be taken: with 100.00 in the till a withdrawal of 100.00
            // passes and 100.01 is refused.
            if (gKassenBewegung.Betrag > gKassenAbschluss.SollBestand) {
                ArtikelNotFound(QStringLiteral("Kassenbestand ist nicht ausreichend."));
                ende();
                return false;
            }
        }

        // Every amount column takes the amount rounded to cents, halves away from zero.
        const double a = RoundValue(gKassenBewegung.Betrag.toDouble(), 2);
        const Currency betrag = Currency::fromDouble(a, RoundingMode::HalfAwayFromZero);
        ado::Connection &main = *gConnection;
        {
            // Lives until the end of this block. An exception leaves the block first and reaches
            // the handlers afterwards, so they read the database after the rollback.
            ado::TransactionGuard transaction(main);
            // The clock is read once. Head, line and signature get the same date and time, even
            // when the booking runs across a second or midnight.
            const QDateTime jetzt = QDateTime::currentDateTime();
            const QDate heute = jetzt.date();
            // Cuts off the milliseconds, so that the stored time equals the hh:mm:ss text passed
            // to the signature.
            const QTime zeit = QTime(jetzt.time().hour(), jetzt.time().minute(), jetzt.time().second());

            const qint32 belegNr = GetNewBelegNr(BelegTyp::BN, false);
            // Thrown as a type of its own so that the user gets the short register message and not
            // the error report. It also leaves the transaction block without a commit.
            if (belegNr == 0)
                throw KeineNummer{};
            IncNK_BN(false);

            BelegKopf kopf;
            kopf.belegNr = belegNr;
            kopf.heute = heute;
            kopf.zeit = zeit;
            kopf.personalNr = gRechteTemp.PersonalNr;
            kopf.personalName = gRechteTemp.LoginName;
            kopf.brutto = betrag;
            kopf.netto = betrag;
            // A deposit of 50.00 is tendered as 50.00 with nothing given back. A withdrawal of
            // 50.00 is tendered as -50.00 with 50.00 given back. Gross and net stay at 50.00 in
            // both cases.
            kopf.gegeben = art.einlage ? betrag : -betrag;
            kopf.rueckGeld = art.einlage ? Currency() : betrag;
            kopf.zahlArt = QString::fromLatin1(art.zahlArt);
            kopf.abschlussID = abschlussID;
            // The head goes first because its ID ties the line and the signature to the receipt.
            buchungID = addBelegKopf(kopf);

            const QString ean = QString::fromLatin1(art.ean);
            // Apart from the name for the error report, the code passed here is what sets the bank
            // withdrawal apart from the ordinary one.
            const DatevKontenResult datev = GetDatevKonten(BelegTyp::BN, QString::number(belegNr), QStringLiteral("0"),
                                                           QString::fromLatin1(art.datevCode), 0, betrag,
                                                           QStringLiteral("BAR"));
            // The parameters are bound by position, so their order has to follow the columns that
            // have a question mark. Position, quantity, tax rate, purchase price, discount and the
            // empty texts stand as literals. With a tax rate of 0 net and gross prices take the
            // same amount.
            main.Execute(
                QStringLiteral(
                    "INSERT INTO tbBuchungDetail (BuchungID, Datum, Zeit, Pos, EAN, WarenGruppe, Bezeichnung, LangText, "
                    "Zusatz1, Zusatz2, Zusatz3, SerienNummer, Konto, BasisMenge, Menge, Einheit, SteuerSatz, EKPreis, "
                    "EinzelPreis, EinzelPreisBrutto, GesamtPreis, GesamtPreisBrutto, IsLager, IsPreisAktion, IsRabatt, "
                    "IsSNAngabe, IsNegativBuchung, Rabatt, OriginalPreis, AktionID, Datev_IsActiv, Datev_IsExported, "
                    "Datev_Umsatz, Datev_SH, Datev_BelegNr, Datev_BelegTyp, Datev_KontoNr, Datev_DebitorNr, "
                    "Datev_ErloesKonto, Datev_GegenKonto, Datev_SachKonto, Datev_KostenStelle) VALUES (?, ?, ?, 0, ?, ?, ?, "
                    "?, '', '', '', '', ?, 1, 1, ?, 0, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                    "?);"),
                {buchungID, heute, zeit, ean, QString::fromLatin1(art.warenGruppe), gKassenBewegung.Bezeichnung,
                 gKassenBewegung.LangText, art.einlage ? gKontoEinlagen : gKontoEntnahmen, QStringLiteral("Stück"), betrag,
                 betrag, betrag, betrag, false, false, false, false, false, betrag, datev.IsActiv, false, datev.Umsatz,
                 datev.SH, datev.BelegNr, datev.BelegTyp, datev.KontoNr, datev.DebitorNr, datev.ErloesKonto,
                 datev.GegenKonto, datev.SachKonto, datev.KostenStelle});

            // Signed inside the transaction, after head and line exist. A text as result means
            // failure and is thrown on, so an unsigned receipt is not committed.
            const QString fehler = CurrentBuchungSignatur()->CreateBelegFromBuchung(
                buchungID, false, heute.toString(QStringLiteral("dd.MM.yyyy")), zeit.toString(QStringLiteral("hh:mm:ss")));
            if (!fehler.isEmpty())
                throw platform::Error(5, QStringLiteral("CreateBelegFromBuchung"), fehler);
            transaction.commit();
        }
    } catch (const KeineNummer &) {
        ArtikelNotFound(QString::fromLatin1(art.fehler));
        ende();
        return false;
    } catch (const platform::Error &e) {
        // Rolled back: the journal and the company row show nothing the rollback removed.
        PassOver([] {
            if (gFirmenDaten && gFirmenDaten->State() == ado::adStateOpen)
                gFirmenDaten->Requery();
        });
        PassOver([this] { LoadKasseBuchungen(); });
        ShowError(e, QString::fromLatin1(art.name));
        return false;
    }

    // From here the booking is committed. An error while showing, opening the drawer or printing
    // is reported but undoes none of the rows.
    try {
        RefreshKasseBuchungen({buchungID});
        openJournalOn(buchungID);
        OpenKassenLade();
        const qint32 nType = JornalPrinterDialog();
        // A type of 0 skips the printing; the receipt stays in the journal.
        if (nType != 0)
            JornalPrintKassenBeleg(*RS_KasseBuchung, nType);
    } catch (const platform::Error &e) {
        ShowError(e, QString::fromLatin1(art.name));
        return false;
    }
    ende();
    return true;
}
