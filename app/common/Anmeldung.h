#pragma once

#include <QString>

#include <functional>
#include <memory>

class QGridLayout;
class QSize;
class QWidget;

namespace ado { class Recordset; }
namespace platform::ui {
class CaptionEdit;
class DataGrid;
} // namespace platform::ui

// The rules by which a member of staff proves who he is: the login window signs him in with
// them, the grant dialog lets him lend a right with them. Both lists hold tbPersonal rows with
// at least PersonalNr, LoginName, UserGruppe and PIN.
namespace Anmeldung {

// A login barcode: "USR" (upper case exactly) + PersonalNr + "-" + PIN, as printed on the staff
// list. Every "USR" is taken out of the text, the rest split at "-".
struct LoginBarcode
{
    bool isBarcode = false; // the text starts with "USR"
    bool wellFormed = false; // exactly two parts
    QString personalNr;
    QString pin;
};
LoginBarcode ParseLoginBarcode(const QString &entry);

// The 0-based row of a staff list whose PersonalNr equals number; -1 when there is none.
long RowOfPersonalNr(const ado::Recordset &users, qint64 number);

enum class Refusal {
    None,
    FaultyBarcode,
    UnknownUser, // the barcode's number is not in the list
    WrongPin,
    NoGroupRights, // tbRechte has no row for the member's group
};

struct Outcome
{
    Refusal refusal = Refusal::None;
    QString gruppe; // the member's UserGruppe, once the PIN fitted
    // The group's row of tbRechte (client side, read-only, open) when nothing was refused.
    std::unique_ptr<ado::Recordset> rechte;
};

// Checks an entry of the PIN field: a PIN for the current row of users, or a login barcode,
// which names the member itself; select(row) must then make that 0-based row the current one
// before its PIN is compared. The entry is checked against the stored hash of the PIN
// (SecretHash), exactly, letter case included. A member whose stored PIN is empty (or Null)
// never matches, whatever was typed.
// Throws platform::Error when the list or tbRechte cannot be read, or when users has no
// current row.
Outcome Check(const ado::Recordset &users, const QString &entry, const std::function<void(long row)> &select);

// The message of a refusal. A faulty barcode and an unknown member are refused as a sign-in
// ("Anmeldung am <program> nicht möglich. …"); a wrong PIN and a group without rights begin
// with refused, the caller's own words ("… nicht möglich.").
QString RefusalText(const Outcome &outcome, const QString &refused);

// The controls both windows ask with. The user list "sevUsers" shows the login names only;
// the PIN field "sevPIN" hides what is typed and keeps the focus on Enter.
platform::ui::DataGrid *NewUserList(QWidget *parent);
platform::ui::CaptionEdit *NewPinField(QWidget *parent);

// Binds the user list to list, shows its login names across the whole width and selects the
// first row when there is one.
void BindUserList(platform::ui::DataGrid &grid, const std::shared_ptr<ado::Recordset> &list);

// Adds the ten number keys "cmdNumber" (control array 0..9) to pad, 7 8 9 at the top and 0 at
// the bottom left, each at least minimum large and never taking the focus from the PIN field;
// a click calls typed(digit).
void AddNumberKeys(QGridLayout &pad, QWidget *parent, const QSize &minimum, const std::function<void(int)> &typed);

// The PIN field's keys. Enter is the sign-in: true, and the key is consumed. Up and Down move
// the user list by one row (at either end nothing) and are consumed; other keys pass.
bool TakeEnter(int &keyAscii);
void StepUserList(platform::ui::DataGrid &users, int &keyCode, int &shift);

} // namespace Anmeldung
