/*
 * Builds a complete register environment in the constructor and takes it down in the destructor.
 * The program's code reaches that environment through the globals gSystem, gAppPath, gFirmenPath
 * and gConnection, which the constructor overwrites, so only one such object should live at a
 * time. Benchmarks work with the public unit after looking at ready, and report their collected
 * times through MedianCounters.
 */
#pragma once

// An Austrian register for the RKSV benchmarks: a fresh main database and DEP template in a
// temporary folder, the register's software unit with a new key and the slot rates, its DEP
// opened; and the median counters the RKSV benchmarks report.
#include "common/Globals.h"
#include "rksv/RksvDEPAT.h"

#include <CSystem.h>
#include <ComRegistry.h>
#include <Connection.h>
#include <DatabaseFile.h>
#include <RksvCrypto.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "PairedBenchmark.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace benchsupport {

// median_<unit>, raw_median_<unit> and median_ratio of the two sides' times in seconds.
inline void MedianCounters(benchmark::State &state, const std::vector<double> &ours, const std::vector<double> &raw,
                           const std::string &unit, double scale)
{
    // The scale converts seconds into the unit named: a median of 0.004 s with unit "ms" and scale
    // 1000 is reported as median_ms = 4.
    state.counters["median_" + unit] = Median(ours) * scale;
    state.counters["raw_median_" + unit] = Median(raw) * scale;
    state.counters["median_ratio"] = Median(raw) > 0 ? Median(ours) / Median(raw) : 0.0;
}

class RksvCompany
{
public:
    static inline const QString KassenId = QStringLiteral("KASSE-01");

    RksvCompany()
    {
        gSystem = platform::com::CreateObject<VyxUtils::CSystem>(QStringLiteral("VyxUtils.CSystem"));
        // Both paths end with a slash because file names are appended to them directly.
        gAppPath = m_dir.path() + QStringLiteral("/Programm/");
        gFirmenPath = m_dir.path() + QStringLiteral("/Firma/");
        QDir().mkpath(gAppPath);
        QDir().mkpath(gFirmenPath);
        ado::createDatabase(gAppPath + QStringLiteral("dbDEPTemplate.mdb"), schema("dep.sql"));
        ado::createDatabase(gFirmenPath + QStringLiteral("Daten.mdb"), schema("main.sql"));
        gConnection = std::make_shared<ado::Connection>(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=")
                                                        + gFirmenPath + QStringLiteral("Daten.mdb"));
        gConnection->Open();
        unit = std::make_unique<RksvDEPAT>();
        // The identity, the tax rates and the key are set before Initialize runs.
        unit->setKassenID(KassenId);
        unit->setSteuerSatz_Normal(20);
        unit->setSteuerSatz_Ermaessigt1(10);
        unit->setSteuerSatz_Ermaessigt2(13);
        unit->setSteuerSatz_Besonders(19);
        unit->SetAesKey(platform::signature::RksvCrypto::GenerateAesKey());
        // A false result does not throw, and OpenDEP is called either way, so the caller has to
        // check ready before measuring.
        ready = unit->Initialize();
        unit->OpenDEP();
    }
    ~RksvCompany()
    {
        // The unit goes first, while the connection and the system object it was set up with still
        // exist. The temporary folder is a member and is therefore removed only after this body
        // has closed the connection.
        unit.reset();
        gConnection->Close();
        gConnection.reset();
        gSystem.reset();
    }
    RksvCompany(const RksvCompany &) = delete;
    RksvCompany &operator=(const RksvCompany &) = delete;

    QString path(const char *name) const { return m_dir.path() + QLatin1Char('/') + QString::fromLatin1(name); }

    // A file that cannot be opened gives an empty text, not an exception as in SchemaText.
    static QString schema(const char *name)
    {
        QFile file(QStringLiteral(VYX_SCHEMA_DIR "/") + QString::fromLatin1(name));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Declared before unit, so it is destroyed after it.
    QTemporaryDir m_dir;
    std::unique_ptr<RksvDEPAT> unit;
    bool ready = false;
};

} // namespace benchsupport
