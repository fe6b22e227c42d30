/*
 * Supplies a booking whose outcome depends on the code, and helpers that read result files back.
 */
#include "MDEFixture.h"

#include "ScannerCapture.h"

#include <QFile>

#include <gtest/gtest.h>

namespace mdetest {

bool RecordingTask::SaveItem(const VyxMDEDaten::Item &item)
{
    // Checked before known, so a code in both sets throws and is not added to booked.
    if (throwing.contains(item.EAN))
        throw std::runtime_error("booking broke off");
    if (!known.contains(item.EAN))
        return false;
    booked << item.EAN;
    return true;
}

std::vector<QStringList> MDEFixture::readCsv(const QString &path)
{
    return readErrorFile(path);
}

QByteArray MDEFixture::fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace mdetest
