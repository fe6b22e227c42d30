#pragma once

#include <ComObject.h>
#include <Variant.h>

#include <QString>

#include <memory>

namespace VyxUtils { class CColor; }

namespace VyxKelvane {

// The optional touch-input component ("VyxKelvane.CKelvane"): an on-screen keyboard and a
// numeric keypad for touch screens. The start-up creates it once by its ProgID into gKelvane;
// without it gKelvane stays empty and no dialog offers touch input.
//
// A dialog prepares the object for the field that has the focus, opens one of the dialogs
// and reads the result. Each member may fail on its own (platform::Error); callers pass a
// failing member over and go on with the next.
class CKelvane : public platform::com::ComObject
{
public:
    ~CKelvane() override;

    // The colour scheme the keyboard draws with.
    virtual void setColor(const std::shared_ptr<VyxUtils::CColor> &color) = 0;
    // The field's maximum length (0: no limit).
    virtual void setMaxLength(qint16 length) = 0;
    // The field's caption, for the keyboard to show.
    virtual void setFieldName(const QString &name) = 0;
    // In: the field's current value; out: the entered value.
    virtual ado::Variant ReturnValue() const = 0;
    virtual void setReturnValue(const ado::Variant &value) = 0;
    // Whether the numeric keypad offers a decimal key.
    virtual void setDecimalVisible(bool visible) = 0;
    // Open the on-screen keyboard, the keyboard for long texts, or the keypad, modally;
    // each returns when the user has closed it.
    virtual void ShowTextDialog() = 0;
    virtual void ShowTextDialogEx() = 0;
    virtual void ShowNumericDialog() = 0;
    // True when the user confirmed the entry of the dialog last shown.
    virtual bool Result() const = 0;
};

} // namespace VyxKelvane
