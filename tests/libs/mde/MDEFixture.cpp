#include "MDEFixture.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace mdetest {

bool RecordingTask::SaveItem(const VyxMDEDaten::Item &item)
{
    if (throwing.contains(item.EAN))
        throw std::runtime_error("booking broke off");
    if (!known.contains(item.EAN))
        return false;
    booked << item.EAN;
    return true;
}

std::vector<QStringList> MDEFixture::readCsv(const QString &path)
{
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-S"), QStringLiteral("-c"),
                  QStringLiteral("import csv,sys\n"
                                 "with open(sys.argv[1], encoding='cp1252', newline='') as f:\n"
                                 "    for row in csv.reader(f, delimiter=';'):\n"
                                 "        sys.stdout.buffer.write(('\\t'.join(row) + '\\n').encode('utf-8'))\n"),
                  path});
    EXPECT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    std::vector<QStringList> rows;
    for (const QString &line : QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        rows.push_back(line.split(QLatin1Char('\t')));
    return rows;
}

QByteArray MDEFixture::fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace mdetest
