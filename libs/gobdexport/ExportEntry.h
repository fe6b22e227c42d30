#pragma once

#include "vyxgobdexport_export.h"

#include <ComObject.h>

#include <QDateTime>
#include <QString>

#include <memory>

namespace ado {
class Connection;
}
namespace VyxUtils {
class CColor;
}

namespace VyxGoBDExport {

class frmGoBDExport52;

// What the two entry classes of the library (Export and ExportDSFinVK) have in common: the
// settings a caller gives for a tax-audit export (connection, period, data supplier, output
// folder, its date-literal settings, the error switch), two services and the colour object
// each makes for itself with scheme 0.
class VYXGOBDEXPORT_EXPORT ExportEntry : public platform::com::ComObject
{
public:
    // DateFrom 1 January and DateTo 31 December of the computer's current year, 00:00; no
    // connection; empty texts; ShowErrorDialog False.
    ExportEntry();
    ~ExportEntry() override;

    QString AnsprechPartner() const;
    void setAnsprechPartner(const QString &value);
    QDateTime DateFrom() const;
    void setDateFrom(const QDateTime &value);
    QDateTime DateTo() const;
    void setDateTo(const QDateTime &value);
    // The caller's connection; the library only reads through it and never closes it.
    std::shared_ptr<ado::Connection> DBConn() const;
    void setDBConn(const std::shared_ptr<ado::Connection> &connection);
    QString DBDatumFormat() const;
    void setDBDatumFormat(const QString &value);
    QString DBDatumTrennZeichen() const;
    void setDBDatumTrennZeichen(const QString &value);
    QString DBDatumWildCard() const;
    void setDBDatumWildCard(const QString &value);
    QString Firma() const;
    void setFirma(const QString &value);
    QString Land() const;
    void setLand(const QString &value);
    QString Ort() const;
    void setOrt(const QString &value);
    // Stored with "/" appended when it does not end with one; an empty text stays empty.
    QString OutputFolder() const;
    void setOutputFolder(const QString &value);
    QString ProduktName() const;   // "Vyx Group® GoBD Export"
    bool ShowErrorDialog() const;
    void setShowErrorDialog(bool value);
    QString Telefon() const;
    void setTelefon(const QString &value);
    QString Version() const;       // "1.0"

    // The period as SQL text for "BETWEEN": each date formatted with DBDatumFormat ("dd", "mm",
    // "yyyy"), every "." of it replaced by DBDatumTrennZeichen, each put between
    // DBDatumWildCard, the two joined by " AND ". Never fails.
    QString GetDatumBetweenString(const QDateTime &ValueFrom, const QDateTime &ValueTo) const;
    // The UTF-8 bytes of the text without byte-order mark, one character per byte as code page
    // 1252 reads it (the five bytes it leaves undefined as the control characters of the same
    // number). Never fails.
    QString ADO_EncodeUTF8(const QString &strUTF16) const;

    // Opens the export (Export) or tells the user what to do instead (ExportDSFinVK); returns
    // when the window is closed. ProductID is not used.
    virtual void ShowExportDialog(qint32 ProductID) = 0;

private:
    friend class frmGoBDExport52;
    // The colour object the wizard is painted with; only the library reads it.
    const std::shared_ptr<VyxUtils::CColor> &color() const;

    class Private;
    std::unique_ptr<Private> d;
};

} // namespace VyxGoBDExport
