#pragma once

#include <QList>
#include <QString>

#include <utility>
#include <vector>

namespace platform::ui { class Button; class CaptionEdit; }

// The text fields of a small record dialog, each with the record text it shows and hands
// back (contact person, delivery address).
class RecordTexts
{
public:
    void add(platform::ui::CaptionEdit *field, QString *text) { m_texts.emplace_back(field, text); }
    QList<platform::ui::CaptionEdit *> fields() const;
    // Each field shows its record text; a failing field is passed over.
    void show() const;
    // Each record text takes its field's text without the blanks at both ends.
    void take() const;
    // The touch button's click: the text keyboard for the field the button lies over.
    void textKeyboard(const platform::ui::Button *button) const;

private:
    std::vector<std::pair<platform::ui::CaptionEdit *, QString *>> m_texts;
};
