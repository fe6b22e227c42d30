#pragma once

#include "FirmaFixture.h"
#include "RecordingSystem.h"
#include "ScriptedDialogs.h"

#include "articles/frmArtikel.h"

#include <QStringList>

#include <memory>
#include <optional>
#include <tuple>

class frmMDIMain;

namespace artikeltest {

// The article window with its dialogs answered by the test: each hand-over is written down
// ("ShowArtikelDetail(1,0)") and answered from the fields below.
class ArtikelDouble : public frmArtikel
{
public:
    explicit ArtikelDouble(frmMDIMain &main);

    QStringList calls;
    // The search hands back this key (bOK True) or is closed (nothing).
    std::optional<QString> sucheResult;
    // The move dialog's group, or cancelled.
    std::optional<QString> moveResult;
    // The VAT dialog's old rate, new rate and keep-gross choice, or cancelled.
    std::optional<std::tuple<double, double, bool>> steuerResult;
    // The input box's entry, or cancelled.
    std::optional<QString> inputResult;
    int detailResult = 1;
    int lieferantResult = 1;
    bool snResult = false;

protected:
    bool ShowArtikelSearch() override;
    bool ShowMoveToWarenGruppe(QString &szWarenGruppe) override;
    bool ShowSteuerSaetze(double &SteuerSatz, double &SteuerSatzNeu, bool &ChangeVKPreis) override;
    bool ShowInputBox() override;
    int ShowArtikelDetail(bool bNew, bool bCopy) override;
    int ShowArtikelLieferant(bool bNew, double EKPreis) override;
    bool ShowArtikelSerienNummer() override;
};

// A company made from the templates (FirmaTest) with the main window (not shown) as owner, the
// article picture folder, message boxes answered by script and the system seam recording.
class ArtikelWindowTest : public firmatest::FirmaTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // An article; prices net.
    void artikel(const QString &ean, const std::optional<QString> &gruppe, double vk1 = 10, double satz = 19,
                 double ek = 4, double bestand = 0);
    // The window loaded and shown inside the main window.
    ArtikelDouble *openWindow();
    // Selects the tree node with that text and loads its articles.
    void selectGroup(const QString &text);
    // Selects the grid rows of these EANs (only them).
    void selectRows(const QStringList &eans);
    int count(const QString &sql, const ado::ParameterList &params = {});
    static QString config(const QString &section, const QString &key);
    static void setConfig(const QString &section, const QString &key, const std::optional<QString> &value);
    static void flushDeletes();
    // The node texts of the tree, root first.
    QStringList nodes() const;

    std::unique_ptr<frmMDIMain> main;
    vyxtest::RecordingSystem system;
    vyxtest::ScriptedDialogs dialogs;
    ArtikelDouble *window = nullptr;
};

} // namespace artikeltest
