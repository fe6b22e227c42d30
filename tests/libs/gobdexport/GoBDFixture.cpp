/*
 * Fills a company database with sales, stock and price rows placed on and around the edges of the
 * year 2024, runs the export wizard over them and passes the written set to outside checkers.
 * SetUp() empties the tables concerned before fillCompany() adds its rows through insert(),
 * beleg() and line(), which all write over the shared gConnection. exportObject() hands that same
 * connection to the export, so it has to be called after SetUp(). runWizard() then works the
 * form's controls, and readFile(), xmllint() and readSet() look at what landed in the output
 * folder.
 */
#include "GoBDFixture.h"

#include "common/Globals.h"

#include <CaptionEdit.h>
#include <Connection.h>
#include <Export.h>
#include <Field.h>
#include <ModalDriver.h>
#include <Recordset.h>
#include <WizardCtl.h>
#include <WizardPane.h>
#include <frmGoBDExport52.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace gobdtest {

// Gives null when the form has no child named "mainWizard", and also when the pane of that number
// is absent or of another class, so callers test the result before using it.
VyxWizardControls::WizardPane *wizardPage(const QWidget *wizard, int number)
{
    auto *control = wizard->findChild<VyxWizardControls::WizardCtl *>(QStringLiteral("mainWizard"));
    return control ? qobject_cast<VyxWizardControls::WizardPane *>(control->pane(number)) : nullptr;
}

// The arguments must form a real calendar day and time: QDate turns 30 February into an invalid
// date, and nothing is checked here.
ado::Variant at(int year, int month, int day, int hour, int minute, int second)
{
    return ado::Variant(ado::LocalDateTime{QDate(year, month, day), QTime(hour, minute, second)});
}

// Heads and lines keep the time in a Zeit column of its own beside Datum, so this value carries no
// day.
ado::Variant clock(int hour, int minute, int second)
{
    return ado::Variant(QTime(hour, minute, second));
}

void GoBDTest::SetUp()
{
    // The base class goes first: the company it makes has to be there before the deletes and
    // outputFolder() below can use it.
    FirmaTest::SetUp();
    // Clears whatever these eight tables hold after the base set-up, so the rows found later are
    // those the test added itself. Emptying a table need not restart its autonumber, which is why
    // beleg() reads the key back instead of counting from 1.
    for (const char *table : {"tbBuchung", "tbBuchungDetail", "tbStornos", "tbKassenAbschluss", "tbArtikelWarenEingang",
                              "tbArtikelLagerProtokoll", "tbArtikelPreisProtokoll", "tbArtikel"})
        gConnection->Execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table) + u';');
    // mkpath() also creates the parent folders and succeeds when the folder is already there.
    QDir().mkpath(outputFolder());
}

void GoBDTest::TearDown()
{
    FirmaTest::TearDown();
}

// Builds one parameterised INSERT. The columns EAN and PLU give "INSERT INTO tbArtikel (EAN, PLU)
// VALUES (?, ?);" with two bound values. Table and column names go into the SQL text itself, so
// they must be constants of the test code; an empty column list would give invalid SQL.
qint64 GoBDTest::insert(const char *table, std::initializer_list<Column> columns)
{
    QStringList names;
    QStringList marks;
    ado::ParameterList values;
    // The three lists grow in step, because the n-th mark takes the n-th value and both belong to
    // the n-th name.
    for (const Column &column : columns) {
        names << QString::fromLatin1(column.first);
        marks << QStringLiteral("?");
        values.push_back(column.second);
    }
    gConnection->Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3);")
                             .arg(QString::fromLatin1(table), names.join(QStringLiteral(", ")),
                                  marks.join(QStringLiteral(", "))),
                         values);
    return 0;
}

