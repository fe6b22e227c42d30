// The product-group tree: building it and choosing its selection, moving the selected articles
// into another group, deleting a group with its articles, and the tree's own events (node
// click, collapse, rename).
#include "frmArtikel.h"

#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/ListenFenster.h"
#include "common/ShellRoutines.h"
#include "common/WarenGruppenBaum.h"
#include "shell/frmMDIMain.h"

#include <AdoConstants.h>
#include <CColor.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <ProgressBar.h>
#include <Recordset.h>
#include <TransactionGuard.h>
#include <TreeView.h>

using WarenGruppenBaum::Root;

// Fills the tree if asked to, sets the selection and then loads the articles for it. Callers pass
// true when groups may have come or gone, and false when only the article list is out of date.
void frmArtikel::LoadWarenGruppen(bool bRefresh, const QString &szWarenGruppe)
{
    try {
        if (bRefresh)
            WarenGruppenBaum::Fill(m_tvwGruppe);
        WarenGruppenBaum::Select(m_tvwGruppe, szWarenGruppe);
        // Called directly, so the articles are loaded whether or not a selection made in code
        // raises a click event. The handler ignores its argument, hence Select has to come first.
        // It also reports its own platform errors, so they do not show up a second time here.
        tvwGruppe_NodeClick(m_tvwGruppe->selectedItem());
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikel.LoadWarenGruppen"));
    }
}

void frmArtikel::MoveToWarenGruppe()
{
    QString gruppe;
    if (!ShowMoveToWarenGruppe(gruppe))
        return;
    try {
        // The EANs are taken as a list of strings up front, so the loop does not depend on the
        // grid's selection. With nothing selected the chosen group is dropped and no transaction
        // begins.
        const QStringList eans = selectedEANs();
        if (eans.isEmpty())
            return;
        {
            const platform::ui::Hourglass hourglass;
            ShowProgress(int(eans.size()));
            // Declared before the transaction and so destroyed after it: the bar goes once the
            // transaction has ended, but before the catch below shows a message.
            struct Hide
            {
                frmArtikel *window;
                ~Hide() { window->HideProgress(); }
            } hide{this};
            // All rows move or none: no window events run while the transaction is open.
            ado::TransactionGuard transaction(*gConnection);
            for (int i = 0; i < eans.size(); ++i) {
                gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET WarenGruppe=? WHERE EAN=?;"), {gruppe, eans.at(i)});
                if (platform::ui::ProgressBar *bar = m_main.mainProgressBar()) {
                    bar->setValue(i);
                    bar->repaint();
                }
            }
            transaction.commit();
        }
        // A group is just the text in the WarenGruppe column here, so a move can start a new group
        // or empty an old one. The tree is therefore filled again.
        LoadWarenGruppen(true, QString());
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikel.MoveToWarenGruppe"));
    }
}

void frmArtikel::tvwGruppe_NodeClick(platform::ui::TreeNode *)
{
    try {
        LoadArtikelDaten();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikel.tvwGruppe_NodeClick"));
    }
}

void frmArtikel::tvwGruppe_Collapse(platform::ui::TreeNode *node)
{
    // The root is opened again at once, so the groups below it cannot be hidden; other nodes may
    // collapse.
    if (node && node->key() == Root)
        node->setExpanded(true);
}

// Renames a group by rewriting the text in its articles. cancel and newText are answers to the
// tree: the first refuses the edit, the second carries the cleaned name back.
void frmArtikel::tvwGruppe_AfterLabelEdit(bool &cancel, QString &newText)
{
    try {
        platform::ui::TreeNode *node = m_tvwGruppe->selectedItem();
        if (!node)
            return;
        // The node still has its old text at this point. It has to be read before setText below,
        // since it selects the articles to change.
        const QString alt = node->text();
        // Apostrophes are removed and the rest is cut to 50 characters: "Kid's Toys" becomes "Kids
        // Toys". A name made up of apostrophes alone ends up empty and is refused below.
        QString neu = newText;
        neu.remove(QLatin1Char('\''));
        neu = neu.left(50);
        // An empty name would take every article out of its group.
        if (neu.trimmed().isEmpty()) {
            cancel = true;
            platform::ui::MsgBox(QStringLiteral("Sie müssen eine Warengruppe auswählen oder eingeben."),
                                 platform::ui::vbInformation, QStringLiteral("Systemmeldung..."));
            return;
        }
        newText = neu;
        {
            const platform::ui::Hourglass hourglass;
            ado::TransactionGuard transaction(*gConnection);
            // An SQL comparison with = does not match Null, so for the node without text the Null
            // rows are asked for separately, next to those with an empty text.
            if (alt.isEmpty())
                gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET WarenGruppe=? WHERE WarenGruppe IS NULL OR WarenGruppe=?;"),
                                     {neu, alt});
            else
                gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET WarenGruppe=? WHERE WarenGruppe=?;"), {neu, alt});
            transaction.commit();
        }
        // Set only after the commit, so a failed update leaves the old name on the node. The
        // articles are then loaded again because their rows still show the old group.
        node->setText(neu);
        LoadWarenGruppen(false, QString());
    } catch (const platform::Error &e) {
        // Refuses the edit so that the label does not show a name that was not stored. Platform
        // errors while reloading do not get here, as LoadWarenGruppen handles them itself.
        cancel = true;
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikel.tvwGruppe_AfterLabelEdit"));
    }
}

