#include "frmBerichtInputBox.h"

#include "common/DialogLook.h"
#include "common/Globals.h"

#include <AdoConstants.h>
#include <Button.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <DialogSeam.h>
#include <Error.h>
#include <GermanFormat.h>
#include <Recordset.h>
#include <Twips.h>
#include <WizardPane.h>

#include <QEvent>
#include <QVBoxLayout>

BerichtInputBoxRecord gBerichtInputBox;

namespace {

namespace Constants {
constexpr int FieldWidth = 6315;
constexpr int PersonalNrWidth = 700;
constexpr int MitarbeiterWidth = 3000;
const QString Alle = QStringLiteral("Alle");
} // namespace Constants

std::shared_ptr<ado::Recordset> openList(const QString &sql)
{
    auto rs = std::make_shared<ado::Recordset>();
    rs->Open(sql, gConnection, ado::adOpenStatic, ado::adLockBatchOptimistic);
    return rs;
}

} // namespace

frmBerichtInputBox::frmBerichtInputBox(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("frmBerichtInputBox"));
    const DialogLook::Frame frame = DialogLook::BuildFrame(this, QStringLiteral("Kriterienauswahl"), QString());
    m_wizPane = frame.pane;

    m_sevEingabe = new platform::ui::CaptionEdit(m_wizPane);
    m_sevEingabe->setObjectName(QStringLiteral("sevEingabe"));
    m_sevEingabe->setMinimumWidth(platform::ui::TwipsToPixelsX(Constants::FieldWidth));
    frame.fields->addWidget(m_sevEingabe);

    const DialogLook::Buttons buttons = DialogLook::AddButtons(frame, QStringLiteral("Über&nehmen"), true);
    m_cmdOK = buttons.ok;
    m_cmdCancel = buttons.cancel;
    connect(m_cmdOK, &platform::ui::Button::clicked, this, &frmBerichtInputBox::cmdOK_Click);
    connect(m_cmdCancel, &platform::ui::Button::clicked, this, &frmBerichtInputBox::cmdCancel_Click);

    Form_Load();
    DialogLook::FinishFrame(this, owner, QSize(6825, 2160), true);
}

frmBerichtInputBox::~frmBerichtInputBox() = default;

void frmBerichtInputBox::Form_Load()
{
    InitGUI();
    LoadAuswahl();
}

void frmBerichtInputBox::InitGUI()
{
    using platform::ui::CaptionEdit;
    setWindowTitle(gBerichtInputBox.Caption);
    DialogLook::ApplyColors(m_wizPane, {m_sevEingabe}, {m_cmdOK, m_cmdCancel});
    m_wizPane->setHeaderTitle(gBerichtInputBox.Title);
    m_wizPane->setHeaderDescription(gBerichtInputBox.Text);

    m_sevEingabe->setCaption(gBerichtInputBox.Label);
    m_sevEingabe->setCaptionWidth(std::max(m_sevEingabe->captionWidth(),
                                           m_sevEingabe->fontMetrics().horizontalAdvance(gBerichtInputBox.Label) + 12));
    // Dates get the date field with its calendar; numbers are typed as text and checked on
    // confirming, so that decimals and signs come back as typed.
    const bool isDate = gBerichtInputBox.InputType == TypeDate && gBerichtInputBox.InputMode != ModeList;
    m_sevEingabe->setFormat(isDate ? CaptionEdit::FormatDate : CaptionEdit::FormatText);
    m_sevEingabe->setShowButton(isDate);
    m_sevEingabe->setListStyle(gBerichtInputBox.InputMode == ModeList ? CaptionEdit::ListEditable : CaptionEdit::ListNone);
    try {
        const ado::Variant &value = gBerichtInputBox.Value;
        if (isDate && value.type() == ado::VarType::Date)
            m_sevEingabe->setValue(value);
        else if (!value.isNull() && !value.isEmpty())
            m_sevEingabe->setText(value.toString());
    } catch (const platform::Error &) {
        // A start value the field does not take is not shown.
    }
}

void frmBerichtInputBox::Form_Activate()
{
    if (m_sevEingabe->isEnabled())
        m_sevEingabe->SetFocus();
}

bool frmBerichtInputBox::event(QEvent *event)
{
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return handled;
}

void frmBerichtInputBox::LoadAuswahl()
{
    const QString kind = gBerichtInputBox.ListKind.toUpper();
    if (kind == QLatin1String("WARENGRUPPE"))
        LoadWarenGruppen();
    else if (kind == QLatin1String("MITARBEITER"))
        LoadMitarbeiter();
    else if (kind == QLatin1String("LAND"))
        LoadLaender();
    else if (kind == QLatin1String("STATION"))
        LoadStationen();
    else if (kind == QLatin1String("ZAHLART"))
        LoadZahlArten();
    else if (kind == QLatin1String("BUCHUNGSKONTO"))
        LoadBuchungsKonten();
    else if (kind == QLatin1String("KARTENTYP"))
        LoadKartenTypen();
}

