/*
 * Posts receipts and vouchers to the test database, lets the fill functions copy a recordset's
 * current row into the printer's content objects, and checks what a printout would show. For a
 * receipt the path is post(), buchung(), FillOposObject_KassenBeleg and then
 * printer()->Kassenbon(). Global switches such as gRKSVActive, gDEPAT and gOverLoadCDataKassenbon
 * change what the fill does, so a test sets them before it fills. Amounts are compared as Currency
 * values built from whole cents.
 */
#include "DepatDouble.h"
#include "OutputFixture.h"

#include "common/Globals.h"
#include "output/FirmenKopf.h"
#include "output/GutscheinContent.h"
#include "output/KassenBelegContent.h"

#include <CApplication.h>
#include <CPrinter.h>
#include <CSystem.h>
#include <Connection.h>
#include <Recordset.h>
#include <content/CArtikel.h>
#include <content/CGutschein.h>
#include <content/CKassenabschluss.h>
#include <content/CSteuer.h>
#include <content/Kassenbon.h>

#include <QDir>
#include <QImage>

using namespace outputtest;

namespace {

// The raw value counts ten-thousandths of the currency unit, so a cent is 100 raw units:
// cents(1190) is raw 119000, or 11,90. Whole numbers keep the expected amounts free of rounding.
Currency cents(qint64 c)
{
    return Currency::fromRaw(c * 100);
}

class ReceiptContentTest : public OutputTest
{
protected:
    // Posts a new booking on each call, so filling the same Beleg twice gives two bookings. The
    // fill must succeed here; tests that expect a refusal call FillOposObject_KassenBeleg
    // themselves. The check is an EXPECT because GoogleTest's ASSERT macros cannot be used in a
    // function that returns a value.
    std::shared_ptr<VyxOposDllExt::Kassenbon> fill(const Beleg &beleg)
    {
        const auto rs = buchung(post(beleg));
        EXPECT_TRUE(FillOposObject_KassenBeleg(*rs));
        return printer()->Kassenbon();
    }
    // A column name cannot be a bound parameter, so it is put into the statement, while the value
    // is bound and may be Null. Without a WHERE the update reaches each row of the table.
    void setCompany(const QString &column, const ado::Variant &v)
    {
        gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET %1=?;").arg(column), {v});
    }
};

} // namespace

TEST_F(ReceiptContentTest, TitleCopyMarkAndCancellation)
{
    struct Case
    {
        const char *typ;
        bool storniert;
        bool gedruckt;
        const char *grund;
        const char *title;
        const char *info;
    };
    // Cancellation picks the word and an earlier print adds the copy mark, so a cancelled and
    // printed BN reads "Stornobeleg - Kopie". An RG gets no copy mark although it was printed. The
    // cancellation reason appears as the info text.
    const Case cases[] = {
        {"BN", false, false, nullptr, "Kassenbeleg", ""},
        {"BN", false, true, nullptr, "Kassenbeleg - Kopie", ""},
        {"BN", true, false, "Falscher Artikel", "Stornobeleg", "Falscher Artikel"},
        {"BN", true, true, nullptr, "Stornobeleg - Kopie", ""},
        {"RG", false, true, nullptr, "Kassenbeleg", ""},
    };
    for (const Case &c : cases) {
        Beleg b;
        b.belegTyp = QString::fromLatin1(c.typ);
        b.storniert = c.storniert;
        b.gedruckt = c.gedruckt;
        if (c.grund)
            b.stornoGrund = QString::fromUtf8(c.grund);
        const auto bon = fill(b);
        EXPECT_EQ(bon->Title(), QString::fromLatin1(c.title)) << c.typ << c.storniert << c.gedruckt;
        EXPECT_EQ(bon->InfoText(), QString::fromUtf8(c.info));
    }
}

