#include "frmPersonalSearch.h"

#include "common/FieldRoutines.h"

#include <CaptionEdit.h>
#include <DataGrid.h>

frmPersonalSearch::Line frmPersonalSearch::SearchLine()
{
    Line line;
    line.formName = QStringLiteral("frmPersonalSearch");
    line.table = QStringLiteral("tbPersonal");
    line.keyColumn = QStringLiteral("PersonalNr");
    line.resultWord = QStringLiteral("PERSONAL|");
    line.columns = {{QStringLiteral("Name"), Match::Anywhere},  {QStringLiteral("Vorname"), Match::Anywhere},
                    {QStringLiteral("Strasse"), Match::Anywhere}, {QStringLiteral("PLZ"), Match::Start},
                    {QStringLiteral("Ort"), Match::Anywhere},   {QStringLiteral("Land"), Match::Anywhere},
                    {QStringLiteral("EMail"), Match::Anywhere}};
    line.shownColumns = {{QStringLiteral("Name"), 0}};
    line.fillColumn = QStringLiteral("Name");
    line.rowLoaded = [](platform::ui::LoadedRow &row) {
        const auto text = [&row](const char *key) {
            return mdlDezuzorurodu50::TextOf(row.Value(QString::fromLatin1(key)));
        };
        row.SetText(QStringLiteral("Name"), text("Name") + QStringLiteral(", ") + text("Vorname"));
    };
    line.title = QStringLiteral("Mitarbeiter suchen...");
    return line;
}

frmPersonalSearch::frmPersonalSearch(QWidget *owner)
    : KontaktSuche(SearchLine(), owner)
{
    QWidget *tab = addTab(QStringLiteral("Personal"), QStringLiteral("Mitarbeiter&informationen"));
    addPreview(tab, "sevPersonalNr", QStringLiteral("Mitarbeiter-Nr"), "PersonalNr");
    addPreview(tab, "sevAnrede", QStringLiteral("Anrede"), "Anrede");
    addPreview(tab, "sevName", QStringLiteral("Name / Vorname"), "Name");
    addPreview(tab, "sevVorname", QString(), "Vorname");
    addPreview(tab, "sevStrasse", QStringLiteral("Strasse"), "Strasse");
    addPreview(tab, "sevPLZ", QStringLiteral("PLZ / Ort"), "PLZ");
    addPreview(tab, "sevOrt", QString(), "Ort");
    addPreview(tab, "sevLand", QStringLiteral("Land"), "Land");
    addPreview(tab, "sevTelefon", QStringLiteral("Telefon"), "Telefon");
    addPreview(tab, "sevMobil", QStringLiteral("Mobil"), "Mobil");
    // Limits typing only; a longer stored address shows whole.
    addPreview(tab, "sevEMail", QStringLiteral("e-Mail"), "EMail")->setMaxLength(30);
    finish(owner);
}
