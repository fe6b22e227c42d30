/*
 * Adapts the program's touch keyboard to the component interface the dialogs use. A caller sets
 * length, field name and start value, calls one of the Show methods, which blocks until the
 * keyboard closes, and then reads Result() and ReturnValue(). The settings stay in the object for
 * the next call.
 */
#include "KelvaneKeyboard.h"

#include <ComRegistry.h>
#include <InstallationSettings.h>
#include <ProfileString.h>
#include <TouchKeyboard.h>
#include <Variant.h>

#include <QApplication>

void KelvaneKeyboard::Register()
{
    platform::com::RegisterClass(QStringLiteral("VyxKelvane.CKelvane"), []() -> std::shared_ptr<platform::com::ComObject> {
        if (!Enabled())
            return nullptr;
        return std::make_shared<KelvaneKeyboard>();
    });
}

bool KelvaneKeyboard::Enabled()
{
    const QString setting = platform::ini::ReadProfileString(
        QString::fromLatin1(InstallationSettings::Constants::Section), QString::fromLatin1(SettingKey),
        InstallationSettings::DataRoot() + QLatin1String(InstallationSettings::Constants::FileName));
    // Blanks around the value are ignored, but only "1" switches the keyboard on; "true" or "01"
    // leave it off.
    return setting.trimmed() == QLatin1String("1");
}

// The keyboards draw with the program's own style; the colour scheme is not needed.
void KelvaneKeyboard::setColor(const std::shared_ptr<VyxUtils::CColor> &) {}

void KelvaneKeyboard::setMaxLength(qint16 length)
{
    m_maxLength = length;
}

void KelvaneKeyboard::setFieldName(const QString &name)
{
    m_fieldName = name;
}

ado::Variant KelvaneKeyboard::ReturnValue() const
{
    return m_value;
}

void KelvaneKeyboard::setReturnValue(const ado::Variant &value)
{
    // Null and Empty both become an empty text, so the keyboard gets a string in each case.
    m_value = value.isNull() || value.isEmpty() ? QString() : value.toString();
}

void KelvaneKeyboard::setDecimalVisible(bool visible)
{
    m_decimalVisible = visible;
}

void KelvaneKeyboard::ShowTextDialog()
{
    show(platform::ui::TouchKeyboard::Text);
}

void KelvaneKeyboard::ShowTextDialogEx()
{
    show(platform::ui::TouchKeyboard::MultiLine);
}

void KelvaneKeyboard::ShowNumericDialog()
{
    show(platform::ui::TouchKeyboard::Numeric);
}

bool KelvaneKeyboard::Result() const
{
    return m_result;
}

void KelvaneKeyboard::show(int kind)
{
    // Reset before the dialog opens, so that a cancelled input doesn't show the success of an
    // earlier one. On cancel m_value keeps the start value.
    m_result = false;
    platform::ui::TouchKeyboard keyboard(platform::ui::TouchKeyboard::Kind(kind), m_fieldName.trimmed(), m_value, m_maxLength,
                                         m_decimalVisible, QApplication::activeWindow());
    if (keyboard.exec() != QDialog::Accepted)
        return;
    m_value = keyboard.value();
    m_result = true;
}
