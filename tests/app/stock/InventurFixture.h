#pragma once

#include "FirmaFixture.h"

#include <Variant.h>

#include <QString>

class frmInventurAssistent;

namespace inventurtest {

// A company made from the shipped templates with demo data, started up to the current schema,
// with its stock-taking database made from the template and open as gInventurConnection
// (in the database folder's "Inventur/", where a second station finds it too).
class InventurTest : public firmatest::FirmaTest
{
protected:
    InventurTest();
    void SetUp() override;
    void TearDown() override;

    // The first value of a query on the stock-taking database, as a whole number or a text.
    static int inventurCount(const QString &sql, const ado::ParameterList &params = {});
    static QString inventurText(const QString &sql, const ado::ParameterList &params = {});
    int mainCount(const QString &sql, const ado::ParameterList &params = {});

    // A stock-taking row written directly; its InventurID.
    static int addInventur(const QString &name, bool finished, const ado::Variant &abgleichOption = ado::Variant::null());
};

// Opens the stock-taking database of the company a station was started on.
void openInventurOfStation();

// The wizard's steps as a user clicks them.
void next(frmInventurAssistent &wizard);
void back(frmInventurAssistent &wizard);
void choose(frmInventurAssistent &wizard, const char *option, int index);
int paneOf(frmInventurAssistent &wizard);

} // namespace inventurtest
