/*
 * Collects the press sales of a period and writes them as fixed-width text records. cmdLoad_Click
 * reads the lines into m_zeilen and gives each grid row the index of its line as key. cmdOK_Click
 * walks the rows still in the grid, fetches their lines by that key and lets Satz build the
 * records, so loading has to come before saving. The file is written only if each row fits its
 * record. Closing runs through done(), which keeps the EHASTRA number for the next time.
 */
#include "frmVMPMeldung.h"

#include "common/DialogLook.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"
#include "common/TouchInput.h"

#include <AtomicFile.h>
#include <Button.h>
#include <CColor.h>
#include <CSystem.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <GermanFormat.h>
#include <ProfileString.h>
#include <Recordset.h>
#include <Windows.h>
#include <WizardPane.h>

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>

namespace {

using mdlDezuzorurodu50::GetFieldValue;
using mdlDezuzorurodu50::TextOf;
using mdlDezuzorurodu50::Internal::PassOver;

const QString Source = QStringLiteral("frmVMPMeldung");

// An unreadable day ends in error 13. cmdLoad_Click reads both days before it touches the list, so
// after a typing error the old list remains.
QDate periodDay(const platform::ui::CaptionEdit *field)
{
    const std::optional<QDate> day = GermanFormat::parseDate(field->text());
    if (!day || !day->isValid())
        throw platform::Error(13, Source, QStringLiteral("Typen unverträglich"));
    return *day;
}

// A receipt time as the register stores it: a time value or its text "hh:mm:ss".
QTime timeOf(const ado::Variant &value)
{
    if (value.isNull() || value.isEmpty())
        return QTime(0, 0);
    QTime time;
    // If this yields no valid time, the value is read as text; a text that cannot be parsed ends
    // as midnight, like NULL.
    PassOver([&] { time = value.toTime(); });
    if (!time.isValid())
        time = GermanFormat::parseTime(value.toString()).value_or(QTime(0, 0));
    return time;
}

} // namespace

frmVMPMeldung::frmVMPMeldung(QWidget *owner)
    : QDialog(owner)
{
    using platform::ui::Button;
    using platform::ui::CaptionEdit;
    setObjectName(QStringLiteral("frmVMPMeldung"));
    setWindowTitle(QStringLiteral("VMP Meldung"));
    const DialogLook::Frame frame = DialogLook::BuildFrame(
        this, QStringLiteral("VMP Meldung erzeugen..."),
        QStringLiteral("Wählen Sie den Buchungszeitraum aus und klicken Sie auf 'Laden'. Ihre VMP Daten werden erzeugt. "
                       "Diese können Sie im entsprechendem Format speichern und an Ihren Grossisten senden."));
    m_wizPane = frame.pane;
    m_sevEHASTRA = DialogLook::AddField(frame, QStringLiteral("sevEHASTRA"), QStringLiteral("EHASTRA Nr."));
    // Ten digits fill the number's place in the record exactly; shorter numbers are padded with
    // zeros in Satz.
    m_sevEHASTRA->setAllowedChars(QStringLiteral("0123456789"));
    m_sevEHASTRA->setMaxLength(10);
    auto *period = new QHBoxLayout;
    m_sevVon = DialogLook::DateField(QStringLiteral("sevVon"), QStringLiteral("Datum Von"), m_wizPane);
    m_sevBis = DialogLook::DateField(QStringLiteral("sevBis"), QStringLiteral("Datum Bis"), m_wizPane);
    m_cmdLoad = new Button(QStringLiteral("Laden"), m_wizPane);
    m_cmdLoad->setObjectName(QStringLiteral("cmdLoad"));
    m_cmdLoad->setAutoDefault(false);
    period->addWidget(m_sevVon);
    period->addWidget(m_sevBis);
    period->addWidget(m_cmdLoad);
    frame.fields->addLayout(period);
    m_sevVMP = new platform::ui::DataGrid(m_wizPane);
    m_sevVMP->setObjectName(QStringLiteral("sevVMP"));
    m_sevVMP->setCaption(QStringLiteral("verfügbare VMP Daten..."));
    m_sevVMP->setShowCaption(true);
    m_sevVMP->setAllowEdit(false);
    m_sevVMP->setAllowDelete(true);
    m_sevVMP->setMultiSelect(true);
    m_sevVMP->setAllowColumnResize(false);
    m_sevVMP->setAllowColumnSort(false);
    frame.fields->addWidget(m_sevVMP, 1);
    const DialogLook::Buttons buttons = DialogLook::AddButtons(frame, QStringLiteral("&Speichern unter"), true);
    m_cmdOK = buttons.ok;
    m_cmdCancel = buttons.cancel;
    // Without default buttons, Enter in an input field does not start loading or saving.
    m_cmdOK->setDefault(false);
    m_cmdOK->setAutoDefault(false);
    m_cmdKelvane = DialogLook::AddKelvaneButton(this);

    connect(m_cmdLoad, &Button::clicked, this, &frmVMPMeldung::cmdLoad_Click);
    connect(m_cmdOK, &Button::clicked, this, &frmVMPMeldung::cmdOK_Click);
    connect(m_cmdCancel, &Button::clicked, this, &frmVMPMeldung::cmdCancel_Click);
    connect(m_cmdKelvane, &Button::clicked, this, &frmVMPMeldung::cmdKelvane_Click);
    mdlDezuzorurodu50::FollowFocusWithKelvane(this, m_cmdKelvane, {m_sevEHASTRA}, [this] { cmdKelvane_Click(); });

    InitGUI();
    DialogLook::FinishFrame(this, owner, QSize(9000, 7200), false);
}

