#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace rksvtest {

// A chain of a register's records (compact JWS) with the AES key to check it with.
struct VerifierInput
{
    QStringList records;
    QString key;
};

// The independent verifier's line for each input ("ok <count>" or its first failure), all in
// one run of it (its start-up is the slow part); its input files are written into folder.
QStringList RunVerifier(const QString &folder, const QString &kassenId, const QString &certificate,
                        const std::vector<VerifierInput> &inputs);

// The verifier's line for a DEP export with the register's registration file.
QString RunDEPVerifier(const QString &exportFile, const QString &registrationFile);

} // namespace rksvtest