// Writes a row of tbBuchung and returns its BuchungID for line(). Numbers are unique only within a
// kind: RG 1, GS 1 and BN 1 exist side by side, so a test has to look for kind and number
// together.
qint64 GoBDTest::beleg(const char *kind, int number, const ado::Variant &datum, const ado::Variant &zeit,
                       std::initializer_list<Column> more)
{
    std::vector<Column> columns = {{"BelegTyp", kind}, {"BelegNr", number}, {"Datum", datum}, {"Zeit", zeit},
                                   {"PersonalNr", 7},  {"PersonalName", "Anna Schmidt"}, {"Maschine", "KASSE1"}};
    // The caller's columns join the seven fixed ones without a check for duplicates, so "more"
    // must not repeat one of them, PersonalNr for instance, or the INSERT names that column twice.
    columns.insert(columns.end(), more.begin(), more.end());
    QStringList names;
    QStringList marks;
    ado::ParameterList values;
    for (const Column &column : columns) {
        names << QString::fromLatin1(column.first);
        marks << QStringLiteral("?");
        values.push_back(column.second);
    }
    gConnection->Execute(QStringLiteral("INSERT INTO tbBuchung (%1) VALUES (%2);")
                             .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                         values);
    // Reads the new key back as the highest one in the table. This holds as long as keys rise and
    // nobody else inserts between the two statements.
    return FirmaTest::value(*gConnection, QStringLiteral("SELECT MAX(BuchungID) FROM tbBuchung;")).toLongLong();
}

// Ties the row to its head through BuchungID alone. The line has its own Datum, which lets a test
// date it differently from the head.
void GoBDTest::line(qint64 buchungID, const ado::Variant &datum, std::initializer_list<Column> more)
{
    std::vector<Column> columns = {{"BuchungID", buchungID}, {"Datum", datum}};
    columns.insert(columns.end(), more.begin(), more.end());
    QStringList names;
    QStringList marks;
    ado::ParameterList values;
    for (const Column &column : columns) {
        names << QString::fromLatin1(column.first);
        marks << QStringLiteral("?");
        values.push_back(column.second);
    }
    gConnection->Execute(QStringLiteral("INSERT INTO tbBuchungDetail (%1) VALUES (%2);")
                             .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                         values);
}

