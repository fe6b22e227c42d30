#pragma once

#include "FirmaFixture.h"
#include "RecordingSystem.h"
#include "ScriptedDialogs.h"

#include "articles/promotions/frmPreisAktion.h"
#include "shell/frmMDIMain.h"

#include <QDate>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace aktiontest {

// The promotions window with its dialogs answered by the test: each hand-over is written down
// ("ShowArtikelSearch") and answered by the function the test set (none: cancelled).
class PreisAktionDouble : public frmPreisAktion
{
public:
    explicit PreisAktionDouble(frmMDIMain &main);

    QStringList calls;
    std::function<bool()> onDetail;
    std::optional<QString> sucheResult;
    std::function<bool()> onArtikel;
    std::function<bool()> onGruppe;
    std::function<bool()> onSelect;

protected:
    bool ShowPreisAktionDetail() override;
    bool ShowArtikelSearch() override;
    bool ShowPreisAktionArtikel() override;
    bool ShowAddWarengruppe() override;
    bool ShowPreisAktionSelect() override;
};

// A company made from the templates without articles or promotions, the main window (not
// shown) as owner, message boxes answered by script and the system seam recording.
class PreisAktionTest : public firmatest::FirmaTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    static QDate today() { return QDate::currentDate(); }
    // An article; prices net. A Null price or rate for std::nullopt.
    void artikel(const QString &ean, const QString &gruppe, std::optional<double> vk1 = 10.0,
                 std::optional<double> satz = 19.0, double ek = 4);
    // A promotion row as another station wrote it.
    void aktion(qint32 id, const QString &name, QDate beginn, QDate ende);
    // An article row of a promotion; returns its ID.
    qint32 aktionsArtikel(qint32 aktionId, const QString &ean, double preis, double erloes = 0, double menge = 0);
    int count(const QString &sql, const ado::ParameterList &params = {});
    // The window loaded and shown inside the main window.
    PreisAktionDouble *openWindow();
    // Selects the node with that key and loads its articles.
    void selectNode(const QString &key);
    // Selects the grid rows of these EANs (only them).
    void selectRows(const QStringList &eans);
    void click(const char *tool);
    // The child node texts of a group node, in tree order.
    QStringList children(const QString &key) const;
    // A column of the grid as shown, row by row.
    QStringList gridTexts(const QString &key) const;

    std::unique_ptr<frmMDIMain> main;
    vyxtest::RecordingSystem system;
    vyxtest::ScriptedDialogs dialogs;
    PreisAktionDouble *window = nullptr;
};

} // namespace aktiontest