frmVMPMeldung::~frmVMPMeldung() = default;

void frmVMPMeldung::InitGUI()
{
    DialogLook::ApplyColors(m_wizPane, {m_sevEHASTRA, m_sevVon, m_sevBis}, {m_cmdLoad, m_cmdOK, m_cmdCancel, m_cmdKelvane});
    if (gColor)
        PassOver([this] { gColor->SetSevDataGridColor(m_sevVMP); });
    m_cmdKelvane->hide();
    // There is nothing to save until cmdLoad_Click has put rows into the list.
    m_cmdOK->setEnabled(false);
    const QString heute = GermanFormat::formatDate(QDate::currentDate());
    m_sevVon->setText(heute);
    m_sevBis->setText(heute);
    m_sevEHASTRA->setText(gEHASTRA);
}

void frmVMPMeldung::cmdLoad_Click()
{
    platform::ui::Hourglass hourglass;
    try {
        const QDate von = periodDay(m_sevVon);
        // The last day is included: the query takes dates below the day after it, so a period from
        // the 1st to the 31st ends before the 1st of the next month.
        const QDate bis = periodDay(m_sevBis);
        const auto muster = [](short steuer) { return gPresseCode + QString::number(steuer) + gSearchWildCard; };
        // Days as date values: a receipt of the last day counts whatever its time.
        const auto rs = gConnection->Execute(
            QStringLiteral("SELECT d.Bezeichnung, d.EAN, b.BelegNr, b.Datum, b.Zeit, d.Menge FROM tbBuchung AS b "
                           "INNER JOIN tbBuchungDetail AS d ON b.BuchungID=d.BuchungID WHERE b.BelegTyp='BN' "
                           "AND (b.IsStorniert=0 OR b.IsStorniert IS NULL) AND b.Datum>=? AND b.Datum<? "
                           "AND (d.EAN LIKE ? OR d.EAN LIKE ?) ORDER BY b.BelegNr, d.ID;"),
            {von, bis.addDays(1), muster(gPresseFullSteuer), muster(gPresseHalfSteuer)});
        std::vector<Zeile> zeilen;
        for (; rs && !rs->Eof(); rs->MoveNext()) {
            Zeile zeile;
            zeile.EAN = TextOf(GetFieldValue(rs->Fields(1)));
            // The LIKE patterns do not limit the length, so codes of other lengths are dropped
            // here.
            if (zeile.EAN.size() != 8 && zeile.EAN.size() != 13)
                continue;
            zeile.Bezeichnung = TextOf(GetFieldValue(rs->Fields(0)));
            zeile.BelegNr = GetFieldValue(rs->Fields(2)).toLongLong();
            zeile.Datum = rs->Fields(3).Value().toDate();
            zeile.Zeit = timeOf(rs->Fields(4).Value());
            zeile.Menge = GetFieldValue(rs->Fields(5)).toDouble();
            zeilen.push_back(std::move(zeile));
        }
        // Replaced only after the whole result has been read: an error while reading leaves the
        // old lines, to which the keys of the rows still in the list refer.
        m_zeilen = std::move(zeilen);
        m_sevVMP->setRedraw(false);
        m_sevVMP->Clear(true);
        const struct
        {
            const char *key;
            int width;
        } spalten[] = {{"Bezeichnung", 0}, {"EAN", 1300}, {"BelegNr", 900}, {"Datum", 1000}, {"Zeit", 800}, {"Menge", 800}};
        // The columns are added anew on each load, after Clear(true). Bezeichnung starts with
        // width 0 and gets its width from FillWidth below.
        for (const auto &spalte : spalten)
            m_sevVMP->AddColumn(QString::fromLatin1(spalte.key), QString::fromLatin1(spalte.key), spalte.width);
        std::vector<platform::ui::GridRowData> rows;
        for (std::size_t i = 0; i < m_zeilen.size(); ++i) {
            const Zeile &z = m_zeilen[i];
            // The key is the index into m_zeilen, not the row number. Removing row 2 of 3 leaves
            // the keys 0 and 2, so the row that is now second still finds its own line.
            rows.push_back({QString::number(i),
                            {z.Bezeichnung, z.EAN, QString::number(z.BelegNr), GermanFormat::formatDate(z.Datum),
                             GermanFormat::formatTime(z.Zeit), GermanFormat::CStr(z.Menge)}});
        }
        m_sevVMP->AddRows(std::move(rows));
        m_sevVMP->Column(QStringLiteral("Bezeichnung"))->FillWidth();
        m_sevVMP->setRedraw(true);
        if (m_sevVMP->rowCount() > 0)
            m_sevVMP->MoveFirst();
        m_cmdOK->setEnabled(m_sevVMP->rowCount() > 0);
    } catch (const platform::Error &e) {
        // The error may have come after drawing was switched off, which would otherwise stay off.
        m_sevVMP->setRedraw(true);
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmVMPMeldung.cmdLoad_Click"));
    }
}