// Expects the empty tables SetUp() leaves. Heads come before lines, since a line needs the key
// beleg() returned. Of the RG, GS and BN heads, five are dated inside 2024 (RG 1 and 2, GS 1, BN 1
// and 2); nine lines hang on them, one on RG 1, seven on BN 1 and one on BN 2. Expected files
// depend on these rows and their order, so a change here changes them too.
void GoBDTest::fillCompany()
{
    // Held as a Variant so that both branches of the conditional in the receipt lines below have
    // the same type.
    const ado::Variant null = ado::Variant::null();
    // Shared by both invoices of customer 1000, so their customer data cannot drift apart. The
    // street is left out on purpose of the list and set by the two updates, which makes it the one
    // address field that differs.
    const std::initializer_list<Column> meier = {
        {"KundenNr", 1000},       {"Anrede", "Herr"},      {"Name", "Meier"},          {"Vorname", "Hans"},
        {"Firma", "Meier & Co"},  {"PLZ", "50667"},        {"Ort", "Köln"},            {"Land", "Deutschland"},
        {"KundenRabatt", 2.5},    {"UstID", "DE123456789"}, {"IsSteuerBar", true},     {"AbschlussID", 0}};

    // Invoices: customer 1000 on the first and the last day with two streets, one before and
    // one after the period.
    const qint64 rg1 = beleg("RG", 1, at(2024, 1, 1), clock(8, 15, 0), meier);
    // Values are bound in the order of the question marks, the key last for the WHERE clause. The
    // amounts agree: 100.00 net plus 19.00 tax is 119.00 gross.
    gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET Strasse=?, Netto=?, Brutto=?, Ust=?, ZahlArt=?, "
                                        "ZahlungEingang=?, IsVerbucht=?, IsStorniert=? WHERE BuchungID=?;"),
                         {"Alte Straße 1", 100.0, 119.0, 19.0, "Überweisung", at(2024, 1, 15), true, false, rg1});
    const qint64 rg2 = beleg("RG", 2, at(2024, 12, 31), clock(17, 30, 0), meier);
    // 10.5042 plus 1.9958 is 12.5, so net and tax carry four decimals while the gross amount needs
    // one. ZahlungEingang is not set here, and the reason contains a line break.
    gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET Strasse=?, Netto=?, Brutto=?, Ust=?, ZahlArt=?, "
                                        "IsVerbucht=?, IsStorniert=?, StornoGrund=? WHERE BuchungID=?;"),
                         {"Neue Straße 5", 10.5042, 12.5, 1.9958, "Bar", false, true, "Kunde hat\r\nstorniert", rg2});
    // Customer 1001 occurs only on this invoice and the next, so that number among the exported
    // documents shows at once that a period limit failed.
    beleg("RG", 3, at(2023, 12, 31), clock(12, 0, 0), {{"KundenNr", 1001}, {"Name", "Vorjahr"}});
    beleg("RG", 4, at(2025, 1, 1), clock(0, 0, 0), {{"KundenNr", 1001}, {"Name", "Folgejahr"}});
    // A credit note with negative amounts and a reason holding a double quote and ";".
    beleg("GS", 1, at(2024, 6, 15), clock(10, 0, 0),
          {{"KundenNr", 1002}, {"Name", "Özdemir"}, {"Ort", "Köln"}, {"Netto", -8.4034}, {"Brutto", -10.0},
           {"Ust", -1.5966}, {"ZahlArt", "Bar"}, {"IsSteuerBar", false}, {"IsStorniert", false},
           {"StornoGrund", "Ware \"defekt\"; zurück"}});
    // Register receipts at the very start of the first and the end of the last day; the second
    // without amounts and reason, cancelled by a 1 a bound parameter wrote.
    const qint64 bn1 = beleg("BN", 1, at(2024, 1, 1), clock(0, 0, 0),
                             {{"AbschlussID", 2}, {"Netto", 4.2}, {"Brutto", 5.0}, {"Ust", 0.8}, {"ZahlArt", "Bar"},
                              {"ZahlungEingang", at(2024, 1, 1)}, {"IsVerbucht", true}, {"IsStorniert", false}});
    const qint64 bn2 = beleg("BN", 2, at(2024, 12, 31), clock(23, 59, 59),
                             {{"AbschlussID", 3}, {"ZahlArt", "Karte"}, {"IsVerbucht", true}, {"IsStorniert", 1}});
    // Starts one second after BN 2, which sits at 23:59:59 on the last day; the pair pins the
    // upper limit from both sides.
    const qint64 bn3 = beleg("BN", 3, at(2025, 1, 1), clock(0, 0, 0), {{"AbschlussID", 3}});
    // Offers, delivery notes and orders never appear.
    const qint64 ag1 = beleg("AG", 1, at(2024, 5, 5), clock(9, 0, 0), {{"KundenNr", 1003}});
    beleg("LS", 1, at(2024, 5, 5), clock(9, 0, 0), {{"KundenNr", 1003}});
    beleg("BS", 1, at(2024, 5, 5), clock(9, 0, 0), {{"KundenNr", 1003}});

    // The figures fit together: 2.5 kg at 2.00 is 5.00 net, 2.00 with 7 % tax is 2.14, and 2.5
    // times 2.14 is 5.35.
    line(rg1, at(2024, 1, 1),
         {{"Zeit", clock(8, 15, 0)}, {"EAN", "4000000000017"}, {"Bezeichnung", "Äpfel € Bio"}, {"Menge", 2.5},
          {"Einheit", "kg"}, {"SteuerSatz", 7.0}, {"EinzelPreis", 2.0}, {"EinzelPreisBrutto", 2.14},
          {"GesamtPreis", 5.0}, {"GesamtPreisBrutto", 5.35}});
    // Each name is a different case for a text field: the separator, double quotes, CR LF, a lone
    // LF, a character outside Windows-1252, Null, and a plain name with a negative quantity.
    const struct
    {
        const char *name;
        double menge;
        double preis;
    } bnLines[] = {{"Brot; hell", 1, 2.5},   {"Saft \"Bio\"", 2, 1.25}, {"Zeile1\r\nZeile2", 1, 0.5},
                   {"Teil\nTeil", 1, 0.75}, {"Ωmega", 1, 1},          {nullptr, 1, 0.2},
                   {"Pfand zurück", -1, 2.5}};
    // Totals are worked out from quantity and price: the second row gives 2 × 1.25 = 2.50 net and
    // 2.975 gross, the last -1 × 2.5 = -2.50. Day, time and EAN are equal on all of them, so name,
    // quantity and price tell them apart.
    for (const auto &l : bnLines)
        line(bn1, at(2024, 1, 1),
             {{"Zeit", clock(0, 0, 0)}, {"EAN", "4000000000024"},
              {"Bezeichnung", l.name ? ado::Variant(QString::fromUtf8(l.name)) : null}, {"Menge", l.menge},
              {"Einheit", "Stück"}, {"SteuerSatz", 19.0}, {"EinzelPreis", l.preis},
              {"EinzelPreisBrutto", l.preis * 1.19}, {"GesamtPreis", l.preis * l.menge},
              {"GesamtPreisBrutto", l.preis * l.menge * 1.19}, {"Rabatt", 0.0}, {"OriginalPreis", l.preis}});
    // A line dated after the period on a receipt inside it is exported; one whose receipt lies
    // outside is not.
    line(bn2, at(2025, 1, 2),
         {{"Zeit", clock(0, 0, 1)}, {"EAN", "4000000000031"}, {"Bezeichnung", "Nachbuchung"}, {"Menge", 1.0},
          {"SteuerSatz", 19.0}, {"Rabatt", 10.0}});
    line(bn3, at(2025, 1, 1), {{"Zeit", clock(0, 0, 0)}, {"Bezeichnung", "Folgejahr"}, {"Menge", 1.0}});
    // Its day lies well inside the period, so only the kind of its head can keep this line out.
    line(ag1, at(2024, 5, 5), {{"Zeit", clock(9, 0, 0)}, {"Bezeichnung", "Angebot"}, {"Menge", 1.0}});

    // Instant cancellations: at the very start of the first day, at 23:59 on the last, and
    // one just outside on either side.
    const struct
    {
        // Day and time share one value here. 23:59 on 31 December is later than the midnight
        // exportObject() passes as the end date, so a plain "not after the end date" comparison
        // would lose that row.
        ado::Variant datum;
        const char *gruppe;
        const char *artikel;
    } stornos[] = {{at(2023, 12, 31, 23, 59, 59), "Obst", "Vorjahr"},
                   {at(2024, 1, 1), "Obst\r\nGemüse", "Äpfel"},
                   {at(2024, 12, 31, 23, 59), "Backwaren", "Brot; hell"},
                   {at(2025, 1, 1), "Obst", "Folgejahr"}};
    // The article names "Vorjahr" and "Folgejahr" mark the rows outside the period, so a stray one
    // is recognised by its text.
    for (const auto &s : stornos)
        insert("tbStornos", {{"Datum", s.datum}, {"Maschine", "KASSE1"}, {"PersonalNr", 7},
                             {"PersonalName", "Anna Schmidt"}, {"EAN", "4000000000017"},
                             {"WarenGruppe", QString::fromUtf8(s.gruppe)}, {"ArtikelName", QString::fromUtf8(s.artikel)},
                             {"Menge", 1.0}, {"Einheit", "kg"}, {"SteuerSatz", 7.0}, {"EinzelPreis", 2.0},
                             {"EinzelPreisBrutto", 2.14}, {"GesamtPreis", 2.0}, {"GesamtPreisBrutto", 2.14}});

    // Closings: one opened before the period, one inside it, one still open on the last day.
    insert("tbKassenAbschluss", {{"AbschlussID", 1}, {"IsAbschluss", true}, {"Maschine", "KASSE1"},
                                 {"PersonalName", "Anna Schmidt"}, {"StartDatum", at(2023, 12, 30)},
                                 {"StartZeit", clock(8, 0, 0)}, {"EndDatum", at(2024, 1, 2)},
                                 {"EndZeit", clock(20, 0, 0)}, {"WechselGeld", 100.0}});
    // The cash figures agree: 150.0 expected less 149.5 counted leaves 0.5. KarteBrutto has four
    // decimals to show how an amount is rounded or cut, and BN 1 refers to this closing by its
    // AbschlussID 2.
    insert("tbKassenAbschluss",
           {{"AbschlussID", 2}, {"IsAbschluss", true}, {"Maschine", "KASSE1"}, {"PersonalName", "Anna Schmidt"},
            {"StartDatum", at(2024, 3, 1)}, {"StartZeit", clock(8, 0, 0)}, {"EndDatum", at(2024, 3, 1)},
            {"EndZeit", clock(20, 0, 0)}, {"WechselGeld", 100.0}, {"KarteBrutto", 12.3456}, {"KarteNetto", 7.0},
            {"BARBrutto", 0.0}, {"Entnahmen", 50.0}, {"Einlagen", 0.0}, {"StornosAnzahl", 3}, {"Stornos", 4.5},
            {"SollBestand", 150.0}, {"IstBestand", 149.5}, {"Differenz", 0.5}});
    // EndDatum and EndZeit are not given, as the closing is still open; BN 2 and BN 3 point to it.
    insert("tbKassenAbschluss", {{"AbschlussID", 3}, {"IsAbschluss", false}, {"Maschine", "KASSE1"},
                                 {"PersonalName", "Anna Schmidt"}, {"StartDatum", at(2024, 12, 31)},
                                 {"StartZeit", clock(9, 0, 0)}, {"WechselGeld", 50.0}});

    // Goods receipts: captured before the period and booked inside it, booked, not booked.
    insert("tbArtikelWarenEingang", {{"Maschine", "KASSE1"}, {"EAN", "4000000000017"}, {"Bezeichnung", "Vorjahr"},
                                     {"Menge", 5.0}, {"Einheit", "kg"}, {"IsVerbucht", true},
                                     {"EingangDatum", at(2023, 12, 20)}, {"BuchungsDatum", at(2024, 1, 5)}});
    insert("tbArtikelWarenEingang", {{"Maschine", "KASSE1"}, {"EAN", "4000000000017"}, {"Bezeichnung", "Äpfel € Bio"},
                                     {"Menge", 10.0}, {"Einheit", "kg"}, {"IsVerbucht", true},
                                     {"EingangDatum", at(2024, 2, 1)}, {"BuchungsDatum", at(2024, 2, 2)}});
    // Has no BuchungsDatum, in keeping with IsVerbucht being false; its only date is the day of
    // capture.
    insert("tbArtikelWarenEingang", {{"Maschine", "KASSE1"}, {"EAN", "4000000000024"}, {"Bezeichnung", "Brot; hell"},
                                     {"Menge", 2.5}, {"Einheit", "Stück"}, {"IsVerbucht", false},
                                     {"EingangDatum", at(2024, 12, 31)}});

    // Protocol rows, in the order they were made.
    const struct
    {
        // The rows form a chain in which old stock plus quantity is new stock and each row starts
        // where the one before ended: 9 + 1 = 10, 10 - 3 = 7, 7 + 2.5 = 9.5, 9.5 + 1 = 10.5.
        // Changing one row means changing those after it.
        ado::Variant datum;
        const char *aktion;
        double menge, alt, neu;
    } lager[] = {{at(2023, 12, 31, 23, 59, 59), "Vorjahr", 1, 9, 10},
                 {at(2024, 6, 1, 10, 0), "Lagerabgang", -3, 10, 7},
                 {at(2024, 12, 31, 23, 59), "Lagerzugang", 2.5, 7, 9.5},
                 {at(2025, 1, 1), "Folgejahr", 1, 9.5, 10.5}};
    for (const auto &l : lager)
        insert("tbArtikelLagerProtokoll", {{"Datum", l.datum}, {"Maschine", "KASSE1"}, {"Modul", "Kasse"},
                                           {"PersonalNr", 7}, {"PersonalName", "Anna Schmidt"},
                                           {"EAN", "4000000000017"}, {"Aktion", l.aktion}, {"Menge", l.menge},
                                           {"Einheit", "kg"}, {"OldBestand", l.alt}, {"NewBestand", l.neu}});
    const struct
    {
        // Old prices repeat the new ones of the row before. In the last row the purchase price
        // stays at 1.5 and only the sales price moves, from 2.5 to 2.99, which are also the prices
        // the article itself carries below.
        ado::Variant datum;
        double ekAlt, ek, vk1Alt, vk1;
    } preise[] = {{at(2023, 12, 31, 12, 0), 0.9, 1.0, 1.8, 2.0},
                  {at(2024, 3, 1, 9, 0), 1.0, 1.5, 2.0, 2.5},
                  {at(2024, 12, 31, 23, 59), 1.5, 1.5, 2.5, 2.99}};
    for (const auto &p : preise)
        insert("tbArtikelPreisProtokoll",
               {{"Datum", p.datum}, {"Maschine", "KASSE1"}, {"Modul", "Artikelverwaltung"}, {"PersonalNr", 7},
                {"PersonalName", "Anna Schmidt"}, {"EAN", "4000000000017"}, {"EKPreis_Old", p.ekAlt},
                {"EKPreis", p.ek}, {"VKPreis1_Old", p.vk1Alt}, {"VKPreis1", p.vk1}, {"VKPreis2_Old", 0.0},
                {"VKPreis2", 0.0}, {"VKPreis3_Old", 0.0}, {"VKPreis3", 0.0}, {"SteuerSatz", 7.0}});

    // Articles: prices, a stock of two and a half, a name with ";", one with Nulls only.
    insert("tbArtikel", {{"EAN", "4000000000017"}, {"PLU", "17"}, {"WarenGruppe", "Obst"},
                         {"Bezeichnung", "Äpfel € Bio"}, {"SteuerSatz", 7.0}, {"EKPreis", 1.5}, {"VKPreis1", 2.99},
                         {"VKPreis2", 0.0}, {"Einheit", "kg"}, {"IstBestand", 2.5}});
    // Covers a negative stock, and a Zusatz1 the first article does not have.
    insert("tbArtikel", {{"EAN", "4000000000024"}, {"WarenGruppe", "Backwaren"}, {"Bezeichnung", "Brot; hell"},
                         {"Zusatz1", "frisch"}, {"SteuerSatz", 19.0}, {"EKPreis", 0.8}, {"VKPreis1", 2.5},
                         {"Einheit", "Stück"}, {"IstBestand", -3.0}});
    // Only the EAN is given; the same EAN stands on the late line of BN 2.
    insert("tbArtikel", {{"EAN", "4000000000031"}});
}

