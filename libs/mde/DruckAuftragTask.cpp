/*
 * Books each captured record as a row of tbArtikelPrintContainer, filled from the matching row of
 * tbArtikel. The booking loop of CaptureTask calls SaveItem, and a false result sends the record
 * to the error file. Report replaces the inherited one and shows its box even when nothing went
 * wrong, with the text that ClosingMessageBox builds from the counters of the base class.
 */
#include "DruckAuftragTask.h"

#include <CSystem.h>
#include <ComRegistry.h>
#include <Connection.h>
#include <DialogSeam.h>
#include <Field.h>
#include <Recordset.h>
#include <Variant.h>

#include <QStringList>

namespace VyxMDEDaten {

namespace {

const QString CrLf = QStringLiteral("\r\n");

// The article columns a queue row copies as stored, in the queue's order.
const QStringList &copiedColumns()
{
    // This one list gives the SELECT, the INSERT and the value loop their columns, so names and
    // values stay in the same order. A name added here must exist in both tables.
    static const QStringList columns = QStringLiteral(
        "PLU WarenGruppe Bezeichnung LangText Zusatz1 Zusatz2 Zusatz3 Menge Einheit VEEinheit VEMenge FileName "
        "SteuerSatz EKPreis VKPreis1 VKPreis2 VKPreis3 Konto SollBestand IstBestand IsPfand PfandBezeichnung "
        "PfandSteuerSatz PfandVKPreis PfandKonto IsLager IsRabatt IsNegativBuchung IsPreisAngabe IsSNAngabe")
                                           .split(QLatin1Char(' '));
    return columns;
}

} // namespace

DruckAuftragTask::DruckAuftragTask() = default;

DruckAuftragTask::~DruckAuftragTask() = default;

QString DruckAuftragTask::TaskName() const
{
    return QStringLiteral("DruckAuftrag");
}

QString DruckAuftragTask::StatusDescription() const
{
    return QStringLiteral("Die eingelesenen Daten werden in Ihren Druckauftrag übernommen. "
                          "Bitte haben Sie einen Moment Geduld.");
}

bool DruckAuftragTask::SaveItem(const Item &item)
{
    ado::Connection &connection = *CaptureTask::ADOConnection();
    const QStringList &columns = copiedColumns();
    const QString list = columns.join(QStringLiteral(", "));
    // Only the first row returned is used when several articles share the EAN.
    const auto article = connection.Execute(QStringLiteral("SELECT %1 FROM tbArtikel WHERE EAN=?;").arg(list), {item.EAN});
    if (!article || article->Eof())
        return false;
    // The number of labels is a 16-bit whole number, rounded half to even; a negative number
    // prints none and is filed.
    const qint64 labels = ado::Variant(item.Anzahl).toLongLong();
    // Zero passes and makes a row with Anzahl 0. By the rounding, 2.5 gives 2 labels and 3.5 gives
    // 4.
    if (labels < 0)
        return false;
    // These three values match Maschine, Anzahl and EAN at the head of the INSERT; the article's
    // columns must follow them.
    ado::ParameterList values{MDE().Sys().ComputerName(), ado::Variant::whole(labels, ado::VarType::Integer),
                              item.EAN};
    // Prices and the deposit price stay net, as a typed queue row has them.
    for (const QString &column : columns)
        values.push_back(article->Fields(column).Value());
    // One placeholder per value: 3 fixed and 30 copied make 33, written as 32 times "?, " and a
    // last "?" without a comma.
    connection.Execute(QStringLiteral("INSERT INTO tbArtikelPrintContainer (Maschine, Anzahl, EAN, %1) VALUES (%2);")
                           .arg(list, QStringLiteral("?, ").repeated(int(values.size()) - 1) + QStringLiteral("?")),
                       values);
    return true;
}

std::pair<QString, QString> DruckAuftragTask::ClosingMessageBox() const
{
    const QString refresh = QStringLiteral("Aktualisieren Sie Ihre Ansicht des Druckauftrages.");
    const QString paragraphs = CrLf + CrLf;
    const qint32 n = ErrorCount();
    if (n <= 0)
        return {QStringLiteral("Systemmeldung... "), refresh};
    QStringList text =
        CountParagraphs(QStringLiteral("Die gewünschten Artikel konnten nicht in Ihren Stammdaten gefunden werden."))
        << FileParagraph() << ManualEntry;
    // The request to refresh is added only if something was booked: with 10 read and 10 errors the
    // view has nothing new.
    if (n < MDE().readCount())
        text << refresh;
    return {QStringLiteral("Systemmeldung..."), text.join(paragraphs)};
}

void DruckAuftragTask::Report()
{
    const auto [title, text] = ClosingMessageBox();
    platform::ui::MsgBox(text, platform::ui::vbInformation | platform::ui::vbOKOnly, title);
}

} // namespace VyxMDEDaten

VYX_REGISTER_COM_CLASS("VyxMDEDaten.CDruckAuftrag", VyxMDEDaten::DruckAuftragTask)
