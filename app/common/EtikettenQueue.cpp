#include "EtikettenQueue.h"

#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/RequireOpen_p.h"

#include <AdoConstants.h>
#include <CSystem.h>
#include <Connection.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>

#include <QLoggingCategory>
#include <QStringList>

namespace mdlDezuzorurodu50 {

namespace {

Q_LOGGING_CATEGORY(lcEtiketten, "vyx.common.labels")

const QString Source = QStringLiteral("VyxGroupTessaro");

// The article columns a queue row copies, in the queue's order.
const QStringList &articleColumns()
{
    static const QStringList columns = {
        QStringLiteral("PLU"),          QStringLiteral("WarenGruppe"),      QStringLiteral("Bezeichnung"),
        QStringLiteral("LangText"),     QStringLiteral("Zusatz1"),          QStringLiteral("Zusatz2"),
        QStringLiteral("Zusatz3"),      QStringLiteral("Menge"),            QStringLiteral("Einheit"),
        QStringLiteral("VEMenge"),      QStringLiteral("VEEinheit"),        QStringLiteral("FileName"),
        QStringLiteral("SteuerSatz"),   QStringLiteral("EKPreis"),          QStringLiteral("VKPreis1"),
        QStringLiteral("VKPreis2"),     QStringLiteral("VKPreis3"),         QStringLiteral("Konto"),
        QStringLiteral("SollBestand"),  QStringLiteral("IstBestand"),       QStringLiteral("IsPfand"),
        QStringLiteral("PfandBezeichnung"), QStringLiteral("PfandSteuerSatz"), QStringLiteral("PfandVKPreis"),
        QStringLiteral("PfandKonto"),   QStringLiteral("IsLager"),          QStringLiteral("IsRabatt"),
        QStringLiteral("IsNegativBuchung"), QStringLiteral("IsPreisAngabe"), QStringLiteral("IsSNAngabe"),
    };
    return columns;
}

} // namespace

bool AddToArtikelPrintContainer(const QString &EAN, long Anzahl, bool bInVE)
{
    try {
        ado::Connection &connection = Internal::RequireOpen(gConnection);
        if (!gSystem)
            throw platform::Error(ado::ErrorNumber::ObjectClosed, Source, QStringLiteral("Das Systemobjekt fehlt."));
        const QStringList &columns = articleColumns();
        const auto article = connection.Execute(
            QStringLiteral("SELECT %1 FROM tbArtikel WHERE EAN=?;").arg(columns.join(QStringLiteral(", "))), {EAN});
        if (!article || article->Eof())
            return false;

        // Copies are whole: a fractional packing quantity rounds as the old runtime's CLng did.
        const double veMenge = GetFieldValue(article->Fields(QStringLiteral("VEMenge"))).toDouble();
        const qint64 anzahl = bInVE ? ado::Variant(double(Anzahl) * veMenge).toLongLong() : qint64(Anzahl);
        ado::ParameterList values{gSystem->ComputerName(), anzahl, EAN};
        for (const QString &column : columns)
            values.push_back(GetFieldValue(article->Fields(column)));
        const QString placeholders = QStringLiteral("?, ").repeated(int(values.size()) - 1) + QStringLiteral("?");
        connection.Execute(QStringLiteral("INSERT INTO tbArtikelPrintContainer (Maschine, Anzahl, EAN, %1) VALUES (%2);")
                               .arg(columns.join(QStringLiteral(", ")), placeholders),
                           values);
        return true;
    } catch (const std::exception &e) {
        qCWarning(lcEtiketten) << "article" << EAN << "not queued for printing:" << e.what();
        return false;
    }
}

} // namespace mdlDezuzorurodu50
