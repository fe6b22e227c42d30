// Page 2 of the order editor: payment kinds, due date, the payment-condition text with its
// placeholders, and the totals; the running total of the positions toolbar.
#include "frmAuftragDetail.h"

#include "common/AuftragSummen.h"
#include "common/BelegNummern.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"

#include <AdoConstants.h>
#include <CaptionEdit.h>
#include <CommandBar.h>
#include <Connection.h>
#include <Error.h>
#include <Field.h>
#include <GermanFormat.h>
#include <Recordset.h>

#include <QDate>
#include <QLabel>
#include <QTabWidget>

namespace {

// A column that cannot be read yields an empty text instead of an error, so one failing bank field
// blanks its own placeholder and the rest of the condition text is still built.
QString text(const ado::Recordset &rs, const char *column)
{
    try {
        return mdlDezuzorurodu50::TextOf(rs.Fields(QString::fromLatin1(column)).Value());
    } catch (const platform::Error &) {
        return QString();
    }
}

// "<bank> - BLZ <blz> - Konto <konto>", or nothing when one of the three is empty.
QString bankText(const QString &bank, const QString &blz, const QString &konto)
{
    if (bank.isEmpty() || blz.isEmpty() || konto.isEmpty())
        return QString();
    return bank + QStringLiteral(" - BLZ ") + blz + QStringLiteral(" - Konto ") + konto;
}

// Only a stored value of exactly 1 selects gross mode; the mode goes into the totals and also
// decides which of them the toolbar shows.
bool bruttoModus()
{
    return mdlDezuzorurodu50::GetFieldValue(gFirmenDaten->Fields(QStringLiteral("VKBrutto"))).toDouble() == 1;
}

// The document's totals per rate from the working lines.
mdlDezuzorurodu50::AuftragSummen summen()
{
    mdlDezuzorurodu50::AuftragSummen s(bruttoModus());
    // The lines come from the station's working table, not the stored document, so the totals
    // follow edits not yet saved. The column order matters, as the loop reads by index.
    const auto rows = gOrderConnection->Execute(
        QStringLiteral("SELECT SteuerSatz, GesamtPreis, GesamtPreisBrutto FROM tbBuchungDetail;"));
    for (; !rows->Eof(); rows->MoveNext()) {
        const auto zahl = [&rows](int i) {
            const ado::Variant v = rows->Fields(i).Value();
            // A Null amount or rate counts as 0, so an incomplete line does not stop the sum.
            return v.isNull() ? 0.0 : v.toDouble();
        };
        s.Add(zahl(0), zahl(1), zahl(2));
    }
    return s;
}

} // namespace

QString frmAuftragDetail::GetFirmaBankText() const
{
    return bankText(text(*gFirmenDaten, "Bank"), text(*gFirmenDaten, "BLZ"), text(*gFirmenDaten, "KontoNr"));
}

QString frmAuftragDetail::GetKundeBankText() const
{
    const ado::Recordset &head = *gAuftragDetail.rsAuftrag;
    return bankText(text(head, "BankName"), text(head, "BLZ"), text(head, "KontoNr"));
}

// The label is part of the value, so without an IBAN the placeholder vanishes together with its
// label. GetFirmaIBAN returns the bare number, and a text using it has to bring its own label.
QString frmAuftragDetail::GetKundeIBAN() const
{
    const QString iban = text(*gAuftragDetail.rsAuftrag, "IBAN");
    return iban.isEmpty() ? QString() : QStringLiteral("IBAN ") + iban;
}

QString frmAuftragDetail::GetKundeBIC() const
{
    const QString bic = text(*gAuftragDetail.rsAuftrag, "BIC");
    return bic.isEmpty() ? QString() : QStringLiteral("BIC ") + bic;
}

QString frmAuftragDetail::GetFirmaIBAN() const
{
    return text(*gFirmenDaten, "IBAN");
}

QString frmAuftragDetail::GetFirmaBIC() const
{
    return text(*gFirmenDaten, "BIC");
}

