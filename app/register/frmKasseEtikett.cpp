// Article labels and tickets at the register: labels of one article by EAN and count with the
// company's label template (Config.ini [ARTIKEL] DirectEtikett), tickets for a sale line of the
// ticket product group with the ticket template ([AUTODRUCK] Vorlage). Both templates live in
// the "Artikel/" folder of the company's templates and print straight to the printer.
#include "frmKasse.h"

#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/PictureFile.h"
#include "common/ShellRoutines.h"
#include "common/frmInputBox.h"
#include "output/FirmenKopf.h"
#include "reports/PrintoutOutput.h"
#include "shell/frmMDIMain.h"

#include <AdoConstants.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <Error.h>
#include <Field.h>
#include <GermanFormat.h>
#include <PrintConstants.h>
#include <Recordset.h>
#include <ReportEngine.h>

#include <QCoreApplication>
#include <QFileInfo>

#include <cmath>

using namespace print::Constants;

namespace {

// Prints article labels through the label engine of the main window. The direct function and the
// ticket print both settle a template file and a copy count, look the article up by EAN and hand
// the open record set to printEtiketten, which fills the variables, runs the job and closes the
// set. Platform errors from the helpers end as a message in these two entry points. Questions to
// the user go through the global gInputBox, so an answer has to be read before the next question
// overwrites it.
const QString VorlageFehlt = QStringLiteral("Vorlage konnte nicht gefunden werden.");
const QString ArtikelFehlt = QStringLiteral("Artikeldaten konnten nicht gefunden werden.");
const QString VariablenFehlen = QStringLiteral("Variablen für den Druck konnten nicht erstellt werden.");

// Decides the engine type of a variable and what an empty column becomes; Picture also sends the
// value through the folder check in declareArtikel.
enum class Kind { Text, Number, Picture };

// The article block of the label catalogue, after the sixteen company variables.
struct ArtikelVariable
{
    // The variable name given to the engine. Templates refer to it, so a renamed entry no longer
    // fills the templates that use the old name.
    const char *name;
    // The field of tbArtikel that is read. It can differ from the variable: Artikelbild takes
    // FileName, Buchungskonto takes Konto.
    const char *column;
    Kind kind;
};

// Names and columns are converted with fromLatin1, so entries have to stay within Latin-1.
constexpr ArtikelVariable ArtikelBlock[] = {
    {"EAN", "EAN", Kind::Text},
    {"PLU", "PLU", Kind::Text},
    {"Warengruppe", "WarenGruppe", Kind::Text},
    {"Bezeichnung", "Bezeichnung", Kind::Text},
    {"Langtext", "LangText", Kind::Text},
    {"Zusatz1", "Zusatz1", Kind::Text},
    {"Zusatz2", "Zusatz2", Kind::Text},
    {"Zusatz3", "Zusatz3", Kind::Text},
    {"Menge", "Menge", Kind::Number},
    {"Einheit", "Einheit", Kind::Text},
    {"VEMenge", "VEMenge", Kind::Number},
    {"VEEinheit", "VEEinheit", Kind::Text},
    {"Artikelbild", "FileName", Kind::Picture},
    {"Steuersatz", "SteuerSatz", Kind::Number},
    {"EKPreis", "EKPreis", Kind::Number},
    {"VKPreis1", "VKPreis1", Kind::Number},
    {"VKPreis2", "VKPreis2", Kind::Number},
    {"VKPreis3", "VKPreis3", Kind::Number},
    {"Buchungskonto", "Konto", Kind::Text},
    {"Sollbestand", "SollBestand", Kind::Number},
    {"Istbestand", "IstBestand", Kind::Number},
    {"Pfand.IstPfand", "IsPfand", Kind::Number},
    {"Pfand.Bezeichnung", "PfandBezeichnung", Kind::Text},
    {"Pfand.Steuersatz", "PfandSteuerSatz", Kind::Number},
    {"Pfand.VKPreis", "PfandVKPreis", Kind::Number},
    {"Pfand.Buchungskonto", "PfandKonto", Kind::Text},
    {"Artikeloption.Lager", "IsLager", Kind::Number},
    {"Artikeloption.Rabatt", "IsRabatt", Kind::Number},
    {"Artikeloption.NegativBuchung", "IsNegativBuchung", Kind::Number},
    {"Artikeloption.PreisAngabe", "IsPreisAngabe", Kind::Number},
    {"Artikeloption.SNAngabe", "IsSNAngabe", Kind::Number},
};

// A column's contents as the label sees them: Null is "0" for numbers and "" otherwise;
// numbers in the regional form; flags "1" or "0".
QString contents(const ado::Variant &value, Kind kind)
{
    // The kind matters only for this empty case; below, the type of the value itself picks the
    // format, so a numeric value in a Text column also gets the regional form.
    if (value.isNull() || value.isEmpty())
        return kind == Kind::Number ? QStringLiteral("0") : QString();
    // Flags are caught before the number and text branches: a set IsLager reaches the label as
    // "1".
    if (value.type() == ado::VarType::Boolean)
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (value.isNumber())
        return GermanFormat::CStr(value.toDouble());
    return value.toString();
}

void declareArtikel(print::ReportEngine &engine, const ado::Recordset &artikel)
{
    for (const ArtikelVariable &v : ArtikelBlock) {
        // Reads the current record, so the set must stand on a row.
        const ado::Variant value = mdlDezuzorurodu50::GetFieldValue(artikel.Fields(QString::fromLatin1(v.column)));
        if (v.kind == Kind::Picture) {
            // Only a readable picture directly in the article picture folder is handed on.
            const QString name = value.isNull() ? QString() : value.toString();
            // An article without a picture still declares its variable, with an empty path; a name
            // that PictureInFolder rejects ends the same way.
            const QString path =
                name.trimmed().isEmpty() ? QString()
                                         : mdlDezuzorurodu50::PictureInFolder(gPictureArtikelPath, name).value_or(QString());
            engine.declareVariable(QString::fromLatin1(v.name), path, TypePicturePath);
        } else {
            engine.declareVariable(QString::fromLatin1(v.name), contents(value, v.kind),
                                   v.kind == Kind::Number ? TypeNumber : TypeText);
        }
    }
}

void declareFirma(print::ReportEngine &engine)
{
    DeclareCompanyBlock(engine, FirmenKopf::Values(false), false);
}

QString artikelFolder()
{
    // No separator is added in front, so gFormularPath has to end with its own.
    return gFormularPath + QStringLiteral("Artikel/");
}

// A template of the "Artikel/" folder by a bare file name that exists there.
bool vorlageVorhanden(const QString &name)
{
    // The name is tested before it is joined to the folder; a name with a path in it never reaches
    // the file check.
    return mdlAPIDeclare::IsBareFileName(name) && QFileInfo::exists(artikelFolder() + name);
}

// A copy count as a 16-bit whole number; beyond it the conversion fails with error 6.
qint16 anzahl(double value, const QString &procedure)
{
    // Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
    const double rounded = std::nearbyint(value);
    // The range is tested after rounding, so 32767.4 still passes as 32767 while 32767.5 becomes
    // 32768 and fails. NaN and infinity fail here too, before the cast could give an undefined
    // result.
    if (!std::isfinite(rounded) || rounded < -32768 || rounded > 32767)
        throw platform::Error(6, procedure, QStringLiteral("Überlauf"));
    return qint16(rounded);
}

} // namespace

