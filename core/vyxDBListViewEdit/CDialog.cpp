/*
 * Splits the rows of one list-column table into two updatable recordsets, hidden and shown fields,
 * and lends them to a modal window. ShowDialog checks the table name, opens both sets, and only
 * then builds the window, which gets this object and fetches the sets and the colours through it.
 * The sets stay open after the window closes, until the destructor closes them or a later
 * ShowDialog replaces them.
 */
#include "CDialog.h"

#include "frmListenEinstellung.h"

#include <CColor.h>
#include <ComRegistry.h>
#include <Connection.h>
#include <Error.h>
#include <Recordset.h>

#include <QApplication>
#include <QRegularExpression>

namespace vyxDBListViewEdit {

namespace {

// The table name becomes part of the statements' text; only a plain name may.
void requirePlainTableName(const QString &table)
{
    // A table name cannot be bound as a statement parameter, so it is checked here before it is
    // joined into the SQL. "tbFields" passes; "tb Fields", "2tb" and an empty name throw 3078.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!plain.match(table).hasMatch()) {
        throw platform::Error(3078, QStringLiteral("vyxDBListViewEdit.CDialog"),
                              QStringLiteral("Die Tabelle '%1' ist kein gültiger Tabellenname.")
                                  .arg(table));
    }
}

std::shared_ptr<ado::Recordset> openSet(const std::shared_ptr<ado::Connection> &connection,
                                        const QString &sql)
{
    auto set = std::make_shared<ado::Recordset>();
    set->setCursorLocation(ado::adUseClient);
    set->setCursorType(ado::adOpenDynamic);
    // The window writes Visible and Pos through these sets, so they need a lock type that permits
    // updates.
    set->setLockType(ado::adLockOptimistic);
    set->setActiveConnection(connection);
    set->Open(sql);
    return set;
}

void closeSet(std::shared_ptr<ado::Recordset> &set)
{
    // Runs from the destructor, where an escaping exception would end the program; a failed Close
    // is therefore dropped and the reference released anyway.
    try {
        if (set && set->State() == ado::adStateOpen)
            set->Close();
    } catch (const platform::Error &) {
    }
    set.reset();
}

} // namespace

class CDialog::Private
{
public:
    std::shared_ptr<VyxUtils::CColor> color;
    std::shared_ptr<ado::Recordset> hidden;
    std::shared_ptr<ado::Recordset> shown;
};

CDialog::CDialog()
    : d(std::make_unique<Private>())
{
    d->color = platform::com::CreateObject<VyxUtils::CColor>(QStringLiteral("VyxUtils.CColor"));
}

CDialog::~CDialog()
{
    closeSet(d->shown);
    closeSet(d->hidden);
}

std::shared_ptr<VyxUtils::CColor> CDialog::Color() const
{
    return d->color;
}

void CDialog::setColor(std::shared_ptr<VyxUtils::CColor> color)
{
    d->color = std::move(color);
}

void CDialog::ShowDialog(const std::shared_ptr<ado::Connection> &xConnection,
                         const QString &szTableName)
{
    requirePlainTableName(szTableName);
    // Description is read for this set alone, because the window explains just the hidden fields.
    // Rows with a nonzero Intern match neither query and so cannot be moved.
    d->hidden = openSet(xConnection, QStringLiteral("SELECT Visible, Alias, Pos, Description FROM ")
                                         + szTableName
                                         + QStringLiteral(" WHERE Visible=0 AND Intern=0 ORDER BY Alias ASC;"));
    // Comparing with <>0 accepts a true value stored as 1 or as -1.
    d->shown = openSet(xConnection, QStringLiteral("SELECT Visible, Alias, Pos FROM ") + szTableName
                                        + QStringLiteral(" WHERE Visible<>0 AND Intern=0 ORDER BY Pos ASC;"));

    // The window lives on the stack and is gone before this call returns, so the plain pointer to
    // this object that it keeps cannot outlive the object.
    frmListenEinstellung window(QApplication::activeWindow());
    window.setDialog(this);
    window.exec();
}

QString CDialog::Version() const
{
    return QStringLiteral(VYXDBLISTVIEWEDIT_VERSION);
}

std::shared_ptr<ado::Recordset> CDialog::hiddenFields() const
{
    return d->hidden;
}

std::shared_ptr<ado::Recordset> CDialog::shownFields() const
{
    return d->shown;
}

} // namespace vyxDBListViewEdit

VYX_REGISTER_COM_CLASS("vyxDBListViewEdit.CDialog", vyxDBListViewEdit::CDialog)