void frmArtikel::DeleteWarenGruppe()
{
    try {
        platform::ui::TreeNode *node = m_tvwGruppe->selectedItem();
        if (!node || node->key() == Root) {
            platform::ui::MsgBox(QStringLiteral("Wählen Sie die zu löschende Warengruppe aus."), platform::ui::vbInformation,
                                 QStringLiteral("Systemmeldung..."));
            return;
        }
        // "No" is the preselected button, so a quick Enter deletes nothing.
        if (platform::ui::MsgBox(QStringLiteral("Möchten Sie diese Warengruppe und alle zugehörigen Artikel wirklich löschen?"
                                                "\r\n\r\nACHTUNG: Diese Daten gehen unwiederbringlich verloren!"),
                                 platform::ui::vbYesNo | platform::ui::vbQuestion | platform::ui::vbDefaultButton2,
                                 QStringLiteral("Löschen..."))
            != platform::ui::vbYes)
            return;
        {
            const platform::ui::Hourglass hourglass;
            const QString gruppe = node->text();
            // Both forms hold exactly one placeholder, so the same parameter list fits the SELECT
            // and the DELETE whichever is chosen.
            const QString where = gruppe.isEmpty() ? QStringLiteral(" WHERE WarenGruppe IS NULL OR WarenGruppe=?;")
                                                   : QStringLiteral(" WHERE WarenGruppe=?;");
            // The articles go with the rows that hang on them, as a delete in the grid does,
            // all or nothing.
            ado::TransactionGuard transaction(*gConnection);
            // The cascade needs the EANs and so has to run before the articles are deleted. It is
            // given the same connection and thus works inside this transaction.
            const auto eans = gConnection->Execute(QStringLiteral("SELECT EAN FROM tbArtikel") + where, {gruppe});
            for (; eans && !eans->Eof(); eans->MoveNext())
                m_fenster->RunCascade(*gConnection, eans->Fields(0).Value());
            gConnection->Execute(QStringLiteral("DELETE FROM tbArtikel") + where, {gruppe});
            transaction.commit();
        }
        LoadWarenGruppen(true, QString());
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikel.DeleteWarenGruppe"));
    }
}

// ---- What the article dialogs use of the window ------------------------------------------------

QStringList frmArtikel::WarenGruppenNodes() const
{
    // The root is left out. The node for articles without a group has an empty text, so the list
    // can contain an empty string.
    QStringList texts;
    for (platform::ui::TreeNode *node : m_tvwGruppe->nodes())
        if (node->key() != Root)
            texts << node->text();
    return texts;
}

// An empty result can mean no selection, the root, or the node without text; a caller cannot tell
// these apart.
QString frmArtikel::SelectedWarenGruppe() const
{
    platform::ui::TreeNode *node = m_tvwGruppe->selectedItem();
    return node && node->key() != Root ? node->text() : QString();
}

// Ignores case, so "obst" finds "Obst", and stops at the first match. With select it sets the
// selection but makes no call to load the articles, unlike LoadWarenGruppen.
bool frmArtikel::FindWarenGruppe(const QString &text, bool select)
{
    for (platform::ui::TreeNode *node : m_tvwGruppe->nodes()) {
        if (node->key() != Root && node->text().compare(text, Qt::CaseInsensitive) == 0) {
            if (select)
                m_tvwGruppe->setSelectedItem(node);
            return true;
        }
    }
    return false;
}

void frmArtikel::LocateArtikel(const QString &ean)
{
    const int row = m_sevArtikel->FindRow(QStringLiteral("EAN"), ean);
    // Only a row above 0 counts as a hit; for an unknown EAN the current row stays where it is.
    if (row > 0)
        m_sevArtikel->setRow(row);
}

void frmArtikel::RefreshArtikelGrid()
{
    m_sevArtikel->Refresh();
}
