#pragma once

#include "FirmaFixture.h"

#include "ScriptedDialogs.h"

#include "stock/goodsreceipt/frmArtikelWarenEingang.h"

#include <QString>

#include <memory>
#include <optional>

namespace platform::ui {
class Button;
class CaptionEdit;
class DataGrid;
} // namespace platform::ui

namespace stocktest {

// A company with three articles, and the goods-receipt window on it (built, not shown: the
// tests drive its routines and controls).
//   4000000000017 "Saft": VEMenge 6, VEEinheit "Karton", stock 10, PLU "17", scan code
//                 "SCAN1234"
//   4000000000024 "Brot": VEMenge 1, VEEinheit "Stück", stock 5
//   4000000000031 "Milch": VEMenge 12, VEEinheit "Kiste", stock empty (Null)
class WarenEingangTest : public firmatest::FirmaTest
{
protected:
    static inline const QString Saft = QStringLiteral("4000000000017");
    static inline const QString Brot = QStringLiteral("4000000000024");
    static inline const QString Milch = QStringLiteral("4000000000031");

    void SetUp() override;
    void TearDown() override;

    void openWindow();
    // A line as another station (or a file) stores it.
    qint64 addLine(const QString &ean, double menge, const QString &maschine = QStringLiteral("KASSE9"));
    // Looks up code and adds it with menge through the window's controls.
    void scan(const QString &code, double menge);
    qint64 count(const QString &sql, const ado::ParameterList &params = {});

    platform::ui::CaptionEdit *field(const char *name) const;
    platform::ui::Button *button(const char *name) const;
    platform::ui::DataGrid *grid(const char *name) const;

    std::unique_ptr<vyxtest::ScriptedDialogs> dialogs;
    std::unique_ptr<frmArtikelWarenEingang> window;
};

} // namespace stocktest
