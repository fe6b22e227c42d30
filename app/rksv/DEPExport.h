#pragma once

#include <QString>

class QIODevice;
namespace ado {
class Connection;
}

// The register's DEP in the export format of the Austrian register rules: one object whose
// array "Belege-Gruppe" holds, per signing certificate, the certificate, its issuer and the
// compact records signed with it, in the order of writing. Every line ends with CR LF. With
// one certificate the text is one group, as the tax office's tools expect it.
class DEPExport
{
public:
    // Lines 1 to 8: the opening and the first group's head with its two certificates.
    static QString Header(const QString &certificate, const QString &issuer);
    // The closing lines after the last record.
    static QString Footer();

    // Writes the export of register kassenId from the DEP dep, record by record as the query
    // gives them. A record's certificate is the one its data string names (field 11), read
    // from the DEP's certificate table; the unit's own pair heads the text when the DEP has no
    // record or the table lacks the serial. A record that names none stays in its group. With main, records still waiting in its outbox
    // (a DEP that could not be written) follow the DEP's own. The empty text on success, else
    // why it failed.
    static QString Write(QIODevice &out, ado::Connection &dep, const QString &kassenId,
                         const QString &unitCertificate, const QString &unitIssuer, ado::Connection *main = nullptr);
};
