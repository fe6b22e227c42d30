/*
 * Points the home, XDG, temp and data root variables of the process into a fresh temporary folder
 * and puts the old values back at the end. The constructor makes the folders and passes each
 * variable through set(), which remembers the value it replaces; the destructor walks what was
 * remembered. The environment belongs to the whole process, so code that read a variable earlier
 * keeps what it read.
 */
#include "TestEnvironment.h"

#include <SpecialFolders.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace vyxtest {

TestEnvironment::TestEnvironment()
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder for the test");

    const QStringList folders = {"home", "config", "data", "state", "cache", "runtime", "tmp",
                                 "commonappdata", "documents", "commonfiles"};
    for (const QString &folder : folders)
        QDir().mkpath(path(folder));
    // XDG asks that the runtime folder be open to its owner alone (mode 0700).
    QFile::setPermissions(path("runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                               | QFileDevice::ExeOwner);

    set("HOME", path("home"));
    set("XDG_CONFIG_HOME", path("config"));
    set("XDG_DATA_HOME", path("data"));
    set("XDG_STATE_HOME", path("state"));
    set("XDG_CACHE_HOME", path("cache"));
    set("XDG_RUNTIME_DIR", path("runtime"));
    set("XDG_DOCUMENTS_DIR", documents());
    set("TMPDIR", temp());
    set(platform::win::EnvironmentNames::CommonAppData, commonAppData());
    set(platform::win::EnvironmentNames::Documents, documents());
    set(platform::win::EnvironmentNames::CommonProgramFiles, path("commonfiles"));
}

TestEnvironment::~TestEnvironment()
{
    for (const auto &[name, value] : m_saved) {
        if (value)
            qputenv(name.c_str(), *value);
        else
            qunsetenv(name.c_str());
    }
}

QString TestEnvironment::path(const QString &relative) const
{
    return m_dir.path() + QLatin1Char('/') + relative;
}

void TestEnvironment::writeFile(const QString &relative, const QByteArray &content) const
{
    const QString file = path(relative);
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(content) != content.size())
        throw std::runtime_error("cannot write test file " + file.toStdString());
}

void TestEnvironment::set(const char *name, const QString &value)
{
    // The first value met is the one to restore: a second set() of the same name must not save the
    // test's own value. nullopt marks a variable that was not set, which the destructor unsets
    // again instead of leaving it empty.
    if (m_saved.find(name) == m_saved.end()) {
        if (qEnvironmentVariableIsSet(name))
            m_saved[name] = qgetenv(name);
        else
            m_saved[name] = std::nullopt;
    }
    qputenv(name, value.toUtf8());
}

void WaitForInputToClose()
{
    while (std::fgetc(stdin) != EOF) {
    }
}

} // namespace vyxtest
