/*
 * Fills an export object with fixed company details and the period, drives the wizard's controls
 * as a user would, and hands back the folder path the export is expected to have written.
 */
#include "GoBDLauf.h"

#include "ModalDriver.h"

#include "common/Globals.h"

#include <Export.h>
#include <frmGoBDExport52.h>

#include <QCheckBox>
#include <QDateTime>

namespace firmatest {

QString GoBDExportDesZeitraums(const QString &outputFolder, const QDate &von, const QDate &bis)
{
    VyxGoBDExport::Export gobd;
    gobd.setDBConn(gConnection);
    gobd.setFirma(QStringLiteral("Feinkost Sonnenschein"));
    gobd.setOrt(QStringLiteral("Kassel"));
    gobd.setLand(QStringLiteral("Deutschland"));
    gobd.setTelefon(QStringLiteral("0561 12345"));
    gobd.setAnsprechPartner(QStringLiteral("Anna Müller"));
    gobd.setOutputFolder(outputFolder + QLatin1Char('/'));
    // Both bounds are passed at midnight, so bis names the start of its day.
    gobd.setDateFrom(QDateTime(von, QTime(0, 0)));
    gobd.setDateTo(QDateTime(bis, QTime(0, 0)));
    gobd.setDBDatumFormat(QStringLiteral("dd.mm.yyyy"));
    gobd.setDBDatumTrennZeichen(QStringLiteral("."));
    gobd.setDBDatumWildCard(QStringLiteral("#"));
    // Declared after gobd, so the wizard, which is given a pointer to the export, is destroyed
    // first.
    VyxGoBDExport::frmGoBDExport52 wizard;
    wizard.setExportObject(&gobd);
    vyxtest::control<QCheckBox>(&wizard, QStringLiteral("chkArtikelExport"))->setChecked(false);
    vyxtest::click(&wizard, QStringLiteral("cmdNext"));
    vyxtest::click(&wizard, QStringLiteral("cmdFinish"));
    // The path is built from the dates, not asked of the export: 1 to 31 January 2027 gives
    // GDPdU_20270101_20270131.
    return outputFolder + QStringLiteral("/GDPdU_%1_%2/").arg(von.toString(u"yyyyMMdd"), bis.toString(u"yyyyMMdd"));
}

} // namespace firmatest