void frmBerichtInputBox::loadList(const QStringList &queries, const QString &column)
{
    m_sevEingabe->ClearList();
    m_sevEingabe->AddItem(Constants::Alle);
    try {
        bool first = true;
        for (const QString &sql : queries) {
            const auto rs = openList(sql);
            for (; !rs->Eof(); rs->MoveNext()) {
                const ado::Variant value = rs->Fields(column).Value();
                if (value.isNull())
                    continue;
                const QString text = value.toString();
                if (text.trimmed().isEmpty())
                    continue;
                // The later queries add only what the list does not hold yet ("Alle" aside,
                // which is the list's own entry).
                bool listed = false;
                if (!first) {
                    for (int i = 1; i < m_sevEingabe->ListCount() && !listed; ++i)
                        listed = m_sevEingabe->List(i) == text;
                }
                if (!listed)
                    m_sevEingabe->AddItem(text);
            }
            first = false;
        }
    } catch (const platform::Error &) {
        // A list that cannot be read keeps what it holds so far.
    }
    if (m_sevEingabe->ListCount() > 0)
        m_sevEingabe->setListIndex(0);
}

void frmBerichtInputBox::LoadWarenGruppen()
{
    loadList({QStringLiteral("SELECT WarenGruppe FROM tbArtikel GROUP BY WarenGruppe ORDER BY WarenGruppe ASC;"),
              QStringLiteral("SELECT WarenGruppe FROM tbBuchungDetail WHERE (WarenGruppe<>'ZWS') GROUP BY WarenGruppe "
                             "ORDER BY WarenGruppe ASC;")},
             QStringLiteral("WarenGruppe"));
}

void frmBerichtInputBox::LoadLaender()
{
    loadList({QStringLiteral("SELECT Land FROM tbKunden GROUP BY Land;"),
              QStringLiteral("SELECT Land FROM tbLieferanten GROUP BY Land;"),
              QStringLiteral("SELECT Land FROM tbBuchung GROUP BY Land;")},
             QStringLiteral("Land"));
}

void frmBerichtInputBox::LoadStationen()
{
    loadList({QStringLiteral("SELECT Maschine FROM tbBuchung GROUP BY Maschine;")}, QStringLiteral("Maschine"));
}

void frmBerichtInputBox::LoadZahlArten()
{
    loadList({QStringLiteral("SELECT ZahlArt FROM tbBuchung GROUP BY ZahlArt;")}, QStringLiteral("ZahlArt"));
}

void frmBerichtInputBox::LoadBuchungsKonten()
{
    loadList({QStringLiteral("SELECT Konto FROM tbBuchungDetail GROUP BY Konto;")}, QStringLiteral("Konto"));
}

void frmBerichtInputBox::LoadKartenTypen()
{
    loadList({QStringLiteral("SELECT KartenTyp FROM tbBuchung GROUP BY KartenTyp;")}, QStringLiteral("KartenTyp"));
}

QString frmBerichtInputBox::MitarbeiterSql(bool sqlServer)
{
    // Jet's "&" joins texts on neither SQL Server nor SQLite.
    const QString name = sqlServer ? QStringLiteral("(Vorname + ' ' + Name)") : QStringLiteral("(Vorname || ' ' || Name)");
    return QStringLiteral("SELECT PersonalNr, %1 AS Mitarbeiter FROM tbPersonal ORDER BY PersonalNr ASC;").arg(name);
}

void frmBerichtInputBox::LoadMitarbeiter()
{
    m_sevEingabe->ClearList();
    m_sevEingabe->setListColumnWidths({Constants::PersonalNrWidth, Constants::MitarbeiterWidth});
    QString first = QStringLiteral("0");
    try {
        const auto rs = openList(MitarbeiterSql(gConnection->isSqlServer()));
        for (; !rs->Eof(); rs->MoveNext()) {
            const QString nr = rs->Fields(QStringLiteral("PersonalNr")).Value().toString();
            if (m_sevEingabe->ListCount() == 0)
                first = nr;
            m_sevEingabe->AddItem(nr, {rs->Fields(QStringLiteral("Mitarbeiter")).Value().toString()});
        }
        rs->Close();
    } catch (const platform::Error &) {
        // A list that cannot be read keeps what it holds so far.
    }
    m_sevEingabe->setText(first);
}

void frmBerichtInputBox::cmdOK_Click()
{
    const QString text = m_sevEingabe->text();
    bool valid = !text.trimmed().isEmpty();
    if (valid && gBerichtInputBox.InputType == TypeNumber)
        valid = GermanFormat::parseDouble(text.trimmed()).has_value();
    if (valid && gBerichtInputBox.InputType == TypeDate)
        valid = GermanFormat::parseDate(text.trimmed()).has_value();
    if (!valid) {
        platform::ui::MsgBox(QStringLiteral("Sie müssen ein gültigen Wert eingeben oder auswählen."),
                             platform::ui::vbOKOnly | platform::ui::vbInformation, QStringLiteral("Systemmeldung..."));
        m_sevEingabe->SetFocus();
        return;
    }
    // Only the list's own entry "Alle" stands for every row; the same letters inside a name
    // are part of it.
    const bool alle = gBerichtInputBox.InputMode == ModeList && text == Constants::Alle;
    gBerichtInputBox.Value = alle ? gSearchWildCard : text;
    gBerichtInputBox.bOK = true;
    done(QDialog::Accepted);
}

void frmBerichtInputBox::cmdCancel_Click()
{
    done(QDialog::Rejected);
}
