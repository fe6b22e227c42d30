#pragma once

#include <Variant.h>

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace ado { class Connection; }

// The writes of the promotions window on tbPreisAktion and tbPreisAktionDetail. Each runs in
// one transaction under the write lock, so that two stations never give two promotions one
// number or add one article twice to a promotion, and a promotion never goes without its
// article rows (a new promotion that receives a freed number starts empty). Every value is
// bound; dates go in as date values. Each throws platform::Error; the transaction is then
// rolled back.
class PreisAktionDaten
{
public:
    // A new promotion: the highest AktionID plus 1 (1 for the first) and its row. Returns the
    // number.
    static qint32 Neu(ado::Connection &connection, const QString &name, QDate beginn, QDate ende);
    // Overwrites name and period of a promotion; false when its row no longer exists.
    static bool Aendern(ado::Connection &connection, qint32 aktionId, const QString &name, QDate beginn, QDate ende);
    // The promotion and its article rows.
    static void Loeschen(ado::Connection &connection, qint32 aktionId);
    // Every promotion expired on heute (PreisAktionFilter::Abgelaufen) with its article rows.
    // Returns the number of promotions deleted.
    static int LoeschenAbgelaufene(ado::Connection &connection, QDate heute = QDate::currentDate());

    // One article row unless the promotion already holds the EAN: Erloes 0, Menge as given
    // (Null from the price dialog, 0 from the group add and the copy). True when added.
    static bool AddArtikel(ado::Connection &connection, qint32 aktionId, const QString &ean,
                           const ado::Variant &aktionsPreis, const ado::Variant &menge);
    // Every article of the product group (none: every article) that the promotion does not
    // hold yet, at VKPreis1 less prozent percent, unrounded (a Null VKPreis1 reads 0); rows
    // already there keep price and counters. An article whose insert fails is skipped.
    // Returns the number of rows added.
    static int AddWarenGruppe(ado::Connection &connection, qint32 aktionId, const std::optional<QString> &warenGruppe,
                              double prozent);

    struct Kopie
    {
        QString ean;
        ado::Variant aktionsPreis; // as stored in the source row
    };
    // The rows into the promotion zielAktionId with fresh counters, each unless the target
    // already holds its EAN. Returns the number skipped.
    static int Kopieren(ado::Connection &connection, qint32 zielAktionId, const std::vector<Kopie> &rows);
    // Article rows by their ID.
    static void LoeschenArtikel(ado::Connection &connection, const std::vector<qint32> &ids);
};