// Makes a fresh object on each call, so a test may alter its settings without touching another
// export.
std::shared_ptr<VyxGoBDExport::Export> GoBDTest::exportObject() const
{
    auto object = std::make_shared<VyxGoBDExport::Export>();
    object->setDBConn(gConnection);
    object->setFirma(QStringLiteral("Bäckerei Müller & Söhne"));
    object->setOrt(QStringLiteral("Köln"));
    object->setLand(QStringLiteral("Deutschland"));
    object->setTelefon(QStringLiteral("0221 12345"));
    object->setAnsprechPartner(QStringLiteral("Anna Schmidt"));
    object->setOutputFolder(outputFolder());
    object->setDateFrom(QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
    // Midnight at the start of the last day, not its end; rows later on that day still belong to
    // the period.
    object->setDateTo(QDateTime(QDate(2024, 12, 31), QTime(0, 0)));
    // These three belong together: the separator is the one inside the date pattern, and "#" is
    // the sign Jet SQL puts around date literals.
    object->setDBDatumFormat(QStringLiteral("dd.mm.yyyy"));
    object->setDBDatumTrennZeichen(QStringLiteral("."));
    object->setDBDatumWildCard(QStringLiteral("#"));
    return object;
}

// The order matters: the form needs its export object and the article choice before Next and
// Finish are clicked, and the title is read only afterwards. It is returned as a QString of its
// own, since the form ends with this function. An empty result means the page was not found.
QString GoBDTest::runWizard(VyxGoBDExport::Export &object, bool articles)
{
    VyxGoBDExport::frmGoBDExport52 wizard;
    wizard.setExportObject(&object);
    vyxtest::control<QCheckBox>(&wizard, QStringLiteral("chkArtikelExport"))->setChecked(articles);
    vyxtest::click(&wizard, QStringLiteral("cmdNext"));
    vyxtest::click(&wizard, QStringLiteral("cmdFinish"));
    auto *page = wizardPage(&wizard, 1);
    return page ? page->HeaderTitle() : QString();
}

// An unreadable file gives a marker with its path instead of an empty array, so it cannot pass for
// an empty file, and a failed comparison names the file. Two absent files still differ, as their
// paths do.
QByteArray GoBDTest::readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing ") + path.toUtf8() + '>';
    return file.readAll();
}