TEST_F(ReceiptContentTest, ARegisterReceiptCarriesItsRowItsLinesInOrderAndItsVatTotals)
{
    Beleg b;
    b.kundenNr = 4711;
    b.vorname = QStringLiteral("  ");
    b.name = QStringLiteral("Sonnenschein");
    b.gegebenCents = 5000;
    // The gross adds up to 7,00 + 0 + 11,90 + 3,00 + 10,00 = 31,90, which leaves 18,10 change from
    // 50,00. The subtotal and the voucher have rate 0: they count as lines but get no VAT total.
    // Brot and Butter share 7 % and are apart on purpose, to be summed into one rate.
    b.lines = {makeLine(QStringLiteral("1"), QStringLiteral("Brot"), 2, QStringLiteral("Stück"), 7, 700),
               makeLine(QStringLiteral("ZWS"), QStringLiteral("Zwischensumme"), 0, QString(), 0, 0),
               makeLine(QStringLiteral("2"), QStringLiteral("Wein"), 1, QStringLiteral("Fl"), 19, 1190,
                        QStringLiteral("SN-9")),
               makeLine(QStringLiteral("3"), QStringLiteral("Butter"), 1, QStringLiteral("Stück"), 7, 300),
               makeLine(QStringLiteral("WGS12"), QStringLiteral("Gutschein"), 1, QString(), 0, 1000)};
    const auto bon = fill(b);
    EXPECT_EQ(bon->BelegNr(), QStringLiteral("10427"));
    EXPECT_EQ(bon->Datum(), QStringLiteral("05.03.2027 - 14:05:09"));
    EXPECT_EQ(bon->PersonalName(), QStringLiteral("kasse7"));
    EXPECT_EQ(bon->Station(), QStringLiteral("KASSE1"));
    EXPECT_EQ(bon->TSE_ClientID(), QStringLiteral("KASSE1"));
    EXPECT_EQ(bon->TSE_Signatur(), QStringLiteral("-"));
    EXPECT_EQ(bon->KD_Nummer(), 4711);
    EXPECT_EQ(bon->KD_Name(), QStringLiteral("Sonnenschein")) << "a first name of blanks counts as none";
    EXPECT_EQ(bon->GesamtBrutto(), cents(3190));
    EXPECT_EQ(bon->Gegeben(), cents(5000));
    EXPECT_EQ(bon->RueckGeld(), cents(1810));
    EXPECT_EQ(bon->ZahlArt(), QStringLiteral("BAR"));

    // An ASSERT, since the items are read by position below. Positions start at 1, so Wein is item
    // 3.
    ASSERT_EQ(bon->ArtikelCount(), 5);
    QStringList names;
    for (int i = 1; i <= 5; ++i)
        names << bon->ArtikelItem(i)->Artikelname();
    EXPECT_EQ(names, (QStringList{"Brot", "Zwischensumme", "Wein", "Butter", "Gutschein"}));
    const auto wein = bon->ArtikelItem(3);
    EXPECT_EQ(wein->SerienNummer(), QStringLiteral("SN-9"));
    EXPECT_EQ(wein->GesamtPreisBrutto(), cents(1190));
    // The net is worked out from the gross: 11,90 / 1,19 = 10,00.
    EXPECT_EQ(wein->GesamtPreis(), cents(1000));
    EXPECT_EQ(bon->ArtikelItem(1)->Anzahl(), 2);
    EXPECT_EQ(bon->ArtikelItem(1)->SteuerSatz(), 7);

    ASSERT_EQ(bon->SteuerSatzCount(), 2) << "rates above 0 only, ascending";
    const auto seven = bon->SteuerSatzItem(1);
    EXPECT_EQ(seven->SteuerText(), QStringLiteral("7,0% auf"));
    EXPECT_EQ(seven->Key(), QStringLiteral("7"));
    EXPECT_EQ(seven->GesamtBrutto(), cents(1000));
    // The rate's gross split once, to the cent (10,00 / 1,07 = 9,3458), not the sum of the
    // lines' own nets (6,54 + 2,80).
    EXPECT_EQ(seven->GesamtNetto(), cents(935));
    // The tax is what the rounded net leaves of the gross, 10,00 - 9,35 = 0,65, so the two add up
    // exactly.
    EXPECT_EQ(seven->GesamtSteuer(), cents(65));
    EXPECT_EQ(bon->SteuerSatzItem(2)->SteuerText(), QStringLiteral("19,0% auf"));

    // Every output starts from a new, empty receipt.
    Beleg single;
    // This receipt has no customer and the one default line; a leftover from the receipt before
    // would show as more lines or as customer 4711.
    single.belegNr = 10428;
    const auto next = fill(single);
    EXPECT_EQ(next->ArtikelCount(), 1);
    EXPECT_EQ(next->KD_Nummer(), 0);
}

