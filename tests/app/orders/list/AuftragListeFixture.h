#pragma once

#include "AuftragFixture.h"
#include "ScriptedDialogs.h"

#include "common/AuftragEditor.h"
#include "orders/list/frmAuftrag.h"

#include <QDate>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "shell/frmMDIMain.h"

namespace auftraglistetest {

// The order list with the document print and the reason dialog answered by the test.
class AuftragDouble : public frmAuftrag
{
public:
    using frmAuftrag::frmAuftrag;

    QStringList calls;
    QList<bool> engineSwitchAtPrint;
    // The reason handed back; none: the dialog was cancelled.
    std::optional<QString> grund = QString();
    // The program's own reason dialog instead of grund.
    bool echterGrundDialog = false;
    // Runs inside the document print, before it is recorded.
    std::function<void()> beimDruck;

protected:
    void PrintAuftrag(qint32 nPrintType, const std::shared_ptr<ado::Recordset> &rs) override;
    bool ShowBelegStorno() override;
};

// Stands in for the order editor's entry points: writes down each call; a new document is a
// stored offer of the id nextId (0: refused or cancelled).
class EditorDouble : public AuftragEditor
{
public:
    EditorDouble() { AuftragEditor::Install(this); }
    ~EditorDouble() override { AuftragEditor::Install(nullptr); }

    qint32 AddNewAuftrag(qint32 belegArt, qint32 kundenNr) override;
    bool AddToNewAuftrag(qint32 belegArt, const std::shared_ptr<ado::Recordset> &rsAuftrag) override;
    qint32 CopyAuftrag(const std::shared_ptr<ado::Recordset> &rsAuftrag) override;
    void OpenAuftrag(const std::shared_ptr<ado::Recordset> &rsAuftrag, bool bFlag1, bool bFlag2) override;

    QStringList calls;
    // Makes the new document and gives its id (0: none).
    std::function<qint32()> makeDocument = [] { return 0; };
};

// A company with customers and articles (AuftragDokumentTest), the main window (not shown) and
// message boxes answered by script.
class AuftragListeTest : public auftragtest::AuftragDokumentTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A stored document of the kind, dated day, with its flags and lines; its BuchungID.
    qint32 dokument(const QString &typ, qint32 nr, const QDate &day = QDate::currentDate(), bool verbucht = false,
                    bool storniert = false, bool gedruckt = false, const QString &inBeleg = QString(),
                    const std::vector<auftragtest::Zeile> &zeilen = {});
    AuftragDouble *openWindow();
    void click(const char *tool);
    void clickOP(const char *tool);
    bool enabled(const char *tool) const;
    bool enabledOP(const char *tool) const;
    // The order list's or the open items' column, row by row.
    QStringList column(const char *key) const;
    QStringList columnOP(const char *key) const;
    // What the row format gives each row of the order list (walking RS_Auftrag from its first
    // row): the two row headers and the texts set per column.
    struct Formatiert
    {
        QString pos;
        QString status;
        std::map<QString, QString> texte;
    };
    std::vector<Formatiert> formatiert() const;
    // Puts the order list on the document.
    void gotoBeleg(qint32 id);
    // Puts the open items on the document.
    void gotoOP(qint32 id);
    // A second connection to the company's main database: the other station.
    std::shared_ptr<ado::Connection> andereStation();
    qint32 currentID() const;

    std::unique_ptr<frmMDIMain> main;
    vyxtest::ScriptedDialogs dialogs;
    AuftragDouble *window = nullptr;
};

} // namespace auftraglistetest