// Returns bare names, not paths, and an empty list for a folder that does not exist. The sort is
// case-sensitive, so capitals come before small letters whatever the platform's own order.
QStringList GoBDTest::entries(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

// The macro has to expand to a string literal, because it is joined to "/" at compile time.
QByteArray GoBDTest::golden(const QString &name)
{
    return readFile(QStringLiteral(VYX_GOBD_GOLDEN "/") + name);
}

// exitCode keeps its initial -1 when the program cannot be started, runs too long or crashes, so a
// test for 0 covers those cases as well.
GoBDTest::Outcome GoBDTest::runProgram(const QString &program, const QStringList &arguments,
                                       const QString &workingFolder)
{
    Outcome outcome;
    QProcess process;
    // A program not on the search path gives an empty name here; the start then fails and the
    // reason ends up in err.
    process.setProgram(QStandardPaths::findExecutable(program));
    process.setArguments(arguments);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.start();
    // Allows 30 seconds for the start and 60 for the run. QProcess collects the output while it
    // waits, and its destructor kills a program still running after the early return.
    if (!process.waitForStarted(30000) || !process.waitForFinished(60000)) {
        outcome.err = program + QStringLiteral(" did not run: ") + process.errorString();
        return outcome;
    }
    outcome.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    outcome.out = QString::fromUtf8(process.readAllStandardOutput());
    outcome.err = QString::fromUtf8(process.readAllStandardError());
    return outcome;
}

// Runs inside the folder because index.xml is given by its bare name; a relative path to the DTD
// would be looked up from there too.
GoBDTest::Outcome GoBDTest::xmllint(const QString &folder)
{
    return runProgram(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--dtdvalid"),
                                                  QStringLiteral(VYX_GOBD_DTD), QStringLiteral("index.xml")},
                      folder);
}

// The JSON path is added only when there is one, so the script sees no empty argument.
GoBDTest::Outcome GoBDTest::readSet(const QString &folder, const QString &rowsJson)
{
    QStringList arguments = {QStringLiteral(VYX_GOBD_READER), folder};
    if (!rowsJson.isEmpty())
        arguments << rowsJson;
    return runProgram(QStringLiteral("python3"), arguments);
}

} // namespace gobdtest
