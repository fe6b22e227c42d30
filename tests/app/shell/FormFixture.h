#pragma once

#include "FirmaFixture.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace shelltest {

// A company started up to the current schema with one signed-in user (FirmaTest), for the
// company data and settings forms. Every message box must be scripted.
class FormTest : public firmatest::FirmaTest
{
protected:
    void TearDown() override;

    // The company row's column as text ("<null>" for Null).
    static QString column(const QString &name);
    // A Yes/No column of the company row.
    static bool flag(const QString &name);
    static double number(const QString &name);
    // The system protocol rows as "Modul|Aktion|Description", oldest first.
    static QStringList protokoll();
    // Shows a form as the user meets it: visible and active.
    static void showActive(QWidget *form);
};

} // namespace shelltest