// Fixed places: EAN 13, blanks 5, EHASTRA number 10, receipt 6, day 8, time 6 and quantity 3 make
// 51. An EAN of 8 characters gets five leading blanks, receipt 1234 becomes 001234 and a quantity
// of 2 becomes 002.
std::optional<QByteArray> frmVMPMeldung::Satz(const Zeile &zeile, const QString &ehastra)
{
    // Rounded before the range check, so 999.4 passes as 999, while 999.6 becomes 1000 and does
    // not fit.
    const double menge = std::nearbyint(zeile.Menge);
    if (zeile.BelegNr < 0 || zeile.BelegNr > 999999 || menge < 0 || menge > 999)
        return std::nullopt;
    const QString satz = zeile.EAN.rightJustified(13, u' ') + QString(5, u' ') + ehastra.rightJustified(10, u'0')
                         + QString::number(zeile.BelegNr).rightJustified(6, u'0') + zeile.Datum.toString(QStringLiteral("ddMMyyyy"))
                         + zeile.Zeit.toString(QStringLiteral("HHmmss")) + QString::number(qint64(menge)).rightJustified(3, u'0');
    // rightJustified pads but does not cut by default, and an invalid date or time gives an empty
    // text. The length check catches both, for instance an EHASTRA number of 11 digits.
    if (satz.size() != 51)
        return std::nullopt;
    return satz.toLatin1();
}