// An invoice of two rates paid at the register, its TSE columns Null as order management
// writes them: one line "Rechnung Nr. ..." per rate and the VAT section, as the receipt of the
// payment's cancellation and the signature have them, no customer block.
TEST_F(ReceiptContentTest, AnInvoicePaidAtTheRegisterPrintsOneLinePerRateAndItsVat)
{
    Beleg b;
    b.belegTyp = QStringLiteral("RG");
    b.belegNr = 2027017;
    b.kundenNr = 33;
    b.name = QStringLiteral("Sonnenschein");
    b.tseNull = true;
    b.zeit = QTime(9, 5, 0);
    // The default line counts as 4,50 at 7 %, the wine as 11,90 at 19 %, together 16,40. The nets
    // are 4,21 and 10,00, so the totals below are 14,21 net and 2,19 tax.
    b.lines = {Line{}, makeLine(QStringLiteral("2"), QStringLiteral("Wein"), 1, QStringLiteral("Fl"), 19, 1190)};
    const auto bon = fill(b);
    // The receipt number of an invoice carries its type in front, unlike the plain 10427 of a
    // register receipt.
    EXPECT_EQ(bon->BelegNr(), QStringLiteral("RG 2027017"));
    EXPECT_EQ(bon->Datum(), QStringLiteral("05.03.2027 - 09:05:00")) << "a time value formats as the text does";
    // Customer 33 is set on the booking, so the 0 shows that the invoice leaves the customer out,
    // not that there was none.
    EXPECT_EQ(bon->KD_Nummer(), 0);
    EXPECT_TRUE(bon->KD_Name().isEmpty());
    // Null TSE columns come out as an empty signature and transaction number 0 instead of failing
    // the fill.
    EXPECT_TRUE(bon->TSE_Signatur().isEmpty());
    EXPECT_EQ(bon->TSE_TransactionNumber(), 0);
    EXPECT_EQ(bon->GesamtBrutto(), cents(1640));
    EXPECT_EQ(bon->GesamtNetto(), cents(1421));
    EXPECT_EQ(bon->GesamtSteuer(), cents(219));
    ASSERT_EQ(bon->ArtikelCount(), 2);
    // Position, rate, gross and net of each line. The article names give way to the invoice
    // number, and with quantity 1 the unit price equals the line total. For 7 % the net is 4,50 /
    // 1,07 = 4,2056, rounded to 4,21.
    for (const auto &[i, satz, brutto, netto] : {std::tuple{1, 7, 450, 421}, std::tuple{2, 19, 1190, 1000}}) {
        const auto line = bon->ArtikelItem(i);
        EXPECT_EQ(line->Artikelname(), QStringLiteral("Rechnung Nr. 2027017"));
        EXPECT_EQ(line->Anzahl(), 1);
        EXPECT_EQ(line->SteuerSatz(), satz);
        EXPECT_EQ(line->GesamtPreisBrutto(), cents(brutto));
        EXPECT_EQ(line->EinzelPreisBrutto(), cents(brutto));
        EXPECT_EQ(line->GesamtPreis(), cents(netto));
    }
    ASSERT_EQ(bon->SteuerSatzCount(), 2);
    EXPECT_EQ(bon->SteuerSatzItem(1)->SteuerText(), QStringLiteral("7,0% auf"));
    EXPECT_EQ(bon->SteuerSatzItem(1)->GesamtSteuer(), cents(29));
    EXPECT_EQ(bon->SteuerSatzItem(2)->GesamtSteuer(), cents(190));
}

// A weighed return as the posting stores it: -0,155 kg, its base quantity and unit price
// negated (-1 kg, -24,90). The receipt prices it per positive kilogram, 24,90 per kg, and
// keeps the returned weight and refund negative; a sale's line stays as it is.
TEST_F(ReceiptContentTest, AUnitPriceIsPerPositiveUnit)
{
    Beleg b;
    // The line totals fit the price per kilogram: -0,155 x 24,90 = -3,8595, rounded to -3,86, and
    // 0,355 x 24,90 = 8,8395, rounded to 8,84.
    b.lines = {makeLine(QStringLiteral("1"), QStringLiteral("Bergkäse"), -0.155, QStringLiteral("kg"), 7, -386),
               makeLine(QStringLiteral("1"), QStringLiteral("Bergkäse"), 0.355, QStringLiteral("kg"), 7, 884)};
    // fill() is not used here because the stored lines must be changed between posting and
    // filling. The two updates tell the return from the sale by the sign of the quantity.
    const qint64 id = post(b);
    gConnection->Execute(QStringLiteral("UPDATE tbBuchungDetail SET BasisMenge=-1, EinzelPreisBrutto=-24.9, "
                                        "EinzelPreis=-23.27 WHERE BuchungID=? AND Menge<0;"),
                         {id});
    gConnection->Execute(QStringLiteral("UPDATE tbBuchungDetail SET BasisMenge=1, EinzelPreisBrutto=24.9, "
                                        "EinzelPreis=23.27 WHERE BuchungID=? AND Menge>0;"),
                         {id});
    const auto rs = buchung(id);
    ASSERT_TRUE(FillOposObject_KassenBeleg(*rs));
    const auto bon = printer()->Kassenbon();
    ASSERT_EQ(bon->ArtikelCount(), 2);
    // Both lines must show the same positive base quantity and prices, although the return was
    // stored with negative ones.
    for (int i = 1; i <= 2; ++i) {
        const auto line = bon->ArtikelItem(i);
        EXPECT_EQ(line->BasisMenge(), 1) << i;
        EXPECT_EQ(line->EinzelPreisBrutto(), cents(2490)) << i;
        EXPECT_EQ(line->EinzelPreis(), cents(2327)) << i;
    }
    EXPECT_EQ(bon->ArtikelItem(1)->Anzahl(), -0.155);
    EXPECT_EQ(bon->ArtikelItem(1)->GesamtPreisBrutto(), cents(-386));
}