// Must run before LoadZahlungsDaten, which looks up the document's payment kind in this list. The
// first entry is only a preselection.
void frmAuftragDetail::LoadZahlArten()
{
    sevZahlungsBedingung->ClearList();
    const auto rows = gConnection->Execute(QStringLiteral("SELECT ZahlArt FROM tbZahlArten ORDER BY ZahlArt ASC;"));
    for (; !rows->Eof(); rows->MoveNext())
        sevZahlungsBedingung->AddItem(mdlDezuzorurodu50::TextOf(rows->Fields(0).Value()));
    if (sevZahlungsBedingung->ListCount() > 0) {
        sevZahlungsBedingung->setListIndex(0);
        UpdateZahlungsBedingung();
    }
}

// Starts from the unfilled text each time, because the label no longer holds placeholders that a
// changed date or payment kind could fill. SaveDocument stores the label's text in the head as it
// stands here.
void frmAuftragDetail::UpdateZahlungsBedingung()
{
    QString bedingung = mdlDezuzorurodu50::GetZahlungsBedingung(sevZahlungsBedingung->text());
    // The leading # keeps the names apart: #BANK# does not match inside #KDBANK#, nor #IBAN#
    // inside #FIRMA_IBAN#.
    const std::pair<const char *, QString> platzhalter[] = {
        {"#DATUM#", sevZahlungBis->text()}, {"#BANK#", GetFirmaBankText()},  {"#KDBANK#", GetKundeBankText()},
        {"#IBAN#", GetKundeIBAN()},         {"#BIC#", GetKundeBIC()},        {"#FIRMA_IBAN#", GetFirmaIBAN()},
        {"#FIRMA_BIC#", GetFirmaBIC()}};
    for (const auto &[name, wert] : platzhalter)
        bedingung.replace(QString::fromLatin1(name), wert);
    lblZahlungsBedingung->setText(bedingung);
}

void frmAuftragDetail::LoadZahlungsDaten()
{
    try {
        const ado::Recordset &head = *gAuftragDetail.rsAuftrag;
        sevLieferArt->show();
        // SaveDocument writes the due date only while this field is visible, and Null otherwise.
        sevZahlungBis->show();
        sevZahlungsBedingung->show();
        lblZahlungsBedingung->show();
        // A stored payment kind missing from the list falls back to the first entry, which the
        // next save then writes to the head.
        const int index = sevZahlungsBedingung->FindItem(text(head, "ZahlArt"));
        if (sevZahlungsBedingung->ListCount() > 0)
            sevZahlungsBedingung->setListIndex(index >= 0 ? index : 0);
        const ado::Variant bis = head.Fields(QStringLiteral("ZahlungBis")).Value();
        // Without a stored due date the field proposes today, for example 05.03.2024 for 5 March
        // 2024.
        const QDate datum = bis.isNull() || bis.isEmpty() ? QDate::currentDate() : bis.toDate();
        sevZahlungBis->setText(datum.toString(QStringLiteral("dd.MM.yyyy")));
        // Has to follow the payment kind and the due date, since it reads both from their fields.
        UpdateZahlungsBedingung();
        sevRegisterSteuerInfo->setVisible(!mdlDezuzorurodu50::GetFieldValue(head.Fields(QStringLiteral("IsSteuerBar"))).toBool());
        // The totals are summed anew from the lines, not taken from the head; SaveDocument later
        // writes these three fields back to it.
        const mdlDezuzorurodu50::AuftragSummen s = summen();
        sevGesamtNetto->setValue(ado::Variant(s.Netto()));
        sevGesamtUst->setValue(ado::Variant(s.Ust()));
        sevGesamtBrutto->setValue(ado::Variant(s.Brutto()));
    } catch (const platform::Error &) {
        // The steps after a failing one are skipped; the fields keep what they showed.
    }
}

// Needs a call after each change to the working lines, since the toolbar caption is a formatted
// copy. With lines of 100.00 net and 119.00 gross it shows the 119.00 in gross mode, otherwise the
// 100.00.
void frmAuftragDetail::UpdateGesamtBetrag()
{
    try {
        const mdlDezuzorurodu50::AuftragSummen s = summen();
        m_gesamtBetrag = GermanFormat::Format(bruttoModus() ? s.Brutto() : s.Netto(), u"Currency");
        mainToolBar->Tools(QStringLiteral("FileStatikGesamt"))->setCaption(m_gesamtBetrag);
        mainToolBar->RecalcLayout();
    } catch (const platform::Error &) {
        // The previous total stays.
    }
}
