#pragma once

#include "FirmaFixture.h"
#include "ScriptedDialogs.h"

#include "reports/frmBerichte.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class frmMDIMain;

namespace berichtetest {

// A company made by the start-up with an empty report catalogue, a main window (not shown) as
// owner, the reports right granted and message boxes answered by script.
class BerichteWindowTest : public firmatest::FirmaTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A stored report written straight into tbBerichte; its BerichtID.
    qint32 bericht(const QString &name, const QString &sql, const QString &beschreibung = QStringLiteral("Text"));
    // A file in the report template folder.
    void vorlage(const QString &fileName, const QByteArray &content = QByteArrayLiteral("x"));
    // The file names of the report template folder, sorted.
    QStringList vorlagen() const;
    frmBerichte *openWindow();
    void click(const char *tool);
    // Selects the report of that name in the tree as a click does.
    void select(const QString &name);
    QStringList treeTexts() const;
    QString status() const;
    QString message() const;
    int count(const QString &sql);
    // Runs the editor for FileNew or FileOpen with the three texts typed (a text left out keeps
    // what the box holds), then OK, then Cancel when OK left the dialog open.
    void edit(const char *tool, const std::optional<QString> &name, const std::optional<QString> &beschreibung,
              const std::optional<QString> &sql);

    std::unique_ptr<frmMDIMain> main;
    vyxtest::ScriptedDialogs dialogs;
    frmBerichte *window = nullptr;
};

} // namespace berichtetest
