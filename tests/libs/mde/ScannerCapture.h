#pragma once

#include "ScannerSimulator.h"

#include <PseudoTerminal.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace mdetest {

// A capture from a simulated scanner, for a host's own command: the scanner on COM<port>
// sends "ACK", one data line per record ("EAN;Anzahl;Datum;Zeit") and "OVER"; the next
// reading dialog that opens is driven through the transfer to its success text and closed.
class ScannerCapture
{
public:
    explicit ScannerCapture(const QList<QByteArray> &records, int port = 3);
    ~ScannerCapture();

    // Saves the scanner's port in [MDEKonfig] of a company's Config.ini.
    static void configure(const QString &configFile, int port = 3);

    // Arms the driver of the next reading dialog.
    void expectReadingDialog();

    ScannerSimulator &scanner() { return *m_scanner; }

private:
    vyxtest::PseudoTerminal m_line;
    std::unique_ptr<ScannerSimulator> m_scanner;
};

// Each row of an unknown-article file as cp1252 ";"-separated fields, read by python3's csv.
std::vector<QStringList> readErrorFile(const QString &path);

} // namespace mdetest
