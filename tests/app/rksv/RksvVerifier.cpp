/*
 * Writes each chain of records to a JSON file, hands all the files to one run of a Python script
 * and returns its output split into lines. A DEP export takes the same route with its own option.
 */
#include "RksvVerifier.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <stdexcept>

namespace rksvtest {

namespace {

QStringList runPython(const QStringList &arguments)
{
    QProcess python;
    python.start(QStringLiteral("python3"), QStringList{QStringLiteral(VYX_RKSV_VERIFIER)} + arguments);
    // Waits up to two minutes; a process that could not start ends here as well.
    if (!python.waitForFinished(120000))
        throw std::runtime_error("the verifier did not finish");
    // Empty output still gives a list with one empty string.
    return QString::fromUtf8(python.readAllStandardOutput()).trimmed().split(QLatin1Char('\n'));
}

} // namespace

QStringList RunVerifier(const QString &folder, const QString &kassenId, const QString &certificate,
                        const std::vector<VerifierInput> &inputs)
{
    QStringList files;
    for (const VerifierInput &in : inputs) {
        QJsonObject input;
        input[QStringLiteral("kassenId")] = kassenId;
        input[QStringLiteral("key")] = in.key;
        input[QStringLiteral("certificate")] = certificate;
        input[QStringLiteral("records")] = QJsonArray::fromStringList(in.records);
        // Numbered from verify0.json, so the argument order matches the inputs.
        files << folder + QStringLiteral("/verify%1.json").arg(files.size());
        // Closed and flushed at the end of each pass, before the script reads it.
        QFile out(files.last());
        if (!out.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write " + files.last().toStdString());
        out.write(QJsonDocument(input).toJson());
    }
    return runPython(files);
}

QString RunDEPVerifier(const QString &exportFile, const QString &registrationFile)
{
    return runPython({QStringLiteral("--dep"), exportFile, registrationFile}).join(QLatin1Char('|'));
}

} // namespace rksvtest
