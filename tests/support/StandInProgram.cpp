/*
 * Puts a shell script into a temporary folder at the front of PATH, so that a program looked up by
 * name resolves to it. The script and the record of its arguments share that folder, and the
 * destructor puts the old PATH back.
 */
#include "StandInProgram.h"

#include <gtest/gtest.h>

#include <QFile>

namespace vyxtest {

StandInProgram::StandInProgram(const QString &name, int exitCode)
    : m_name(name), m_path(qgetenv("PATH"))
{
    EXPECT_TRUE(m_bin.isValid());
    qputenv("PATH", m_bin.path().toLocal8Bit() + ':' + m_path);
    setExitCode(exitCode);
}

StandInProgram::~StandInProgram()
{
    qputenv("PATH", m_path);
}

void StandInProgram::setExitCode(int exitCode)
{
    QFile script(m_bin.filePath(m_name));
    if (!script.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ADD_FAILURE() << "cannot write " << script.fileName().toStdString();
        return;
    }
    script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1'\necho '%2: stand-in ends with %3' >&2\nexit %3\n")
                     .arg(m_bin.filePath(QStringLiteral("arguments")), m_name)
                     .arg(exitCode)
                     .toLocal8Bit());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A record from an earlier run would otherwise be read as the arguments of the next one.
    QFile::remove(m_bin.filePath(QStringLiteral("arguments")));
}

QStringList StandInProgram::arguments() const
{
    QFile file(m_bin.filePath(QStringLiteral("arguments")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A run without arguments records one blank line, which is skipped here.
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace vyxtest