void frmVMPMeldung::cmdOK_Click()
{
    try {
        const QString ehastra = m_sevEHASTRA->text().trimmed();
        if (ehastra.isEmpty()) {
            platform::ui::MsgBox(QStringLiteral("Sie müssen Ihre EHASTRA Nummer eingeben. Diese haben Sie von Ihrem "
                                                "Grossisten zugeteilt bekommen."),
                                 platform::ui::vbOKOnly | platform::ui::vbInformation, QStringLiteral("Systemmeldung..."));
            m_sevEHASTRA->SetFocus();
            return;
        }
        // Every row must fit its record before anything is written.
        QByteArray content;
        QStringList passtNicht;
        for (int row = 1; row <= m_sevVMP->rowCount(); ++row) {
            // Grid rows count from 1, while the key leads to the line in m_zeilen. Removed rows
            // are thus missing from the file although their lines are still loaded.
            const Zeile &zeile = m_zeilen.at(std::size_t(m_sevVMP->Row(row)->key().toLongLong()));
            if (const std::optional<QByteArray> satz = Satz(zeile, ehastra))
                content += *satz + "\r\n";
            else
                passtNicht << QStringLiteral("%1 %2, Beleg %3, Menge %4")
                                  .arg(zeile.EAN, zeile.Bezeichnung, QString::number(zeile.BelegNr),
                                       GermanFormat::CStr(zeile.Menge));
        }
        // The user gets all unsuitable rows at once and can remove them from the list; a file with
        // only part of the rows is not written.
        if (!passtNicht.isEmpty()) {
            platform::ui::MsgBox(QStringLiteral("Folgende Zeilen passen nicht in das Format der VMP Meldung. Entfernen Sie "
                                                "diese aus der Liste und speichern Sie erneut:\n\n")
                                     + passtNicht.join(QLatin1Char('\n')),
                                 platform::ui::vbOKOnly | platform::ui::vbInformation, QStringLiteral("Systemmeldung..."));
            return;
        }
        platform::ui::FileDialogOptions options;
        options.title = QStringLiteral("Speichern");
        options.filter = QStringLiteral("Textdatei (*.txt)|*.txt");
        options.initialDir = gDatabasePath;
        options.fileName = QStringLiteral("VMPMeldung_") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
        options.overwritePrompt = true;
        options.pathMustExist = true;
        options.fileMustExist = false;
        const std::optional<QString> path = platform::ui::GetSaveFileName(options);
        if (!path)
            return;
        platform::ui::DoEvents();
        platform::ui::Hourglass hourglass;
        // A failed write becomes error 75, which the handler below shows; the cancel button then
        // keeps its caption.
        if (!platform::file::WriteFileAtomically(*path, content))
            throw platform::Error(75, Source, QStringLiteral("Fehler beim Zugriff auf Pfad/Datei: %1").arg(*path));
        if (m_sevVMP->rowCount() > 0)
            m_sevVMP->MoveFirst();
        // The file is written, so there is nothing left to cancel and the button merely closes the
        // window.
        m_cmdCancel->setText(QStringLiteral("Schließen"));
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmVMPMeldung.cmdOK_Click"));
    }
}

// The result is Rejected after saving as well, so a caller cannot tell from it whether a file was
// written.
void frmVMPMeldung::cmdCancel_Click()
{
    done(QDialog::Rejected);
}

// Qt leads reject() and the window's close button here too, so the number is kept whichever way
// the window is closed. m_closed lets it be stored once only. Without gSystem just the global is
// set and the file stays as it is.
void frmVMPMeldung::done(int result)
{
    if (!m_closed) {
        m_closed = true;
        PassOver([this] {
            gEHASTRA = m_sevEHASTRA->text().trimmed();
            if (gSystem)
                gSystem->WriteProfileString(QStringLiteral("PRESSE"), QStringLiteral("EHASTRA"), gEHASTRA,
                                            platform::ini::ResolveFileName(gFirmenPath + QStringLiteral("Config.ini")));
        });
    }
    QDialog::done(result);
}

void frmVMPMeldung::cmdKelvane_Click()
{
    PassOver([this] {
        // The button serves the number field alone: its tag must be that field's object name, or
        // nothing opens.
        if (!gKelvane || m_cmdKelvane->tag() != m_sevEHASTRA->objectName())
            return;
        mdlDezuzorurodu50::ShowKelvaneDialog(m_sevEHASTRA, mdlDezuzorurodu50::KelvaneDialog::Text, false);
    });
}
