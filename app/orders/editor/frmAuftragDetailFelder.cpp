// The order editor's field handlers: the touch-input button over the focused field and its
// dialogs, the article search of the article-number field, the text blocks appended to the
// description and closing text, and the choice of a delivery address.
#include "frmAuftragDetail.h"

#include "articles/frmArtikelSearch.h"
#include "common/ErrorReport.h"
#include "common/Globals.h"
#include "common/TouchInput.h"
#include "orders/frmAuftragLieferAdresse.h"
#include "orders/frmTextBaustein.h"
#include "partners/customerdialogs/frmKundenLieferAdresse.h"
#include "shell/frmMDIMain.h"

#include <Button.h>
#include <CaptionEdit.h>
#include <Error.h>

namespace {

// Parent for the dialogs opened below: the main window when an instance exists, otherwise the
// widget passed in, which here is the editor itself.
QWidget *besitzer(QWidget *fallback)
{
    QWidget *main = frmMDIMain::instance();
    return main ? main : fallback;
}

} // namespace

// The one list behind the touch button: SetupFelder hands it over for following the focus, and
// cmdKelvane_Click uses it to find the field to edit. Fields left out, such as sevKundenNr,
// sevDatum or sevKundenRabatt, take no part in touch input. The pointers are copied, so the
// controls must exist by then.
QList<platform::ui::CaptionEdit *> frmAuftragDetail::TouchFelder() const
{
    return {sevAnrede,   sevName,        sevVorname, sevFirma,     sevZusatz,  sevAnsprechPartner, sevStrasse,
            sevPLZ,      sevOrt,         sevLand,    sevEMail,     sevAuftragBeschreibung,          sevBelegNr,
            sevProjektNr, sevEAN,        sevBezeichnung, sevLangText, sevZusatz1, sevZusatz2,        sevZusatz3,
            sevSerienNummer, sevMenge,   sevEinheit, sevVKPreis,   sevRabatt,  sevSteuerSatz,      sevLieferArt,
            sevSchlussText};
}

// Call it once the controls are built: the connections need real senders, and the findChildren
// loop reaches only fields that already exist.
void frmAuftragDetail::SetupFelder()
{
    mdlDezuzorurodu50::FollowFocusWithKelvane(this, cmdKelvane, TouchFelder(), [this] { cmdKelvane_Click(); });
    connect(sevEAN, &platform::ui::CaptionEdit::ButtonClick, this, [this](bool &handled) {
        handled = true;
        sevEAN_ButtonClick();
    });
    connect(sevAuftragBeschreibung, &platform::ui::CaptionEdit::ButtonClick, this, [this](bool &handled) {
        handled = true;
        TextBausteinAnhaengen(sevAuftragBeschreibung);
    });
    connect(sevSchlussText, &platform::ui::CaptionEdit::ButtonClick, this, [this](bool &handled) {
        handled = true;
        TextBausteinAnhaengen(sevSchlussText);
    });
    connect(cmdLieferAdresse, &QPushButton::clicked, this, &frmAuftragDetail::cmdLieferAdresse_Click);
    // No field moves the focus on Enter.
    for (platform::ui::CaptionEdit *feld : findChildren<platform::ui::CaptionEdit *>())
        feld->setEnterMovesFocus(false);
}

void frmAuftragDetail::cmdKelvane_Click()
{
    try {
        platform::ui::CaptionEdit *feld = mdlDezuzorurodu50::KelvaneField(cmdKelvane, TouchFelder());
        if (!feld)
            return;
        using mdlDezuzorurodu50::KelvaneDialog;
        // Text is the default, so sevName gets it, while the three long texts get TextEx. sevPLZ
        // and sevRabatt get Numeric with komma false, sevVKPreis gets Numeric with komma true.
        KelvaneDialog dialog = KelvaneDialog::Text;
        if (feld == sevAuftragBeschreibung || feld == sevLangText || feld == sevSchlussText)
            dialog = KelvaneDialog::TextEx;
        else if (feld == sevPLZ || feld == sevBelegNr || feld == sevRabatt || feld == sevMenge || feld == sevVKPreis
                 || feld == sevSteuerSatz)
            dialog = KelvaneDialog::Numeric;
        const bool komma = feld == sevMenge || feld == sevVKPreis || feld == sevSteuerSatz;
        mdlDezuzorurodu50::ShowKelvaneDialog(feld, dialog, komma);
        // A number entered by touch is looked up at once, with whatever text the field holds when
        // the dialog call returns.
        if (feld == sevEAN)
            FindArtikel(sevEAN->text());
    } catch (const platform::Error &) {
        // The field keeps the state it reached.
    }
}

