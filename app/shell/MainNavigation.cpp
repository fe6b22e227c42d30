/*
 * Holds the navigation bar's groups and items as two constant tables and turns them into bar
 * entries. Build adds the groups first, then hangs each item under the group its row names, with a
 * picture chosen by that group. FindItem searches the same item table by key, so the rights gate a
 * caller gets belongs to the entry that Build added. The tables are constant data, so the pointers
 * FindItem returns stay valid for the whole run.
 */
#include "MainNavigation.h"

#include "partners/rights/Rechte.h"

#include <Controls.h>
#include <NavBar.h>

#include <QIcon>
#include <QImage>
#include <QStyle>

#include <iterator>

namespace MainNavigation {

namespace {

// The item rows refer to a group by key; caption is UTF-8 text for display.
struct GroupRow
{
    const char *key;
    const char *caption;
};

// Build adds the groups in this order. A group named in ItemRows has to be listed here too,
// because Build looks it up in the bar and uses the result at once.
constexpr GroupRow GroupRows[] = {
    {Groups::Kasse, "Kasse"},
    {Groups::Stammdaten, "Stammdaten"},
    {Groups::Verwaltung, "Verwaltung"},
    {Groups::Auswertung, "Auswertungen"},
    {Groups::GoBD, "GoBD Daten"},
    {Groups::RKSV, "RKSV - TSE"},
    {Groups::Settings, "Einstellungen"},
};

// Stands for "no gate" in ItemRow::recht. It is no valid index, so a caller has to test for it
// before looking up gRechte.
constexpr int None = -1;

// Each gate tests and grants the same right: a grant is only worth what the test asks for.
constexpr ItemRow ItemRows[] = {
    {Groups::Kasse, "KASSE", "Kassenbetrieb", None, ""},
    {Groups::Kasse, "EINLAGE", "Einlage buchen", None, ""},
    {Groups::Kasse, "ENTNAHME", "Entnahme buchen", None, ""},
    {Groups::Kasse, "EIGENBEDARF", "Als Eigenbedarf buchen", None, ""},
    {Groups::Kasse, "ZBON", "Abrechnung Z-BON", None, ""},
    {Groups::Kasse, "XBON", "X-BON", None, ""},
    {Groups::Kasse, "KASSE_OPEN", "Kassenlade öffnen", Rechte::KasseOeffnen, "Kassenlade öffnen..."},
    {Groups::Stammdaten, "ARTIKEL", "Artikelstamm", Rechte::Artikel, "Artikelverwaltung..."},
    {Groups::Stammdaten, "KUNDEN", "Kunden", Rechte::Kunden, "Kundenverwaltung..."},
    {Groups::Stammdaten, "LIEFERANTEN", "Lieferanten", Rechte::Lieferanten, "Lieferantenverwaltung..."},
    {Groups::Stammdaten, "PERSONAL", "Mitarbeiter", Rechte::Mitarbeiter, "Mitarbeiterverwaltung..."},
    {Groups::Verwaltung, "AUFTRAG", "Ihre Aufträge", Rechte::Auftrag, "Auftragsverwaltung..."},
    {Groups::Verwaltung, "KASSEN_ABSCHLUESSE", "Kassen Abschlüsse", Rechte::KassenAbschluesse, "Kassenabschlüsse..."},
    {Groups::Verwaltung, "KASSEN_JOURNAL", "Kassen Journal", Rechte::KassenJornal, "Kassen Jornal..."},
    {Groups::Verwaltung, "PREISAKTION", "Preisaktionen", Rechte::PreisAktionen, "Preisaktionen verwalten..."},
    {Groups::Verwaltung, "GUTSCHEIN", "Gutscheine", Rechte::Gutscheine, "Gutscheinverwaltung..."},
    {Groups::Verwaltung, "WARENEINGANG", "Wareneingang", Rechte::WarenEingang, "Wareneingang erfassen..."},
    {Groups::Verwaltung, "INVENTUR", "Inventuren", Rechte::Inventur, "Inventur..."},
    {Groups::Auswertung, "BERICHTE", "Freie Berichte", Rechte::Berichte, "Berichte..."},
    {Groups::Auswertung, "DATEVEXPORT", "Datev Export", Rechte::Berichte, "Berichte..."},
    {Groups::Auswertung, "VMPMELDUNG", "VMP Meldung", None, ""},
    {Groups::GoBD, "GoBD_Datentraeger", "Datenträger Überlassung", Rechte::GoBDExport,
     "Datenträgerüberlassung erstellen..."},
    {Groups::GoBD, "GoBD_DSFinVK_Export", "DSFinV-K 2.0 Datenexport", Rechte::GoBDExport,
     "DSFinV-K 2.0 Datenexport..."},
    {Groups::GoBD, "GoBD_Buchung", "Buchungen", Rechte::GoBDBuchung, "GoBD Buchungsprotokoll"},
    {Groups::GoBD, "GoBD_Protokoll", "Artikelprotokoll", Rechte::ArtikelProtokoll, "Artikelprotokoll"},
    {Groups::GoBD, "GoBD_SysProtokoll", "Systemprotokoll", Rechte::ArtikelProtokoll, "Systemprotokoll"},
    {Groups::GoBD, "GoBD_TSE", "Datenexport für Update", Rechte::GoBDExport, "TSE Daten bereitstellen"},
    // The DEP protocol's line tests whether the DEP database is open before its gate.
    {Groups::RKSV, "RSVK_DEP", "DEP Datenprotokoll", None, ""},
    {Groups::RKSV, "RSVK_SteuerSatz", "Steuersätze bearbeiten", Rechte::SystemRechte, "DEP Datenprotokoll..."},
    {Groups::RKSV, "RSVK_AusserBetrieb", "Kasse Außer Betrieb nehmen", Rechte::SystemRechte, "Außer-Betriebnahme..."},
    {Groups::Settings, "FIRMENDATEN", "Firmendaten", Rechte::FirmenDaten, "Firmendaten..."},
    {Groups::Settings, "SETTINGS", "Programm Einstellungen", Rechte::ProgrammSetup, "Programmeinstellungen..."},
    {Groups::Settings, "DATEVKONTEN", "Datev Konten", Rechte::ProgrammSetup, "Programmeinstellungen..."},
    {Groups::Settings, "OPOS", "Gerätesteuerung", Rechte::OPOSSetup, "Gerätesteuerung..."},
    {Groups::Settings, "RECHTE", "Systemrechte", Rechte::SystemRechte, "Systemrechte bearbeiten..."},
};

// The item's picture: an icon of the desktop's theme by the item's group, Qt's own otherwise.
QImage pictureOf(const char *group)
{
    // A group added to GroupRows needs a row in this table as well, or its items get no picture.
    struct Picture
    {
        const char *group;
        const char *theme;
        QStyle::StandardPixmap fallback;
    };
    static const Picture pictures[] = {
        {Groups::Kasse, "accessories-calculator", QStyle::SP_ComputerIcon},
        {Groups::Stammdaten, "x-office-address-book", QStyle::SP_FileDialogDetailedView},
        {Groups::Verwaltung, "folder-documents", QStyle::SP_DirIcon},
        {Groups::Auswertung, "x-office-spreadsheet", QStyle::SP_FileDialogContentsView},
        {Groups::GoBD, "document-save-as", QStyle::SP_DriveHDIcon},
        {Groups::RKSV, "security-high", QStyle::SP_MessageBoxWarning},
        {Groups::Settings, "preferences-system", QStyle::SP_FileDialogInfoView},
    };
    for (const Picture &picture : pictures) {
        // Compares the characters, so a match does not depend on both tables holding the same
        // pointer.
        if (qstrcmp(picture.group, group) == 0) {
            const QIcon icon = platform::ui::ThemeIcon(QString::fromLatin1(picture.theme), picture.fallback);
            // 32 by 32 is the size asked for: QIcon may return a smaller picture, and a null one
            // for an empty icon.
            return icon.pixmap(32, 32).toImage();
        }
    }
    // Reached only for a group without a row above; Build takes the null image as "no picture" and
    // leaves the item's icon alone.
    return QImage();
}

} // namespace

// Searches from the top and stops at the first hit, so of two rows with the same key the second
// would never be found. "RSVK_DEP" gives a row whose recht is -1, "rsvk_dep" gives nullptr.
const ItemRow *FindItem(const QString &key)
{
    for (const ItemRow &row : ItemRows) {
        // The keys are plain ASCII, which Latin-1 reads unchanged; an umlaut in a key would turn
        // into two characters here, unlike in the captions, which are read as UTF-8.
        if (key == QLatin1String(row.key))
            return &row;
    }
    return nullptr;
}

void Build(platform::ui::NavBar &bar)
{
    // Has to run before the item loop, which asks the bar for each item's group by key and calls
    // AddItem on what it returns.
    for (const GroupRow &group : GroupRows)
        bar.AddGroup(QString::fromLatin1(group.key), QString::fromUtf8(group.caption));
    for (const ItemRow &row : ItemRows) {
        platform::ui::NavBarItem *item = bar.Groups(QString::fromLatin1(row.group))
                                             ->AddItem(QString::fromLatin1(row.key), QString::fromUtf8(row.caption));
        // Looked up by group, so all items of one group get the same picture.
        const QImage picture = pictureOf(row.group);
        if (!picture.isNull())
            item->setIcon(picture);
        item->setToolTip(QString::fromUtf8(row.caption));
    }
}

} // namespace MainNavigation
