/*
 * Supplies the company form tests with direct reads of the company row, the protocol rows and a
 * way to show a form with focus.
 */
#include "FormFixture.h"

#include "common/Globals.h"

#include <Connection.h>
#include <Field.h>
#include <Recordset.h>

#include <QApplication>
#include <QWidget>

namespace shelltest {

void FormTest::TearDown()
{
    // These globals outlive a test, so they go back to their start values before the base fixture
    // takes down its own part.
    gKelvane.reset();
    gCountryCode.clear();
    gRKSVActive = false;
    gTSEActive = true;
    FirmaTest::TearDown();
}

QString FormTest::column(const QString &name)
{
    return startuptest::firstValue(*gConnection, QStringLiteral("SELECT %1 FROM tbFirmenDaten;").arg(name));
}

bool FormTest::flag(const QString &name)
{
    const auto rs = gConnection->Execute(QStringLiteral("SELECT %1 FROM tbFirmenDaten;").arg(name));
    return rs->Fields(0).Value().toBool();
}

double FormTest::number(const QString &name)
{
    const auto rs = gConnection->Execute(QStringLiteral("SELECT %1 FROM tbFirmenDaten;").arg(name));
    return rs->Fields(0).Value().toDouble();
}

QStringList FormTest::protokoll()
{
    return vyxtest::protokollRows(*gConnection);
}

void FormTest::showActive(QWidget *form)
{
    // Focus checks need an active window, and the events must run before the focus has settled.
    form->show();
    QApplication::setActiveWindow(form);
    QApplication::processEvents();
}

} // namespace shelltest
