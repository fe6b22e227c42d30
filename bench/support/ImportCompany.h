#pragma once

// A company for the import benchmarks: the templates unpacked into a folder of its own, with
// the start-up's ScanCodes column (or whatever the caller's preparation of the main database
// gives) and catalogue row, its two databases open, and the CSV import's entry object on them.

#include "CompanyFiles.h"

#include <CColor.h>
#include <CImport.h>
#include <Connection.h>
#include <InstallationSettings.h>
#include <ZipArchive.h>

#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>

namespace benchsupport {

// A company from the templates in a folder of its own, with the start-up's ScanCodes column
// and catalogue row. prepareMain, when given, makes the main database what a company has at run
// time (the program's schema upgrade, which brings the ScanCodes column with the rest) instead
// of adding the column alone.
struct Company
{
    explicit Company(const QString &folder, const std::function<void(const QString &main)> &prepareMain = {})
    {
        platform::zip::ZipOptions options;
        options.password = InstallationSettings::ArchivePassword();
        const auto unpacked =
            platform::zip::Extract(benchsupport::programFolder() + QStringLiteral("DefDB.zip"), folder, QStringLiteral("*"), options);
        if (!unpacked)
            throw std::runtime_error(unpacked.message.toStdString());
        // The list layouts come with the company's configuration.
        const auto config =
            platform::zip::Extract(benchsupport::programFolder() + QStringLiteral("DefConfig.zip"), folder, QStringLiteral("*"), options);
        if (!config)
            throw std::runtime_error(config.message.toStdString());
        main = folder + QStringLiteral("dbVyxKasse50.mdb");
        settings = folder + QStringLiteral("Settings.mdb");
        benchsupport::exec(main, "PRAGMA journal_mode=WAL;");
        if (prepareMain)
            prepareMain(main);
        else
            benchsupport::exec(main, "ALTER TABLE tbArtikel ADD ScanCodes TEXT;");
        benchsupport::exec(settings, "INSERT INTO tbFieldsArtikel (FieldName, Alias, Pos, Align) VALUES ('ScanCodes', 'Scan Codes', -1, 0);");
        connection = std::make_shared<ado::Connection>();
        connection->Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + main);
        settingsConnection = std::make_shared<ado::Connection>();
        settingsConnection->Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + settings);
    }

    std::shared_ptr<VyxDataConnector::CImport> importObject() const
    {
        auto object = std::make_shared<VyxDataConnector::CImport>();
        object->setADOConnection(connection);
        object->setADOConnectionSettings(settingsConnection);
        object->Color()->setFullSteuerSatz(19);
        object->Color()->setHalfSteuerSatz(7);
        object->setPersonalNr(7);
        object->setPersonalName(QStringLiteral("kasse7"));
        return object;
    }

    QString main;
    QString settings;
    std::shared_ptr<ado::Connection> connection;
    std::shared_ptr<ado::Connection> settingsConnection;
};

} // namespace benchsupport
