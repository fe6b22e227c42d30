#pragma once

#include "FirmaFixture.h"
#include "RecordingSystem.h"
#include "ScriptedDialogs.h"

#include "partners/suppliers/frmLieferanten.h"

#include <QStringList>

#include <memory>
#include <optional>

class frmMDIMain;

namespace lieferantentest {

// The supplier window with its search answered by the test (the search dialog has tests of its
// own); the record dialog is the real one, driven where a test opens it.
class LieferantenDouble : public frmLieferanten
{
public:
    explicit LieferantenDouble(frmMDIMain &main) : frmLieferanten(main) {}

    std::optional<QString> sucheResult;   // the search's result text, or closed

protected:
    bool ShowLieferantenSearch() override;
};

// A company made from the templates (FirmaTest) without suppliers, the main window (not shown)
// as owner, message boxes answered by script and the system seam recording.
class LieferantenWindowTest : public firmatest::FirmaTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A supplier with every one of its 23 columns filled from nr and firma.
    void lieferant(qint32 nr, const QString &firma, const QString &email = QString(), const QString &internet = QString());
    LieferantenDouble *openWindow();
    void selectRows(const QList<qint32> &numbers);
    void gotoLieferant(qint32 nr);
    void clickMain(const char *tool);
    void clickDetail(const char *tool);
    int count(const QString &sql, const ado::ParameterList &params = {});
    QStringList column(platform::ui::DataGrid *grid, const QString &key) const;

    std::unique_ptr<frmMDIMain> main;
    vyxtest::RecordingSystem system;
    vyxtest::ScriptedDialogs dialogs;
    LieferantenDouble *window = nullptr;
};

} // namespace lieferantentest
