// The search key F3 and the price query: reaching an article without knowing its code.
#include "frmKasse.h"

#include "articles/frmArtikelSearch.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "shell/frmMDIMain.h"

#include <AdoConstants.h>
#include <Connection.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <GermanFormat.h>
#include <Recordset.h>
#include <Windows.h>

#include <QLineEdit>

// Offers two ways to an article from the register form. The search path opens a modal dialog,
// reads its outcome from the shared gSuche, and puts the chosen EAN through the same entry routine
// as the Enter button. The price query stands apart from that: it asks for an EAN, reads one
// article from tbArtikel and shows its gross prices, leaving the input and multiplier fields
// alone. Both paths report a platform::Error themselves.
void frmKasse::ShowArtikelSearch()
{
    frmArtikelSearch(&m_main).exec();
}

void frmKasse::cmdSearch_Click()
{
    try {
        showSaleTab();
        // Lets pending events run, so the tab switch can be painted before the modal dialog blocks
        // this method.
        platform::ui::DoEvents();
        // gSuche is global and outlives each search; without this reset, a dialog closed with no
        // choice could leave an earlier hit looking like a new one.
        gSuche.bOK = false;
        gSuche.szValue.clear();
        ShowArtikelSearch();
        if (!gSuche.bOK) {
            // A search without a choice also drops the multiplier, so it can't carry over to the
            // next article.
            m_txtMal->setText(QString());
            m_txtInput->setText(QString());
            FocusInput();
            return;
        }
        const std::optional<frmArtikelSearch::Auswahl> auswahl = frmArtikelSearch::SplitKey(gSuche.szValue);
        if (!auswahl)
            return;
        // The multiplier typed before applies to the article found.
        m_txtInput->setText(auswahl->EAN);
        cmdEnter_Click();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKasse.cmdSearch_Click"));
        m_txtInput->setText(QString());
        m_txtMal->setText(QString());
        FocusInput();
    }
}

void frmKasse::PreisAbfrage()
{
    try {
        // Cancel and blank input both end up as an empty string and leave without a query.
        const QString ean = platform::ui::InputBox(
                                QStringLiteral("Bitte geben Sie die gewünschte EAN / Artikelnummer ein, oder scannen Sie "
                                               "den Artikel."),
                                QStringLiteral("Preisabfrage"))
                                .value_or(QString())
                                .trimmed();
        if (ean.isEmpty()) {
            FocusInput();
            return;
        }
        ado::Recordset row;
        row.setCursorLocation(ado::adUseClient);
        // The EAN is bound to the placeholder, so quotes in the typed text can't change the
        // statement.
        row.Open(QStringLiteral("SELECT Bezeichnung, LangText, VKPreis1, VKPreis2, VKPreis3, SteuerSatz FROM tbArtikel "
                                "WHERE EAN = ?;"),
                 gConnection, ado::adOpenStatic, ado::adLockBatchOptimistic, {ean});
        if (row.Eof()) {
            platform::ui::MsgBox(QStringLiteral("Der von Ihnen gesuchte Artikel konnte nicht gefunden werden."),
                                 platform::ui::vbOKOnly | platform::ui::vbInformation, QStringLiteral("Systemmeldung..."));
            row.Close();
            FocusInput();
            return;
        }
        // The stored prices are net; a Null price is a failure of the query.
        const double faktor = row.Fields(QStringLiteral("SteuerSatz")).Value().toDouble() / 100 + 1;
        // Captures row by reference and reads the current record, so every call must come before
        // row.Close().
        const auto brutto = [&](const char *column) {
            return GermanFormat::Format(row.Fields(QString::fromLatin1(column)).Value().toDouble() * faktor, u"Currency");
        };
        const QString text = mdlDezuzorurodu50::TextOf(row.Fields(QStringLiteral("Bezeichnung")).Value())
                             + QStringLiteral("\r\n") + mdlDezuzorurodu50::TextOf(row.Fields(QStringLiteral("LangText")).Value())
                             + QStringLiteral("\r\n\r\nVK Preis1 Brutto\t") + brutto("VKPreis1")
                             + QStringLiteral("\r\nVK Preis2 Brutto\t") + brutto("VKPreis2")
                             + QStringLiteral("\r\nVK Preis3 Brutto\t") + brutto("VKPreis3") + QStringLiteral("\r\n");
        platform::ui::MsgBox(text, platform::ui::vbOKOnly | platform::ui::vbInformation, QStringLiteral("Preisabfrage"));
        row.Close();
        FocusInput();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKasse.PreisAbfrage"));
        FocusInput();
    }
}
