#pragma once

#include <CaptureTask.h>
#include <TestEnvironment.h>

#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

namespace mdetest {

// A task whose booking knows a fixed set of codes, throws for others named so, and records
// what it booked.
class RecordingTask : public VyxMDEDaten::CaptureTask
{
public:
    QSet<QString> known;
    QSet<QString> throwing;
    QStringList booked;

    QString TaskName() const override { return QStringLiteral("Test"); }
    QString StatusDescription() const override { return QStringLiteral("Testdaten werden übernommen."); }
    bool SaveItem(const VyxMDEDaten::Item &item) override;
};

// Special folders in a temporary folder, a Config.ini in it, and the unknown-article file
// read back through python3's csv module.
class MDEFixture : public vyxtest::TempFolderTest
{
public:
    // Each row of the file as cp1252 ";"-separated fields, via python3.
    static std::vector<QStringList> readCsv(const QString &path);

protected:
    QString configPath() const { return env.path(QStringLiteral("Firma/Config.ini")); }
    void writeConfig(const QByteArray &content) const { env.writeFile(QStringLiteral("Firma/Config.ini"), content); }
    // A file's bytes, "" when missing.
    static QByteArray fileBytes(const QString &path);
};

} // namespace mdetest
