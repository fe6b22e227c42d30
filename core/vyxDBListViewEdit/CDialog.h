#pragma once

#include "vyxdblistviewedit_export.h"

#include <ComObject.h>

#include <QString>

#include <memory>

namespace ado {
class Connection;
class Recordset;
} // namespace ado

namespace VyxUtils {
class CColor;
}

namespace vyxDBListViewEdit {

class frmListenEinstellung;

// The list-column dialog ("vyxDBListViewEdit.CDialog"): lets the user choose which fields a
// list shows and in which order. A list's columns are the rows of its list-column table in
// Settings.mdb (tbFields and the list's name); every change is written to the table at once,
// and when ShowDialog returns the caller rebuilds its list from the table.
class VYXDBLISTVIEWEDIT_EXPORT CDialog : public platform::com::ComObject
{
public:
    // Makes its own colour object; callers replace it with their shared one.
    CDialog();
    ~CDialog() override;

    std::shared_ptr<VyxUtils::CColor> Color() const;
    void setColor(std::shared_ptr<VyxUtils::CColor> color);

    // Opens the hidden and the shown fields of szTableName on xConnection and shows the
    // dialog modally; returns when it closes. Throws platform::Error, before any window
    // opens, when either set cannot be opened or szTableName is no plain table name.
    void ShowDialog(const std::shared_ptr<ado::Connection> &xConnection,
                    const QString &szTableName);

    // The library's version, "major.minor.revision".
    QString Version() const;

private:
    friend class frmListenEinstellung;
    std::shared_ptr<ado::Recordset> hiddenFields() const;
    std::shared_ptr<ado::Recordset> shownFields() const;

    class Private;
    std::unique_ptr<Private> d;
};

} // namespace vyxDBListViewEdit
