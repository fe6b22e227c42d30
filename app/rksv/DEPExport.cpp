/*
 * Streams a register's signed records to a device as one JSON text, grouped by the certificate
 * that signed them. Write loads the certificate table into a map, then sends the DEP's rows and,
 * if a main database is given, the later outbox rows through one shared loop. Each record line is
 * held back until its successor is known, since that decides between a comma, a change of group
 * and the closing lines. Failures come back as text, and what was written before them stays on the
 * device.
 */
#include "DEPExport.h"

#include "DEPSatz.h"

#include "startup/TableRepairs.h"

#include <Connection.h>
#include <Error.h>
#include <Recordset.h>

#include <QIODevice>

#include <algorithm>
#include <map>
#include <utility>

namespace {

const QString CrLf = QStringLiteral("\r\n");

// Nothing is escaped, so the text must hold no quote, backslash or line break.
QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// A group's head (lines 3 to 8 of the export).
QString groupHead(const QString &certificate, const QString &issuer)
{
    return QStringLiteral("    {") + CrLf
           + QStringLiteral("      \"Signaturzertifikat\": ") + quoted(certificate) + QLatin1Char(',') + CrLf
           + QStringLiteral("      \"Zertifizierungsstellen\": [") + CrLf
           + QStringLiteral("        ") + quoted(issuer) + QLatin1Char(' ') + CrLf
           + QStringLiteral("      ],") + CrLf
           + QStringLiteral("      \"Belege-kompakt\": [") + CrLf;
}

} // namespace

// Leaves the record array open: records and then Footer must follow to make valid JSON.
QString DEPExport::Header(const QString &certificate, const QString &issuer)
{
    return QStringLiteral("{") + CrLf + QStringLiteral("  \"Belege-Gruppe\": [") + CrLf
           + groupHead(certificate, issuer);
}

QString DEPExport::Footer()
{
    return QStringLiteral("      ]") + CrLf + QStringLiteral("    }") + CrLf + QStringLiteral("  ]") + CrLf
           + QStringLiteral("}") + CrLf;
}

QString DEPExport::Write(QIODevice &out, ado::Connection &dep, const QString &kassenId,
                         const QString &unitCertificate, const QString &unitIssuer, ado::Connection *main)
{
    try {
        // Serial to certificate and issuer; of two rows with the same serial the later one counts.
        std::map<QString, std::pair<QString, QString>> certificates;
        {
            const auto rows = dep.Execute(
                QStringLiteral("SELECT Seriennummer, Zertifikat, Ausstellerzertifikat FROM tbDEPZertifikat"));
            for (; !rows->Eof(); rows->MoveNext())
                certificates[rows->Fields(0).Value().toString()] = {rows->Fields(1).Value().toString(),
                                                                    rows->Fields(2).Value().toString()};
            rows->Close();
        }
        const auto pairOf = [&](const QString &serial) {
            const auto found = certificates.find(serial);
            return found != certificates.end() ? found->second : std::pair{unitCertificate, unitIssuer};
        };

        QString pending; // the previous record's line, without its separator
        QString group;   // the serial of the group being written
        bool first = true;
        // Compares bytes, not characters, so a short write ends the export with the device's error
        // text.
        const auto put = [&out](const QString &text) {
            const QByteArray bytes = text.toUtf8();
            if (out.write(bytes) != bytes.size())
                throw platform::Error(75, QStringLiteral("DEPExport"), out.errorString());
        };
        // Shared by both emitRows calls: the highest number seen in the DEP is the lower bound for
        // the outbox. With a DEP ending at 120 and an outbox holding 119 to 122, 121 and 122
        // follow.
        qint64 lastNumber = 0;
        const auto emitRows = [&](ado::Connection &connection, const QString &sql, const ado::ParameterList &params) {
            const auto rows = connection.Execute(sql, params);
            for (; !rows->Eof(); rows->MoveNext()) {
                const QString code = rows->Fields(0).Value().toString();
                lastNumber = std::max(lastNumber, rows->Fields(1).Value().toLongLong());
                const QString serial = CertificateSerialOf(code);
                if (first) {
                    const auto [certificate, issuer] = pairOf(serial);
                    put(Header(certificate, issuer));
                    group = serial;
                } else if (!serial.isEmpty() && serial != group) {
                    // Another certificate signed from here on: the group ends, the next begins. A
                    // record without a serial (an older version wrote the records of a failed
                    // unit so) stays with the certificate of the records around it.
                    const auto [certificate, issuer] = pairOf(serial);
                    // The held line goes out without a comma because it is the last of its group.
                    // Serials A, A, B, A give three groups, as the order of the records is kept.
                    put(pending + CrLf + QStringLiteral("      ]") + CrLf + QStringLiteral("    },") + CrLf
                        + groupHead(certificate, issuer));
                    group = serial;
                } else {
                    put(pending + QLatin1Char(',') + CrLf);
                }
                pending = QStringLiteral("        ") + quoted(code);
                first = false;
            }
            rows->Close();
        };
        emitRows(dep, QStringLiteral("SELECT RSVK_DEPCode, RSVK_BelegNr FROM tbDEP WHERE RSVK_KassenID = ? ORDER BY ID"),
                 {kassenId});
        // Must run after the DEP's rows, which set lastNumber. The cast loses nothing, as
        // nextRecord gives out no number above the qint32 range.
        if (main && mdlDezuzorurodu50::TableExists(*main, QStringLiteral("tbDEPAusgang")))
            emitRows(*main,
                     QStringLiteral("SELECT RSVK_DEPCode, RSVK_BelegNr FROM tbDEPAusgang WHERE RSVK_KassenID = ? AND "
                                    "RSVK_BelegNr > ? ORDER BY RSVK_BelegNr"),
                     {kassenId, qint32(lastNumber)});
        // Without a record the text is still complete: one group with an empty record array.
        if (first)
            put(Header(unitCertificate, unitIssuer));
        else
            put(pending + CrLf);
        put(Footer());
    } catch (const platform::Error &error) {
        return error.description();
    } catch (const std::exception &error) {
        return QString::fromLocal8Bit(error.what());
    }
    return {};
}
