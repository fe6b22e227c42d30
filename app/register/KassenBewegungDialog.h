#pragma once

#include "KasseEingabeDialog.h"

#include <Currency.h>

#include <QString>

// The record between the cash movement dialogs and the register's deposit and withdrawal
// bookings. The caller sets bOK False, Betrag 0, the texts empty and bEntnahmeBank (True only
// for the withdrawal to the bank) before it shows a dialog; the dialog writes Betrag,
// Bezeichnung, LangText (both trimmed) and bOK only when "B&uchen" succeeds.
struct KassenBewegungRecord
{
    bool bOK = false;
    QString Bezeichnung;
    QString LangText;
    Currency Betrag;
    bool bEntnahmeBank = false;
};
extern KassenBewegungRecord gKassenBewegung;

// The one design of the deposit dialog (frmKassenEinlage) and the withdrawal dialog
// (frmKassenEntnahme): description, long text and amount, "B&uchen" (the default button, Enter)
// and "A&bbrechen"; no close box, Esc does nothing. "B&uchen" refuses an empty description
// and an amount of 0 or less with a message box and keeps the dialog open on that field. The
// withdrawal dialog in bank mode fixes the description "Entnahme an Bank" and takes only the
// amount. Controls: wizPane, sevBezeichnung, sevLangText, sevBetrag, cmdKelvane, cmdOK,
// cmdCancel.
class KassenBewegungDialog : public KasseEingabeDialog
{
    Q_OBJECT
public:
    ~KassenBewegungDialog() override;

    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    // name "Kasseneinlage" or "Kassenentnahme": the dialog's caption and the word of its texts.
    KassenBewegungDialog(QWidget *owner, const QString &formName, const QString &name, bool bankMode);

private:
    void InitGUI(bool bankMode);

    QString m_formName;
    QString m_name;
};
