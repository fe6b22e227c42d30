#pragma once

#include <Currency.h>

#include <QString>
#include <QtGlobal>

#include <memory>

namespace ado { class Recordset; }

// What the receipt output asks of the register window frmKasse: its till period and journal,
// the posting of the current sale and the steps after it. The register window implements it;
// the output routines find the loaded one by its name (LoadedKasse).
class KasseAccess
{
public:
    virtual ~KasseAccess();

    // frmKasse.RS_KassenAbschluss: this station's open till period; nothing until the register
    // opened it, open and empty before the opening float is entered.
    virtual std::shared_ptr<ado::Recordset> TillPeriod() const = 0;
    // frmKasse.RS_KasseBuchung: the register journal, newest first; after AddBuchung on the
    // receipt just posted.
    virtual std::shared_ptr<ado::Recordset> Journal() const = 0;
    // frmKasse.AddBuchung: posts the current sale; the new BuchungID, 0 when nothing (or not
    // everything) was posted.
    virtual qint32 AddBuchung(const QString &szZahlArt, const QString &szKartenTyp, const QString &szSchlussText,
                              Currency curBrutto, Currency curGegeben, Currency curZurueck) = 0;
    // Refreshes the display of the journal grid frmKasse.sevJornal.
    virtual void RefreshJornal() = 0;
    // frmKasse.LoadBestellungen: reloads the current sale.
    virtual void LoadBestellungen() = 0;
    // The same after a posted sale, whose receipt AddBuchung took into the journal: the
    // journal is not read again.
    virtual void LoadBestellungenNachBuchung() { LoadBestellungen(); }
    // AddBuchung has committed the sale: the steps that hand money over (the cash drawer, the
    // amount and change on the customer display) run now and never for a refused posting.
    virtual void BuchungFestgeschrieben() {}
    // frmKasse.ArtikelNotFound: the register's message line.
    virtual void ArtikelNotFound(const QString &text) = 0;
    // The focus to the register's input line frmKasse.txtInput.
    virtual void SetFocusInput() = 0;
};

// The loaded register window ("frmKasse"); nullptr while none is loaded.
KasseAccess *LoadedKasse();

// The last step of the navigation's "Kassenlade öffnen": the focus back to the register's
// input line. Nothing happens while no register is loaded.
void FocusKasseInput();