// Fills the shared engine for one article and reports a platform error as false, which
// printEtiketten turns into its own message.
bool frmKasse::DefineVarList_Etikett(ado::Recordset &artikel)
{
    try {
        print::ReportEngine &engine = m_main.mainLabel();
        // The engine is shared, so variables and fields of an earlier use are dropped before the
        // new ones are declared.
        engine.clearVariables();
        engine.clearFields();
        declareFirma(engine);
        declareArtikel(engine, artikel);
        return true;
    } catch (const platform::Error &) {
        return false;
    }
}

// Passes the question to the modal dialog through gInputBox and returns whether it was confirmed;
// the answer itself stays in gInputBox.Value.
bool frmKasse::AskInputBox(const QString &caption, const QString &title, const QString &description,
                           const QString &fieldCaption, int inputType, const ado::Variant &value)
{
    // Cleared first, so an OK left over from an earlier question cannot count as the answer to
    // this one.
    gInputBox.bOK = false;
    gInputBox.InputType = inputType;
    gInputBox.Value = value;
    gInputBox.Caption = caption;
    gInputBox.Title = title;
    gInputBox.Description = description;
    gInputBox.FieldCaption = fieldCaption;
    frmInputBox(&m_main).exec();
    return gInputBox.bOK;
}

std::shared_ptr<ado::Recordset> frmKasse::openEtikettArtikel(const QString &ean)
{
    auto artikel = std::make_shared<ado::Recordset>();
    // The static cursor gives printEtiketten a usable RecordCount and AbsolutePosition. The EAN is
    // bound as a parameter, so quotes in typed text do not alter the statement.
    artikel->Open(QStringLiteral("SELECT * FROM tbArtikel WHERE EAN = ?"), gConnection, ado::adOpenStatic,
                  ado::adLockReadOnly, {ado::Variant(ean)});
    return artikel;
}

