#pragma once

#include "common/CKelvane.h"

#include <QStringList>

#include <functional>

namespace commontest {

// A touch-input component that records what the program asks of it. A dialog "shown"
// answers with confirm and entered; the test may also act while it is open.
class FakeKelvane final : public VyxKelvane::CKelvane
{
public:
    void setColor(const std::shared_ptr<VyxUtils::CColor> &value) override
    {
        calls << QStringLiteral("Color");
        color = value;
    }
    void setMaxLength(qint16 length) override
    {
        calls << QStringLiteral("MaxLength");
        maxLength = length;
    }
    void setFieldName(const QString &name) override
    {
        calls << QStringLiteral("FieldName");
        fieldName = name;
    }
    ado::Variant ReturnValue() const override { return value; }
    void setReturnValue(const ado::Variant &v) override
    {
        calls << QStringLiteral("ReturnValue");
        value = v;
    }
    void setDecimalVisible(bool visible) override { decimalVisible = visible; }
    void ShowTextDialog() override { show(QStringLiteral("ShowTextDialog")); }
    void ShowTextDialogEx() override { show(QStringLiteral("ShowTextDialogEx")); }
    void ShowNumericDialog() override { show(QStringLiteral("ShowNumericDialog")); }
    bool Result() const override { return result; }

    std::shared_ptr<VyxUtils::CColor> color;
    qint16 maxLength = -1;
    QString fieldName;
    ado::Variant value;
    bool decimalVisible = true;
    bool result = false;
    QStringList calls;
    QStringList dialogs;

    // The answer of the next dialog.
    bool confirm = true;
    ado::Variant entered;
    std::function<void()> whileOpen;

private:
    void show(const QString &which)
    {
        dialogs << which;
        valueWhenShown = value;
        if (whileOpen)
            whileOpen();
        result = confirm;
        if (confirm)
            value = entered;
    }

public:
    ado::Variant valueWhenShown;
};

} // namespace commontest
