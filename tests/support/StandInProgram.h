#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace vyxtest {

// An outside program (xdg-email, ...) replaced, while the object lives, by a shell script of
// the same name first on PATH: it writes its arguments down, one a line, and ends with the
// exit code given, after a line on its standard error as the real program would print.
class StandInProgram
{
public:
    StandInProgram(const QString &name, int exitCode);
    ~StandInProgram();
    StandInProgram(const StandInProgram &) = delete;
    StandInProgram &operator=(const StandInProgram &) = delete;

    void setExitCode(int exitCode);
    // The arguments of the last run; empty when it did not run.
    QStringList arguments() const;

private:
    QTemporaryDir m_bin;
    QString m_name;
    QByteArray m_path;
};

} // namespace vyxtest