// Expects a set standing on a record; both callers have handled Eof before. It closes the set on
// each of its returns, so callers must not use it afterwards.
void frmKasse::printEtiketten(const QString &path, ado::Recordset &artikel, qint16 copies)
{
    if (!DefineVarList_Etikett(artikel)) {
        ArtikelNotFound(VariablenFehlen);
        artikel.Close();
        return;
    }
    print::ReportEngine &engine = m_main.mainLabel();
    // The variables are declared before the job starts; if the start fails, the job is aborted and
    // ended and the set closed.
    if (engine.startJob(ProjectLabel, path, ModePrinter) != Ok) {
        engine.abortJob();
        engine.endJob(0);
        artikel.Close();
        return;
    }
    // Read while the job is open, but needed only after endJob for the choice of a preview.
    const int destination = engine.getJobOption(OptionDestination);
    declareFirma(engine);
    const long position = artikel.AbsolutePosition();
    // Not zero here, because the set has a record; the percentage below divides by it.
    const long count = artikel.RecordCount();
    // The counter is an int on purpose of range: with 32767 copies it must reach 32768 to leave
    // the loop. A count of zero or less prints no page.
    for (int copy = 1; copy <= copies; ++copy) {
        declareArtikel(engine, artikel);
        // Position and count describe the record, not the copy. One match shows "1 von 1" and 100
        // percent for each copy; with two rows of the same EAN the first is printed, at 50
        // percent.
        engine.setProgressText(QStringLiteral("Datensatz %1 von %2 wird gedruckt. Bitte haben Sie einen Moment Geduld.")
                                   .arg(position)
                                   .arg(count),
                               int(std::nearbyint(double(position) * 100.0 / double(count))));
        engine.printPage();
    }
    engine.endJob(0);
    // The preview is shown after the job has ended, and its files are deleted once showPreview
    // returns.
    if (destination == DestinationPreview) {
        engine.showPreview(path, QString(), this);
        engine.deletePreview(path, QString());
    }
    artikel.Close();
}

void frmKasse::PrintEtikettDirect()
{
    const QString procedure = QStringLiteral("frmKasse.PrintEtikettDirect");
    try {
        QString vorlage = readConfig(QStringLiteral("ARTIKEL"), QStringLiteral("DirectEtikett")).trimmed();
        bool vorhanden = false;
        // An empty setting goes straight to the question below; a configured name that does not
        // exist is reported first and then asked for.
        if (!vorlage.isEmpty()) {
            vorhanden = vorlageVorhanden(vorlage);
            if (!vorhanden)
                ArtikelNotFound(VorlageFehlt);
        }
        if (!vorhanden) {
            if (!AskInputBox(QStringLiteral("Druckvorlage"), QStringLiteral("Druckvorlage auswählen..."),
                             QStringLiteral("Geben Sie den Namen der Druckvorlage für das Etikett ein und klicken Sie auf OK."),
                             QStringLiteral("Druckvorlage"), platform::ui::CaptionEdit::FormatText, QString()))
                return;
            // The name is typed without its extension: "Regal" becomes "Regal.lbl".
            const QString name = gInputBox.Value.toString() + QStringLiteral(".lbl");
            if (!vorlageVorhanden(name)) {
                ArtikelNotFound(VorlageFehlt);
                return;
            }
            // Stored only after the file was found, so a mistyped name does not replace the
            // setting. The extension is stored with it, as the read above expects a full file
            // name.
            writeConfig(QStringLiteral("ARTIKEL"), QStringLiteral("DirectEtikett"), name);
            vorlage = name;
            QCoreApplication::processEvents();
        }

        if (!AskInputBox(QStringLiteral("Drucken"), QStringLiteral("Etikett drucken..."),
                         QStringLiteral("Geben Sie die EAN / Artikel-Nr. ein und bestätigen Sie mit OK."),
                         QStringLiteral("EAN / Artikel-Nr."), platform::ui::CaptionEdit::FormatText, QString()))
            return;
        const std::shared_ptr<ado::Recordset> artikel = openEtikettArtikel(gInputBox.Value.toString());
        if (artikel->Eof()) {
            ArtikelNotFound(ArtikelFehlt);
            artikel->Close();
            return;
        }
        // A cancelled count leaves the preset: one label.
        AskInputBox(QStringLiteral("Drucken"), QStringLiteral("Anzahl..."),
                    QStringLiteral("Geben Sie die gewünschte Anzahl ein und bestätigen Sie mit OK."),
                    QStringLiteral("Anzahl:"), platform::ui::CaptionEdit::FormatInteger, ado::Variant(1));
        // The count is converted before printing begins, so an overflow goes to the catch with no
        // label printed.
        printEtiketten(artikelFolder() + vorlage, *artikel, anzahl(gInputBox.Value.toDouble(), procedure));
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, procedure);
    }
}

bool frmKasse::CanPrintTicket() const
{
    return true;
}

void frmKasse::PrintTicket()
{
    const QString procedure = QStringLiteral("frmKasse.PrintTicket");
    try {
        // The sold quantity is the number of tickets. Converting it first means that an overflow
        // stops before the template or the article is looked at.
        const qint16 copies = anzahl(gKasseArtikel.Menge, procedure);
        // Unlike the direct function, nothing is asked here: a missing template ends the print.
        // The setting must hold the full file name, since no extension is added.
        if (!vorlageVorhanden(gAutoDruckVorlage)) {
            ArtikelNotFound(VorlageFehlt);
            return;
        }
        const std::shared_ptr<ado::Recordset> artikel = openEtikettArtikel(gKasseArtikel.EAN);
        if (artikel->Eof()) {
            ArtikelNotFound(ArtikelFehlt);
            artikel->Close();
            return;
        }
        printEtiketten(artikelFolder() + gAutoDruckVorlage, *artikel, copies);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, procedure);
    }
}
