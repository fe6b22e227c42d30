#pragma once

#include "common/CKelvane.h"

#include <QString>

// The program's own touch-input component "VyxKelvane.CKelvane": the on-screen keyboards of
// platform::ui::TouchKeyboard behind the members the dialogs call. It exists only on stations
// that switch it on: Installation.ini [INSTALLATION] TouchKeyboard=1. Elsewhere its factory
// gives nothing, the start-up reports the component as not installed and no dialog shows a
// touch button.
class KelvaneKeyboard : public VyxKelvane::CKelvane
{
public:
    // The station setting's key in Installation.ini, section INSTALLATION.
    static constexpr const char *SettingKey = "TouchKeyboard";

    // Registers the component under "VyxKelvane.CKelvane"; its factory reads the station
    // setting each time and gives nothing unless it is "1".
    static void Register();
    // Whether the station setting is on.
    static bool Enabled();

    void setColor(const std::shared_ptr<VyxUtils::CColor> &color) override;
    void setMaxLength(qint16 length) override;
    void setFieldName(const QString &name) override;
    ado::Variant ReturnValue() const override;
    void setReturnValue(const ado::Variant &value) override;
    void setDecimalVisible(bool visible) override;
    void ShowTextDialog() override;
    void ShowTextDialogEx() override;
    void ShowNumericDialog() override;
    bool Result() const override;

private:
    void show(int kind);

    qint16 m_maxLength = 0;
    QString m_fieldName;
    QString m_value;
    bool m_decimalVisible = false;
    bool m_result = false;
};
