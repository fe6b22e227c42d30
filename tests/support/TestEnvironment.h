#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <map>
#include <optional>
#include <string>

namespace vyxtest {

// A temporary folder that every special folder of the program points into while the object
// lives: home, the XDG folders (state included), the temp folder, the shared data root,
// documents and common program files. The previous environment is restored on destruction.
class TestEnvironment
{
public:
    TestEnvironment();
    ~TestEnvironment();
    TestEnvironment(const TestEnvironment &) = delete;
    TestEnvironment &operator=(const TestEnvironment &) = delete;

    // The root of the temporary folder, without a trailing slash.
    QString root() const { return m_dir.path(); }
    // root() + "/" + relative; the folder is not created.
    QString path(const QString &relative) const;
    // The data root (common application data), documents and temp folders.
    QString commonAppData() const { return path(QStringLiteral("commonappdata")); }
    QString documents() const { return path(QStringLiteral("documents")); }
    QString temp() const { return path(QStringLiteral("tmp")); }
    // The user's state folder ($XDG_STATE_HOME): where libraries keep their logs.
    QString state() const { return path(QStringLiteral("state")); }

    // Writes a file (folders created), for fixtures.
    void writeFile(const QString &relative, const QByteArray &content) const;

private:
    void set(const char *name, const QString &value);

    QTemporaryDir m_dir;
    std::map<std::string, std::optional<QByteArray>> m_saved;
};

// A test whose special folders lie in a fresh temporary folder.
class TempFolderTest : public ::testing::Test
{
protected:
    TestEnvironment env;
};

// A child process's wait for the test that started it to let go: returns once its standard
// input closes, that is when the test closes it or ends, however it ends. A child that holds
// something until it is killed waits here rather than for a fixed time.
void WaitForInputToClose();

} // namespace vyxtest
