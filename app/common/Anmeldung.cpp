#include "Anmeldung.h"

#include "FieldRoutines.h"
#include "Globals.h"
#include "startup/SecretHash.h"

#include <Button.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <Controls.h>
#include <DataGrid.h>
#include <Error.h>
#include <Field.h>
#include <KeyCodes.h>
#include <Recordset.h>
#include <Variant.h>

#include <QAbstractScrollArea>
#include <QGridLayout>
#include <QStyle>
#include <QSize>
#include <QStringList>

namespace Anmeldung {

namespace {

const QString UserListCaption = QStringLiteral(" Registrierte Benutzer...");

} // namespace

LoginBarcode ParseLoginBarcode(const QString &entry)
{
    LoginBarcode code;
    if (!entry.startsWith(QLatin1String("USR")))
        return code;
    code.isBarcode = true;
    const QStringList parts = QString(entry).remove(QStringLiteral("USR")).split(QLatin1Char('-'));
    if (parts.size() != 2)
        return code;
    code.wellFormed = true;
    code.personalNr = parts.at(0);
    code.pin = parts.at(1);
    return code;
}

long RowOfPersonalNr(const ado::Recordset &users, qint64 number)
{
    const int column = users.Fields().indexOf(u"PersonalNr");
    if (column < 0)
        return -1;
    for (long row = 0; row < users.RecordCount(); ++row) {
        const ado::Variant value = users.valueAt(row, column);
        if (!value.isNull() && !value.isEmpty() && value.toLongLong() == number)
            return row;
    }
    return -1;
}

Outcome Check(const ado::Recordset &users, const QString &entry, const std::function<void(long row)> &select)
{
    Outcome outcome;
    QString pin = entry;
    const LoginBarcode code = ParseLoginBarcode(entry);
    if (code.isBarcode) {
        if (!code.wellFormed) {
            outcome.refusal = Refusal::FaultyBarcode;
            return outcome;
        }
        bool isNumber = false;
        const qint64 nr = code.personalNr.toLongLong(&isNumber);
        const long row = isNumber ? RowOfPersonalNr(users, nr) : -1;
        if (row < 0) {
            outcome.refusal = Refusal::UnknownUser;
            return outcome;
        }
        select(row);
        pin = code.pin;
    }

    // A member without a PIN cannot sign in or lend a right: an empty entry proves nothing.
    const QString gespeichert = mdlDezuzorurodu50::TextOf(users.Fields(QStringLiteral("PIN")).Value());
    if (gespeichert.trimmed().isEmpty() || !SecretHash::Matches(gespeichert, pin)) {
        outcome.refusal = Refusal::WrongPin;
        return outcome;
    }

    // The whole group row is read; each caller takes the rights it needs by name, so a
    // right's name never becomes part of the statement.
    const ado::Variant gruppe = users.Fields(QStringLiteral("UserGruppe")).Value();
    outcome.gruppe = mdlDezuzorurodu50::TextOf(gruppe);
    auto rechte = std::make_unique<ado::Recordset>();
    rechte->setCursorLocation(ado::adUseClient);
    rechte->Open(QStringLiteral("SELECT * FROM tbRechte WHERE Bezeichnung=?;"), gConnection, ado::adOpenStatic,
                 ado::adLockReadOnly, {gruppe});
    if (rechte->Eof()) {
        rechte->Close();
        outcome.refusal = Refusal::NoGroupRights;
        return outcome;
    }
    outcome.rechte = std::move(rechte);
    return outcome;
}

QString RefusalText(const Outcome &outcome, const QString &refused)
{
    const QString signIn = QStringLiteral("Anmeldung am ") + gAppName + QStringLiteral(" nicht möglich.");
    switch (outcome.refusal) {
    case Refusal::None:
        break;
    case Refusal::FaultyBarcode:
        return signIn + QStringLiteral(" Fehlerhafter Anmeldebarcode.");
    case Refusal::UnknownUser:
        return signIn + QStringLiteral(" Benutzer wurde nicht gefunden.");
    case Refusal::WrongPin:
        return refused + QStringLiteral(" Kennwort falsch.");
    case Refusal::NoGroupRights:
        return refused + QStringLiteral("\r\n\r\nDie benötigten Rechte der Benutzergruppe '") + outcome.gruppe
               + QStringLiteral("' konnten nicht gefunden werden");
    }
    return QString();
}

platform::ui::DataGrid *NewUserList(QWidget *parent)
{
    auto *users = new platform::ui::DataGrid(parent);
    users->setObjectName(QStringLiteral("sevUsers"));
    users->setCaption(UserListCaption);
    users->setShowCaption(true);
    users->setColumnHeaders(false);
    users->setAllowEdit(false);
    users->setAllowDelete(false);
    return users;
}

platform::ui::CaptionEdit *NewPinField(QWidget *parent)
{
    auto *pin = new platform::ui::CaptionEdit(parent);
    pin->setObjectName(QStringLiteral("sevPIN"));
    pin->setCaption(QStringLiteral(" Kennwort"));
    pin->setPasswordChar(QStringLiteral("*"));
    pin->setEnterMovesFocus(false);
    return pin;
}

void BindUserList(platform::ui::DataGrid &grid, const std::shared_ptr<ado::Recordset> &list)
{
    grid.Clear(true);
    grid.setDataSource(list);
    for (int column = 1; column <= grid.columnCount(); ++column) {
        platform::ui::GridColumn *gridColumn = grid.Column(column);
        gridColumn->setVisible(gridColumn->key().compare(QStringLiteral("LoginName"), Qt::CaseInsensitive) == 0);
    }
    if (platform::ui::GridColumn *login = grid.Column(QStringLiteral("LoginName"))) {
        login->FillWidth();
        // The list is never narrower than its longest name ("Administrator" whole, not its
        // end): the names, the cells' margins, the view's frame and room for its scroll bar.
        if (auto *view = qobject_cast<QAbstractScrollArea *>(grid.view())) {
            int names = 0;
            for (int row = 1; row <= grid.rowCount(); ++row)
                names = std::max(names, view->fontMetrics().horizontalAdvance(grid.CellText(row, QStringLiteral("LoginName"))));
            const int needed = names + 12 + 2 * view->frameWidth()
                               + view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
            grid.setMinimumWidth(std::max(grid.minimumWidth(), needed));
        }
    }
    grid.setCaption(UserListCaption);
    if (grid.rowCount() > 0)
        grid.setRow(1);
}

void AddNumberKeys(QGridLayout &pad, QWidget *parent, const QSize &minimum, const std::function<void(int)> &typed)
{
    using platform::ui::Button;
    for (int digit = 0; digit <= 9; ++digit) {
        auto *key = new Button(QString::number(digit), parent);
        key->setObjectName(QStringLiteral("cmdNumber"));
        key->setAutoDefault(false);
        key->setFocusPolicy(Qt::NoFocus);
        key->setMinimumSize(minimum);
        platform::ui::SetControlIndex(key, digit);
        QObject::connect(key, &Button::clicked, key, [typed, digit] { typed(digit); });
        if (digit == 0)
            pad.addWidget(key, 3, 0);
        else
            pad.addWidget(key, 2 - (digit - 1) / 3, (digit - 1) % 3);
    }
}

bool TakeEnter(int &keyAscii)
{
    if (keyAscii != platform::ui::Vk::Return)
        return false;
    keyAscii = 0;
    return true;
}

void StepUserList(platform::ui::DataGrid &users, int &keyCode, int &shift)
{
    if (keyCode != platform::ui::Vk::Down && keyCode != platform::ui::Vk::Up)
        return;
    try {
        if (keyCode == platform::ui::Vk::Down)
            users.MoveNext();
        else
            users.MovePrevious();
    } catch (const platform::Error &) {
        // A list that cannot move leaves the entry where it is; the key is spent either way.
    }
    keyCode = 0;
    shift = 0;
}

} // namespace Anmeldung
