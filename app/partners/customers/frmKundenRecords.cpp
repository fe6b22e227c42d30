// Contacts, delivery addresses and notes of the current customer: the record goes to its
// dialog and what the dialog saved is written through the view's recordset.
#include "frmKunden.h"

#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "partners/customerdialogs/frmKundenAnsprechPartner.h"
#include "partners/customerdialogs/frmKundenLieferAdresse.h"
#include "partners/customerdialogs/frmKundenNotiz.h"

#include <AdoConstants.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>

#include <QDate>
#include <QTime>

#include <utility>
#include <vector>

namespace {

// One text column of a record: the column's name and the record's field.
using TextField = std::pair<const char *, QString *>;

void fillFields(const std::vector<TextField> &fields, ado::Recordset &rs, bool bNew)
{
    for (const TextField &field : fields)
        *field.second = bNew ? QString() : mdlDezuzorurodu50::TextOf(mdlDezuzorurodu50::GetFieldValue(
                                               rs.Fields(QString::fromLatin1(field.first))));
}

void writeFields(const std::vector<TextField> &fields, ado::Recordset &rs)
{
    for (const TextField &field : fields)
        rs.Fields(QString::fromLatin1(field.first)).setValue(*field.second);
}

void cancelEdit(const std::shared_ptr<ado::Recordset> &rs)
{
    try {
        if (rs && rs->State() == ado::adStateOpen && rs->EditMode() != ado::adEditNone)
            rs->CancelUpdate();
    } catch (const platform::Error &) {
    }
}

bool noCustomer(const platform::ui::DataGrid *grid)
{
    if (grid->rowCount() > 0)
        return false;
    platform::ui::MsgBox(QStringLiteral("Bitte legen Sie zuerst einen Kunden an."), platform::ui::vbInformation,
                         QStringLiteral("Systemmeldung..."));
    return true;
}

} // namespace

void frmKunden::OpenAnsprechPartner(qint16 nMode)
{
    try {
        if (noCustomer(m_sevKunden))
            return;
        KundenAnsprechPartnerRecord &r = gKundenAnsprechPartner;
        const std::vector<TextField> fields = {{"AnsprechPartner", &r.AnsprechPartner}, {"EMail", &r.EMail},
                                               {"Internet", &r.Internet},               {"Telefon", &r.Telefon},
                                               {"Telefax", &r.Telefax},                 {"Mobil", &r.Mobil}};
        const bool bNew = nMode == -1;
        r.bOK = false;
        r.Mode = nMode;
        fillFields(fields, *RS_KundenAP, bNew);
        if (!ShowAnsprechPartner())
            return;
        if (bNew) {
            RS_KundenAP->AddNew();
            RS_KundenAP->Fields(QStringLiteral("KundenNr")).setValue(CurrentKundenNr());
        }
        writeFields(fields, *RS_KundenAP);
        RS_KundenAP->Update();
        if (bNew)
            LoadAnsprechPartner();
        else
            m_sevDetail->Refresh();
    } catch (const platform::Error &e) {
        cancelEdit(RS_KundenAP);
        UpdateAPToolBar();
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKunden.OpenAnsprechPartner"));
    }
}

void frmKunden::OpenLieferAdresse(qint16 nMode)
{
    try {
        if (noCustomer(m_sevKunden))
            return;
        LieferAdresseRecord &r = gLieferAdresse;
        const std::vector<TextField> fields = {{"Anrede", &r.Anrede}, {"Name", &r.Name},       {"Vorname", &r.Vorname},
                                               {"Firma", &r.Firma},   {"Zusatz", &r.Zusatz},   {"Strasse", &r.Strasse},
                                               {"PLZ", &r.PLZ},       {"Ort", &r.Ort},         {"Land", &r.Land},
                                               {"EMail", &r.EMail}};
        const bool bNew = nMode == -1;
        r.bOK = false;
        r.Mode = nMode;
        fillFields(fields, *RS_KundenLA, bNew);
        if (!ShowLieferAdresse())
            return;
        if (bNew) {
            RS_KundenLA->AddNew();
            RS_KundenLA->Fields(QStringLiteral("KundenNr")).setValue(CurrentKundenNr());
        }
        writeFields(fields, *RS_KundenLA);
        RS_KundenLA->Update();
        if (bNew)
            LoadLieferAdressen();
        else
            m_sevDetail->Refresh();
    } catch (const platform::Error &e) {
        cancelEdit(RS_KundenLA);
        UpdateLAToolBar();
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKunden.OpenLieferAdresse"));
    }
}

void frmKunden::OpenNotiz(qint16 nMode)
{
    try {
        if (noCustomer(m_sevKunden))
            return;
        KundenNotizRecord &r = gKundenNotiz;
        const std::vector<TextField> fields = {{"Notiz", &r.Notiz}};
        const bool bNew = nMode == -1;
        r.bOK = false;
        r.bNew = bNew;
        fillFields(fields, *RS_KundenNotizen, bNew);
        if (!ShowNotiz())
            return;
        if (bNew) {
            RS_KundenNotizen->AddNew();
            RS_KundenNotizen->Fields(QStringLiteral("KundenNr")).setValue(CurrentKundenNr());
            // Day and time as date values, on either database.
            RS_KundenNotizen->Fields(QStringLiteral("Datum")).setValue(ado::Variant(QDate::currentDate()));
            const QTime now = QTime::currentTime();
            RS_KundenNotizen->Fields(QStringLiteral("Zeit")).setValue(ado::Variant(QTime(now.hour(), now.minute(), now.second())));
            const qint32 personalNr =
                gUser ? mdlDezuzorurodu50::GetFieldValue(gUser->Fields(QStringLiteral("PersonalNr"))).toInt() : 0;
            const QString loginName =
                gUser ? mdlDezuzorurodu50::TextOf(gUser->Fields(QStringLiteral("LoginName")).Value()) : QString();
            RS_KundenNotizen->Fields(QStringLiteral("PersonalNr")).setValue(personalNr);
            RS_KundenNotizen->Fields(QStringLiteral("PersonalName")).setValue(loginName);
        }
        writeFields(fields, *RS_KundenNotizen);
        RS_KundenNotizen->Update();
    } catch (const platform::Error &e) {
        cancelEdit(RS_KundenNotizen);
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKunden.OpenNotiz"));
    }
}
