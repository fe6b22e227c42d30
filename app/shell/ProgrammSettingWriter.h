#pragma once

#include <Variant.h>

#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

// Saving the program settings (Speichern of frmProgrammSetting). A save runs in three steps:
//
//  1. Check: the required entries in their fixed order; the first that fails is refused with
//     its message, and nothing is written.
//  2. MakePlan: every value converted to the form it is stored in. A value that cannot be
//     converted fails here, still before anything is written, so a refused save leaves the
//     INI files, the globals and the company row as they were.
//  3. Apply: the INI keys of Config.ini, Firmen.ini and Def.ini with their globals in the fixed
//     order, the colour object, then the company row.
//
// Switches are stored as "1" / "0", VAT rates in German notation (GermanFormat), the form in
// which the start-up reads them back (startup/ProgramSettings.h).
namespace ProgrammSettingWriter {

// What the form shows, as saving reads it.
struct Entries
{
    int farbschema = 0;          // index of the scheme list, 0 to 5
    QString eMail;
    // The company-management password: untouched since loading keeps the stored one; edited,
    // pwd is the new password (empty: no protection).
    bool pwdEdited = false;
    QString pwd;
    int tseDefaultBelegTyp = 0;  // 0 "BON Drucker", 1 "Formulardruck A4"
    bool showDlgFirma = false;
    bool compressOrderDB = false;
    bool compressGlobalDB = false;
    bool showWechselGeld = false;
    bool askKundenDaten = false;
    bool askPLZ = false;
    bool logoutAfterBuchung = false;
    bool askStornoGrund = false;
    bool askBackup = false;
    bool showTotalDialog = false;
    QString kontoDiverses;
    QString kontoEinlagen;
    QString kontoEntnahmen;
    QString kontoGutschein;
    ado::Variant vollerSteuersatz; // the fields' values: Null when empty
    ado::Variant halberSteuersatz;
    bool datevAktiv = false;
    QString datevKontoNr;
    bool vmpInstalled = false;
    QString kontoPresse;
    QString ehastra;
    QString presseCode;
    QString presseCodeExt;
    QString presseVollerSteuersatz;
    QString presseHalberSteuersatz;
    QString ticketWarenGruppe;   // "Kein Ticketdruck" is stored as it is
    QString ticketVorlage;
    bool mehrzweckGutschein = false;
    ado::Variant gsSteuerSatz;
    QString drUrl;
    QString drLoginEMail;
    QString drLoginPWD;
    QString drVertragNr;
    bool drSendLangText = false;
    bool drSendZusatz = false;
};

// A refused entry: the field (objectName) that gets the focus, the message box's text and
// title, and the tab (1-based) that comes to the front.
struct Refusal
{
    QString field;
    QString message;
    QString title;
    int tab = 0;
};

// The first check that fails, or nothing. An empty VAT rate counts as 0.
std::optional<Refusal> Check(const Entries &entries);

// One INI key and the global that takes the same value.
struct IniWrite
{
    QString file;
    QString section;
    QString key;
    QString value;
    std::function<void()> setGlobal; // may be empty
    bool globalAfterKey = false;     // the global is set after the key is written
};

struct Plan
{
    std::vector<IniWrite> ini;
    int colorScheme = 0;
    double halfSteuerSatz = 0;
    double fullSteuerSatz = 0;
    // Columns of the company row, in the order they are written.
    std::vector<std::pair<QString, ado::Variant>> row;
    // The interface address as stored, ending with "/" (shown in the form as well).
    QString drUrl;
};

// Converts every entry for storing. Reads the stored company-management password (from
// gDatabasePath) when it is kept. Throws platform::Error for a value that cannot be stored:
// a press VAT code that is empty, not a number or outside 16 bits, a DATEV account number
// that is not a whole number, an interface address longer than its column.
Plan MakePlan(const Entries &entries);

// Writes the plan. Throws platform::Error at the first failure; a failure in the company row
// cancels its pending change, so the row keeps its stored values.
void Apply(const Plan &plan);

} // namespace ProgrammSettingWriter
