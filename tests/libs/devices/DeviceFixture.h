#pragma once

#include <CApplication.h>

#include "PseudoTerminal.h"
#include "QtPrinting.h"
#include "RecordingSystem.h"
#include "ScriptedDialogs.h"
#include "TestEnvironment.h"

#include <PrinterBackend.h>

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace devicetest {

// Bytes as a golden file shows them: printable ASCII as it is, every other byte as <n>, and
// each CR LF as "<CR><LF>" followed by a line break.
QString Transcript(const QByteArray &bytes);

// The content of a file, empty when it cannot be read.
QByteArray ReadFile(const QString &path);

// The device library in a temporary folder: the definition files come from the test's own
// folder (the shipped ones are copied in, unless a test writes its own), the company's
// OposConfig.ini lies in "Firma/", COM1 to COM10 name devices that do not exist unless a test
// puts a pseudo-terminal in their place, the printers are a file sink with the queues
// "Bondrucker" (default) and "Etiketten", dialogs are answered by script, the pointer is
// recorded and the terminal dialogs do not pause.
class DeviceTest : public vyxtest::TempFolderTest
{
protected:
    DeviceTest();
    ~DeviceTest() override;

    // The folder of the definition files, with "/".
    QString definitions() const;
    void writeDefinition(const QString &name, const QByteArray &content) const;
    QString configFile() const { return env.path(QStringLiteral("Firma/OposConfig.ini")); }
    void writeConfig(const QByteArray &content) const;
    // Reads the configuration into the devices.
    void load();
    // A file port in the temporary folder, and what was written to it.
    QString filePort(const QString &name = QStringLiteral("bon.prn")) const;
    QByteArray written(const QString &name = QStringLiteral("bon.prn")) const;

    vyxtest::ScriptedDialogs dialogs;
    vyxtest::RecordingSystem system;
    print::FileSinkPrinterBackend printers;
    std::unique_ptr<VyxOposDllExt::CApplication> app;

private:
    std::optional<QByteArray> m_savedDefinitions;
};

} // namespace devicetest
