/*
 * Keeps one JSON object in a file, with one entry per template path that holds printer, copies and
 * paper source. Both find() and remember() go through keyOf() and read the whole file each time,
 * so no state is cached between calls; remember() changes one entry and writes everything back.
 */
#include "StationPrinterStore.h"

#include "TemplateFiles.h"

#include <AtomicFile.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcStationPrinter, "vyx.print.station")

namespace print {

namespace {

// Relative and absolute spellings of a path give one key, so remember() and find() meet at the
// same entry.
QString keyOf(const QString &templatePath)
{
    return QFileInfo(NormaliseTemplatePath(templatePath)).absoluteFilePath();
}

// A missing or malformed file gives an empty object, which find() reports as no printer.
QJsonObject readAll(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QJsonObject();
    return QJsonDocument::fromJson(f.readAll()).object();
}

} // namespace

StationPrinterStore::StationPrinterStore(const QString &file)
    : m_file(file)
{
    if (m_file.isEmpty()) {
        m_file = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
                     .filePath(QStringLiteral("Vyx Group Tessaro/Druckvorlagen-Drucker.json"));
    }
}

std::optional<StationPrinter> StationPrinterStore::find(const QString &templatePath) const
{
    const QJsonObject all = readAll(m_file);
    const QJsonValue entry = all.value(keyOf(templatePath));
    if (!entry.isObject())
        return std::nullopt;
    const QJsonObject o = entry.toObject();
    StationPrinter p;
    p.printer = o.value(QLatin1String("printer")).toString();
    // A missing or non-numeric count reads as 1, and 0 or a negative one is raised to 1.
    p.copies = qMax(1, o.value(QLatin1String("copies")).toInt(1));
    p.paperSource = o.value(QLatin1String("paperSource")).toString();
    return p;
}

bool StationPrinterStore::remember(const QString &templatePath, const StationPrinter &printer)
{
    QJsonObject all = readAll(m_file);
    all.insert(keyOf(templatePath), QJsonObject{{QLatin1String("printer"), printer.printer},
                                                {QLatin1String("copies"), printer.copies},
                                                {QLatin1String("paperSource"), printer.paperSource}});
    // Creates the folder for the first save; the write below decides the result.
    QDir().mkpath(QFileInfo(m_file).absolutePath());
    QString reason;
    if (!platform::file::WriteFileAtomically(m_file, QJsonDocument(all).toJson(), &reason)) {
        qCWarning(lcStationPrinter) << "printer settings not saved:" << reason;
        return false;
    }
    return true;
}

} // namespace print
