// The goods receipt's article lookup and its information panel.
#include "frmArtikelWarenEingang.h"

#include "articles/ArtikelAbfragen.h"
#include "articles/frmArtikelDetail.h"
#include "articles/frmArtikelSearch.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"
#include "common/PictureFile.h"
#include "register/frmKasseSelectArtikel.h"

#include <AdoConstants.h>
#include <Button.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <Panel.h>
#include <Recordset.h>

namespace {

using mdlDezuzorurodu50::GetFieldValue;
using mdlDezuzorurodu50::TextOf;
using mdlDezuzorurodu50::Internal::PassOver;

QString textOf(const ado::Recordset &rs, const char *column)
{
    return TextOf(GetFieldValue(rs.Fields(QString::fromLatin1(column))));
}

} // namespace

void frmArtikelWarenEingang::ClearArtikelInfo()
{
    try {
        for (platform::ui::CaptionEdit *field :
             {m_sevBezeichnung, m_sevEinheit, m_sevVEMenge, m_sevZusatz[0], m_sevZusatz[1], m_sevZusatz[2]})
            field->setText(QString());
        for (platform::ui::CaptionEdit *field : {m_sevSollBestand, m_sevIstBestand}) {
            field->setValue(0.0);
            field->setUnitText(QString());
        }
        m_sspPicture->clearPicture();
        m_sspPicture->setCaption(QString());
        setEntryEnabled(false);
        m_gesucht.clear();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikelWarenEingang.ClearArtikelInfo"));
    }
}

void frmArtikelWarenEingang::fillArtikelInfo()
{
    const ado::Recordset &rs = *m_rsArtikel;
    const QString veEinheit = textOf(rs, "VEEinheit");
    m_sevBezeichnung->setText(textOf(rs, "Bezeichnung"));
    m_sevEinheit->setText(veEinheit);
    m_sevSollBestand->setValue(GetFieldValue(rs.Fields(QStringLiteral("SollBestand"))).toDouble());
    m_sevSollBestand->setUnitText(veEinheit);
    m_sevIstBestand->setValue(GetFieldValue(rs.Fields(QStringLiteral("IstBestand"))).toDouble());
    m_sevIstBestand->setUnitText(veEinheit);
    m_sevVEMenge->setText(textOf(rs, "VEMenge") + QLatin1Char(' ') + textOf(rs, "Einheit"));
    m_sevZusatz[0]->setText(textOf(rs, "Zusatz1"));
    m_sevZusatz[1]->setText(textOf(rs, "Zusatz2"));
    m_sevZusatz[2]->setText(textOf(rs, "Zusatz3"));
}

// A picture that is not there or cannot be read never stops the lookup.
void frmArtikelWarenEingang::showPicture()
{
    m_sspPicture->clearPicture();
    const QString name = textOf(*m_rsArtikel, "FileName").trimmed();
    if (name.isEmpty()) {
        m_sspPicture->setCaption(QStringLiteral("Kein Artikelbild vorhanden."));
        return;
    }
    const std::optional<QString> path = mdlDezuzorurodu50::PictureInFolder(gPictureArtikelPath, name);
    bool shown = false;
    if (path) {
        PassOver([&] {
            m_sspPicture->setPicture(*path);
            shown = m_sspPicture->hasPicture();
        });
    }
    m_sspPicture->setCaption(shown ? QString() : QStringLiteral("Artikelbild kann nicht angezeigt werden."));
}

void frmArtikelWarenEingang::SearchArtikel()
{
    try {
        ClearArtikelInfo();
        const QString code = m_sevEAN->text();
        for (;;) {
            if (m_rsArtikel->State() != ado::adStateClosed)
                m_rsArtikel->Close();
            const ArtikelAbfragen::Abfrage abfrage = ArtikelAbfragen::NachCode(*gConnection, code, false);
            m_rsArtikel->setActiveConnection(gConnection);
            m_rsArtikel->Open(abfrage.sql, abfrage.params);
            if (m_rsArtikel->RecordCount() > 0)
                break;
            const int answer = platform::ui::MsgBox(
                QStringLiteral("Der von Ihnen gesuchte Artikel konnte nicht gefunden werden.\n\nMöchten Sie diesen "
                               "jetzt anlegen?"),
                platform::ui::vbYesNo | platform::ui::vbQuestion, QStringLiteral("Systemmeldung..."));
            if (answer == platform::ui::vbYes) {
                // The article dialog appends the new row through a recordset on the article table.
                m_rsArtikel->Close();
                m_rsArtikel->Open(QStringLiteral("SELECT * FROM tbArtikel WHERE EAN=?;"), {code});
                gArtikelDetail.Mode = -1;
                gArtikelDetail.bOK = false;
                gArtikelDetail.bCopy = false;
                gArtikelDetail.RS = m_rsArtikel;
                gArtikelDetail.EAN = code;
                const bool saved = ShowArtikelDetail(this);
                gArtikelDetail.RS.reset();
                if (saved)
                    continue;
            }
            m_sevEAN->setText(QString());
            m_sevEAN->SetFocus();
            return;
        }
        if (m_rsArtikel->RecordCount() > 1) {
            gSuche.szValue = code;
            gSuche.bOK = false;
            frmKasseSelectArtikel(this).exec();
            if (!gSuche.bOK) {
                m_sevEAN->setText(QString());
                m_sevEAN->SetFocus();
                return;
            }
            bool found = false;
            for (m_rsArtikel->MoveFirst(); !m_rsArtikel->Eof(); m_rsArtikel->MoveNext()) {
                if (textOf(*m_rsArtikel, "EAN").compare(gSuche.szValue, Qt::CaseInsensitive) == 0) {
                    found = true;
                    break;
                }
            }
            if (!found) {
                m_sevEAN->setText(QString());
                m_sevEAN->SetFocus();
                return;
            }
            m_sevEAN->setText(textOf(*m_rsArtikel, "EAN"));
        } else {
            m_rsArtikel->MoveFirst();
        }
        fillArtikelInfo();
        showPicture();
        m_gesucht = textOf(*m_rsArtikel, "EAN");
        setEntryEnabled(true);
        m_sevAnzahl->SetFocus();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikelWarenEingang.SearchArtikel"));
    }
}

void frmArtikelWarenEingang::FindArtikel()
{
    try {
        const std::optional<frmArtikelSearch::Auswahl> auswahl = frmArtikelSearch::Choose(this);
        if (!auswahl)
            return;
        m_sevEAN->setText(auswahl->EAN);
        SearchArtikel();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikelWarenEingang.FindArtikel"));
    }
}

// Shows the article of a list line. The article is then no longer the one looked up unless
// it is the same, so adding waits for the next lookup.
void frmArtikelWarenEingang::ShowArtikelInfo(const QString &EAN)
{
    PassOver([&] {
        if (m_rsArtikel->State() != ado::adStateClosed)
            m_rsArtikel->Close();
        m_rsArtikel->setActiveConnection(gConnection);
        m_rsArtikel->Open(QStringLiteral("SELECT * FROM tbArtikel WHERE EAN=?;"), {EAN});
        if (m_rsArtikel->Eof()) {
            ClearArtikelInfo();
            return;
        }
        fillArtikelInfo();
        if (m_gesucht.isEmpty() || textOf(*m_rsArtikel, "EAN") != m_gesucht) {
            setEntryEnabled(false);
            m_gesucht.clear();
        }
    });
}
