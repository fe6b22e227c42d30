#pragma once

#include "QtPrinting.h"
#include "ScriptedDialogs.h"
#include "TestEnvironment.h"

#include "common/CKelvane.h"

#include <Variant.h>

#include <QString>
#include <QStringList>



namespace partnerstest {

// The touch keyboard: each dialog it is asked to show names itself in lastDialog and answers
// with answer, confirmed.
class KeyboardDouble final : public VyxKelvane::CKelvane
{
public:
    explicit KeyboardDouble(const QString &answer) : m_answer(answer) {}

    void setColor(const std::shared_ptr<VyxUtils::CColor> &) override {}
    void setMaxLength(qint16) override {}
    void setFieldName(const QString &) override {}
    ado::Variant ReturnValue() const override { return m_value; }
    void setReturnValue(const ado::Variant &value) override { m_value = value; }
    void setDecimalVisible(bool) override {}
    void ShowTextDialog() override { shown(QStringLiteral("Text")); }
    void ShowTextDialogEx() override { shown(QStringLiteral("TextEx")); }
    void ShowNumericDialog() override { shown(QStringLiteral("Numeric")); }
    bool Result() const override { return true; }

    QString lastDialog;

private:
    void shown(const QString &which)
    {
        lastDialog = which;
        m_value = m_answer;
    }
    QString m_answer;
    ado::Variant m_value;
};

// A company's main database made from the schema, open as gConnection, with the system and
// colour objects and a staff picture folder. Every message box must be scripted. The
// database starts with the group "Administratoren" only; no staff, nobody signed in.
class PartnersTest : public vyxtest::TempFolderTest
{
protected:
    PartnersTest();
    ~PartnersTest() override;

    // A staff row; the group and the PIN may be Null (a null Variant).
    void addPersonal(int nr, const QString &login, const ado::Variant &gruppe, const ado::Variant &pin,
                     int gesperrt = 0);
    // A group whose listed rights are on, all others off.
    void addGruppe(const QString &name, const QStringList &rechte = {});
    // gUser on the staff row nr, as the sign-in leaves it.
    void signIn(int nr);

    // The first value of a query ("<no row>", "<null>" or the value as text).
    QString value(const QString &sql, const ado::ParameterList &params = {}) const;
    // The system protocol rows as "Modul|Aktion|Description", oldest first.
    QStringList protokoll() const;

    vyxtest::ScriptedDialogs dialogs;
};

} // namespace partnerstest