TEST_F(ReceiptContentTest, TheAustrianReceiptNeedsItsDepData)
{
    gRKSVActive = true;
    // The test keeps its own pointer to the double beside the global one, so that it can change
    // the double's answers between fills and read its log.
    auto depat = std::make_shared<DepatDouble>();
    gDEPAT = depat;
    Beleg b;
    auto bon = fill(b);
    // Looked up by its booking (BuchungID 1), not by its receipt number 10427, which an
    // invoice paid at the register may share.
    EXPECT_EQ(depat->loads, QStringList{"1 KASSE1 BB"});
    EXPECT_EQ(bon->RSVK_KassenID(), QStringLiteral("KASSE1"));
    EXPECT_EQ(bon->RSVK_BelegNr(), QStringLiteral("17"));
    EXPECT_FALSE(bon->RSVK_QRCodePicture().isNull());
    EXPECT_EQ(bon->InfoText(), QString());

    EXPECT_EQ(bon->RSVK_Hinweis(), QString());

    // A record signed while the signature unit had failed: the receipt carries the note as its
    // own, never as the cancellation reason.
    depat->ausgefallen = true;
    // Each fill posts a new booking, which is looked up while the double reports the failed unit.
    // The note has its own field, so the info text of an uncancelled receipt stays empty.
    EXPECT_EQ(fill(b)->RSVK_Hinweis(), QStringLiteral("Sicherheitseinrichtung ausgefallen"));
    EXPECT_EQ(fill(b)->InfoText(), QString());
    Beleg storniert = b;
    storniert.storniert = true;
    storniert.stornoGrund = QStringLiteral("Falsch getippt");
    // With both a failed unit and a cancellation, the info text still holds the reason alone.
    EXPECT_EQ(fill(storniert)->InfoText(), QStringLiteral("Falsch getippt"));
    depat->ausgefallen = false;

    // The unit works again at this point, so the refusal below comes from the missing record
    // alone.
    depat->found = false;
    dialogs.expectMessage(QStringLiteral("Datenerfassungsprotokoll"),
                          QStringLiteral("Die Informationen aus dem Datenerfassungsprotokoll konnten nicht geladen werden."),
                          platform::ui::vbOK);
    // Called directly because fill() would count the refusal as a failure. The temporary recordset
    // lives until the end of the full expression, long enough for the call.
    EXPECT_FALSE(FillOposObject_KassenBeleg(*buchung(post(b))));
    EXPECT_EQ(printer()->Kassenbon()->ArtikelCount(), 0) << "no lines without DEP data";

    // Without the RKSV module there is no unit at all: the same message, no output.
    gDEPAT.reset();
    // Just the end of the text is given here; the whole message is compared in the case above.
    dialogs.expectMessage(QStringLiteral("Datenerfassungsprotokoll"), QStringLiteral("konnten nicht geladen werden."),
                          platform::ui::vbOK);
    EXPECT_FALSE(FillOposObject_KassenBeleg(*buchung(post(b))));
}