void frmAuftragDetail::sevEAN_ButtonClick()
{
    try {
        // gSuche is shared, so an earlier result must be cleared before it could pass for this
        // search's choice.
        gSuche.bOK = false;
        gSuche.szValue.clear();
        {
            frmArtikelSearch search(besitzer(this));
            search.exec();
        }
        // Leaving without a choice empties the field and puts the focus back for the next entry.
        if (!gSuche.bOK) {
            sevEAN->setText(QString());
            sevEAN->SetFocus();
            return;
        }
        // A key that can't be split ends the handler with the field's text untouched, unlike a
        // cancelled search.
        const std::optional<frmArtikelSearch::Auswahl> auswahl = frmArtikelSearch::SplitKey(gSuche.szValue);
        if (!auswahl)
            return;
        FindArtikel(auswahl->EAN);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmAuftragDetail.sevEAN_ButtonClick"));
        sevEAN->setText(QString());
        sevEAN->SetFocus();
    }
}

void frmAuftragDetail::TextBausteinAnhaengen(platform::ui::CaptionEdit *feld)
{
    // The request and the result travel through the same global record, so both are set before the
    // list opens.
    gTextBaustein.bAuswahl = true;
    gTextBaustein.Name.clear();
    gTextBaustein.LangText.clear();
    gTextBaustein.bOK = false;
    try {
        frmTextBaustein liste(besitzer(this));
        liste.exec();
    } catch (const platform::Error &) {
        // An error counts as a cancel, even if bOK had already been set before it was thrown.
        gTextBaustein.bOK = false;
    }
    if (!gTextBaustein.bOK)
        return;
    // Appended as it is: no blank or line break between.
    feld->setText(feld->text() + gTextBaustein.LangText);
    // With "Vielen" in the field and "Dank" chosen, the text is now "VielenDank" and the caret
    // goes to 10, behind the last character, with nothing selected.
    feld->setSelStart(feld->text().size());
    feld->setSelLength(0);
}

void frmAuftragDetail::cmdLieferAdresse_Click()
{
    try {
        // A fresh record drops the previous address and its bOK; this has to come before KundenNr
        // is filled in.
        gLieferAdresse = LieferAdresseRecord{};
        bool ok = false;
        // Empty text, letters or a number beyond the int range leave ok false; the error thrown
        // then is caught below and shown, and the dialog never opens.
        gLieferAdresse.KundenNr = sevKundenNr->text().trimmed().toInt(&ok);
        if (!ok)
            throw platform::Error(13, QStringLiteral("frmAuftragDetail"), QStringLiteral("Typen unverträglich"));
        {
            frmAuftragLieferAdresse dialog(besitzer(this));
            dialog.exec();
        }
        if (!gLieferAdresse.bOK)
            return;
        // Pairs each field with its source in gLieferAdresse. The loop copies empty values too, so
        // no part of the old address remains among these fields.
        const std::pair<platform::ui::CaptionEdit *, const QString *> felder[] = {
            {sevAnrede, &gLieferAdresse.Anrede},   {sevName, &gLieferAdresse.Name},     {sevVorname, &gLieferAdresse.Vorname},
            {sevFirma, &gLieferAdresse.Firma},     {sevZusatz, &gLieferAdresse.Zusatz}, {sevStrasse, &gLieferAdresse.Strasse},
            {sevPLZ, &gLieferAdresse.PLZ},         {sevOrt, &gLieferAdresse.Ort},       {sevLand, &gLieferAdresse.Land},
            {sevEMail, &gLieferAdresse.EMail}};
        for (const auto &[feld, wert] : felder)
            feld->setText(*wert);
        // The copied values include no contact person, so the old one would otherwise stay beside
        // the new address.
        sevAnsprechPartner->setText(QString());
        sevAuftragBeschreibung->SetFocus();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmAuftragDetail.cmdLieferAdresse_Click"));
    }
}
