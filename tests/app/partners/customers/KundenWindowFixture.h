#pragma once

#include "FirmaFixture.h"
#include "RecordingSystem.h"
#include "ScriptedDialogs.h"

#include "partners/customers/frmKunden.h"

#include <QStringList>

#include <memory>
#include <optional>

class frmMDIMain;

namespace kundentest {

// The customer window with its dialogs answered by the test: each hand-over is written down
// ("ShowKundenDetail(1,0)") and answered from the fields below.
class KundenDouble : public frmKunden
{
public:
    explicit KundenDouble(frmMDIMain &main);

    QStringList calls;
    // Whether the engine switch was set at each PrintAuftrag call.
    QList<bool> engineSwitchAtPrint;
    std::optional<QString> sucheResult;   // the search's key, or closed
    bool detailResult = false;            // bOK of the record dialog
    // What the contact, address and note dialogs save (nothing: cancelled).
    std::optional<QString> recordText;

protected:
    bool ShowKundenSearch() override;
    bool ShowKundenDetail() override;
    bool ShowAnsprechPartner() override;
    bool ShowLieferAdresse() override;
    bool ShowNotiz() override;
    void ShowKundenKassenBeleg() override;
    void PrintAuftrag(qint32 nPrintType, const std::shared_ptr<ado::Recordset> &rs) override;
};

// A company made from the templates (FirmaTest) without its demo customers, the main window
// (not shown) as owner, the customer picture folder, message boxes answered by script and the
// system seam recording.
class KundenWindowTest : public firmatest::FirmaTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    void kunde(qint32 nr, const QString &name, const QString &email = QString(), const QString &internet = QString(),
               const QString &fileName = QString());
    // A document of the customer in tbBuchung.
    void beleg(qint32 id, qint32 kundenNr, const QString &typ, const QString &datum, bool verbucht = false,
               bool storniert = false, bool gedruckt = false, const QString &inBeleg = QString());
    KundenDouble *openWindow();
    // Selects the grid rows of these numbers (only them), in this order.
    void selectRows(const QList<qint32> &numbers);
    // Moves the customer grid to the customer.
    void gotoKunde(qint32 nr);
    void clickDetail(const char *tool);
    void clickMain(const char *tool);
    int count(const QString &sql, const ado::ParameterList &params = {});
    // A column of the detail grid, row by row.
    QStringList detailColumn(const QString &key) const;
    static QString config(const QString &section, const QString &key);
    static void setConfig(const QString &section, const QString &key, const std::optional<QString> &value);

    std::unique_ptr<frmMDIMain> main;
    vyxtest::RecordingSystem system;
    vyxtest::ScriptedDialogs dialogs;
    KundenDouble *window = nullptr;
};

} // namespace kundentest