TEST_F(ReceiptContentTest, TheCompanyHeaderFollowsItsSwitchesLabelsAndTheCurrentRecord)
{
    // The values cover the forms a column can take: filled, Null, a single blank and an empty
    // string. They stay in the record for all three outputs below.
    setCompany(QStringLiteral("Firma1"), QStringLiteral("Feinkost Sonnenschein"));
    setCompany(QStringLiteral("Telefon"), QStringLiteral("0561 12345"));
    setCompany(QStringLiteral("Telefax"), ado::Variant::null());
    setCompany(QStringLiteral("Bank"), QStringLiteral("Sparkasse Kassel"));
    setCompany(QStringLiteral("BLZ"), QStringLiteral(" "));
    setCompany(QStringLiteral("KontoNr"), QString());
    setCompany(QStringLiteral("IBAN"), QStringLiteral("DE02520503530001234567"));
    const QString config = gFirmenPath + QStringLiteral("Config.ini");
    // The section's values differ from the record's, so a result tells which source was used. The
    // key FirmenName1 feeds Firma1, and IBAN is left out on purpose.
    gSystem->WriteProfileString(QStringLiteral("CompanyData"), QStringLiteral("FirmenName1"), QStringLiteral("Laden am Markt"),
                                config);
    gSystem->WriteProfileString(QStringLiteral("CompanyData"), QStringLiteral("Bank"), QStringLiteral("Volksbank"), config);
    gSystem->WriteProfileString(QStringLiteral("CompanyData"), QStringLiteral("Telefon"), QStringLiteral("0800 1"), config);

    // fill produces one output and returns its header part through the common base class, so that
    // one loop can check receipt, closing and voucher. The two flags select the expectations.
    struct Case
    {
        const char *name;
        std::function<std::shared_ptr<VyxOposDllExt::FirmenKopfContent>()> fill;
        bool receiptLabels;
        bool fromConfig;
    };
    gOverLoadCDataKassenbon = true; // the receipt alone takes the printout address
    const Case cases[] = {
        {"receipt from [CompanyData]", [&] { return std::static_pointer_cast<VyxOposDllExt::FirmenKopfContent>(fill(Beleg{})); },
         true, true},
        {"closing from the record",
         [&] {
             // The closing has a switch of its own, passed in here. The config section is still in
             // place, so values from the record show that the receipt's switch does not affect the
             // closing.
             FirmenKopf::Fill(*printer()->KassenAbschluss(), gOverLoadCDataKassenAbschluss, FirmenKopf::Labels::All);
             return std::static_pointer_cast<VyxOposDllExt::FirmenKopfContent>(printer()->KassenAbschluss());
         },
         true, false},
        {"voucher from the record",
         [&] {
             // The voucher row has no more than a number and an amount; the header checked here
             // comes from the company record, not from this row.
             gConnection->Execute(QStringLiteral("INSERT INTO tbGutscheine (GutscheinID, Betrag) VALUES (7, 10);"));
             ado::Recordset rs;
             rs.Open(QStringLiteral("SELECT * FROM tbGutscheine WHERE GutscheinID=7;"), gConnection);
             EXPECT_TRUE(FillOposObject_Gutschein(rs));
             return std::static_pointer_cast<VyxOposDllExt::FirmenKopfContent>(printer()->Gutschein());
         },
         false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto kopf = c.fill();
        if (c.fromConfig) {
            EXPECT_EQ(kopf->Firma1(), QStringLiteral("Laden am Markt"));
            EXPECT_EQ(kopf->Telefon(), QStringLiteral("Tel. 0800 1"));
            EXPECT_EQ(kopf->Bank(), QStringLiteral("Bankverbindung: Volksbank"));
            // The record does have an IBAN, so an empty one also shows that the two sources are
            // not mixed: a missing key does not fall back to the record.
            EXPECT_TRUE(kopf->IBAN().isEmpty()) << "a key the section lacks is empty, without a label";
            continue;
        }
        EXPECT_EQ(kopf->Firma1(), QStringLiteral("Feinkost Sonnenschein"));
        // The phone label is there for the voucher too; just the bank data loses its labels there.
        EXPECT_EQ(kopf->Telefon(), QStringLiteral("Tel. 0561 12345"));
        EXPECT_TRUE(kopf->Telefax().isEmpty()) << "Null: no label";
        EXPECT_TRUE(kopf->KontoNr().isEmpty());
        // Closings label the bank data, vouchers print it bare. The blank bank number becomes a
        // no-break space behind the one that follows its label, hence two of them.
        if (c.receiptLabels) {
            EXPECT_EQ(kopf->Bank(), QStringLiteral("Bankverbindung: Sparkasse Kassel"));
            // A bank number keeps to its label: no-break spaces after the label and inside it.
            EXPECT_EQ(kopf->BLZ(), QStringLiteral("BLZ\u00A0\u00A0")) << "a blank is a value";
            EXPECT_EQ(kopf->IBAN(), QStringLiteral("IBAN\u00A0DE02520503530001234567"));
        } else {
            EXPECT_EQ(kopf->Bank(), QStringLiteral("Sparkasse Kassel"));
            EXPECT_EQ(kopf->IBAN(), QStringLiteral("DE02520503530001234567"));
        }
    }

    // The record is read afresh: another station's edit shows in the next content at once.
    gOverLoadCDataKassenbon = false;
    // The config section still says "Laden am Markt", so the new name proves both that the switch
    // is off and that the record was read again.
    setCompany(QStringLiteral("Firma1"), QStringLiteral("Feinkost Mondschein"));
    EXPECT_EQ(fill(Beleg{})->Firma1(), QStringLiteral("Feinkost Mondschein"));
}

TEST_F(ReceiptContentTest, TheLogoComesFromTheDatabaseFolderInAnyLetterCase)
{
    // There is no logo before the first output; filling a receipt is what loads it, so each check
    // below follows a fill.
    EXPECT_TRUE(printer()->Logo().isNull());
    fill(Beleg{});
    EXPECT_TRUE(printer()->Logo().isNull()) << "no logo file: none";
    QImage logo(20, 10, QImage::Format_RGB32);
    // A new QImage has undefined pixels until it is filled. The unusual size of 20 x 10 is what
    // identifies the picture later.
    logo.fill(Qt::red);
    // The upper-case name has to be found even where the file system tells letter cases apart.
    // ASSERT, because without the file the size check would say nothing about the search.
    ASSERT_TRUE(logo.save(gDatabasePath + QStringLiteral("LOGO.BMP"), "BMP"));
    fill(Beleg{});
    EXPECT_EQ(printer()->Logo().size(), QSize(20, 10));
}

TEST_F(ReceiptContentTest, TheVoucherTakesItsRowNullSafe)
{
    // The first voucher has its columns filled except for a Null LangText and a date with a time;
    // the second leaves out staff and description and has a date without a time.
    gConnection->Execute(QStringLiteral("INSERT INTO tbGutscheine (GutscheinID, PersonalName, Betrag, Bezeichnung, Datum, "
                                        "LangText) VALUES (?, ?, ?, ?, ?, ?);"),
                         {1500, QStringLiteral("kasse7"), 12.5, QStringLiteral("Geschenk"),
                          QDateTime(QDate(2027, 3, 5), QTime(14, 5, 9)), ado::Variant::null()});
    gConnection->Execute(QStringLiteral("INSERT INTO tbGutscheine (GutscheinID, Betrag, Datum) VALUES (7, 5, ?);"),
                         {QDate(2027, 3, 6)});
    ado::Recordset rs;
    // Descending order makes voucher 1500 the current row and 7 the next one.
    rs.Open(QStringLiteral("SELECT * FROM tbGutscheine ORDER BY GutscheinID DESC;"), gConnection);
    ASSERT_TRUE(FillOposObject_Gutschein(rs));
    const auto g = printer()->Gutschein();
    EXPECT_EQ(g->GutscheinNr(), QStringLiteral("WGS1500"));
    EXPECT_EQ(g->Betrag(), cents(1250));
    EXPECT_EQ(g->Datum(), QStringLiteral("05.03.2027 14:05:09"));
    EXPECT_TRUE(g->LangText().isEmpty());
    // The machine name is not a column of the row but that of the computer which prints.
    EXPECT_EQ(g->Maschine(), gSystem->ComputerName());
    // The fill must leave the caller's position alone; otherwise the MoveNext() below would not
    // lead to voucher 7.
    EXPECT_EQ(rs.AbsolutePosition(), 1) << "the row stays current";

    rs.MoveNext();
    ASSERT_TRUE(FillOposObject_Gutschein(rs));
    // Read through the pointer taken before the second fill: the same content object is emptied
    // and filled again, so a caller who needs the earlier values must copy them first.
    EXPECT_EQ(g->GutscheinNr(), QStringLiteral("WGS7"));
    EXPECT_TRUE(g->PersonalName().isEmpty()) << "nothing of the voucher before survives";
    EXPECT_TRUE(g->Bezeichnung().isEmpty());
    // A date without a time prints without one, not with 00:00:00.
    EXPECT_EQ(g->Datum(), QStringLiteral("06.03.2027"));
}
