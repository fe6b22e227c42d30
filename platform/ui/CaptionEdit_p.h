#pragma once

#include "CaptionEdit.h"

#include <QPointer>
#include <QValidator>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class QTreeWidget;

namespace platform::ui {

class CaptionEdit::Private
{
public:
    explicit Private(CaptionEdit *q) : q(q) {}

    struct Entry
    {
        QString text;        // what the box shows when the entry is picked
        QStringList columns; // what the list shows, column by column
        QVariant bound;      // bound lists: the value of BoundColumn
    };

    // The editor that takes the typing: the line edit, or the text box of a multi-line box.
    QValidator::State validateInput(QString &input, int pos) const;
    // Tells the user beside the field that it takes no more than maxLength characters, so that
    // what a keystroke or a paste could not add is not lost unseen.
    void tellLengthLimit() const;
    QWidget *editor() const;
    QString editorText() const;
    void setEditorText(const QString &text);
    // Selects the whole value of a number field, so that typing replaces it.
    void selectNumberForTyping();
    // Places caption, editor, unit and button inside the frame.
    void layout();
    void applyLook();
    void applyFormat();
    // Normalises a typed number to the box's decimals when the box loses the focus.
    void normaliseNumber();
    void syncListIndexToText();
    void pickEntry(int index);
    void showList();
    void builtInButtonAction();
    void appendToValueList();
    bool isNumeric() const;
    int effectiveDecimals() const;
    bool buttonShown() const;
    // The caption band's width: the set width, widened to the caption's text where the
    // desktop font needs more room than the design gave.
    int bandWidth() const;
    int valueMinimumWidth() const;
    int entryIndexOfText(const QString &text) const;
    void sortEntries();
    // The entries changed: the widest one is measured again and the layout told.
    void entriesChanged();

    CaptionEdit *q;
    QLineEdit *line = nullptr;
    QPlainTextEdit *multi = nullptr;
    QToolButton *button = nullptr;
    // The drop-down window and the list of entries inside it.
    QFrame *popup = nullptr;
    QTreeWidget *list = nullptr;

    QString caption;
    int captionWidth = 73;
    bool captionVisible = true;
    bool captionBold = false;
    QString unitText;
    int alignment = 0;
    int borderStyle = 3;
    bool captionGradient = false;
    OleColor colors[int(ColorSlot::ListText) + 1] = {};
    bool focused = false;
    bool hover = false;

    int format = FormatText;
    int decimals = 0;
    bool decimalsSet = false;
    int maxLength = 0;
    mutable bool refusedForLength = false; // the last input refused was too long
    mutable bool refusedWhole = false;     // ... and added more than one character: a paste
    QString lineShown;                     // the single line's text before the input checked
    QString allowedChars;
    QString passwordChar;
    bool multiLine = false;
    bool locked = false;
    bool enterMovesFocus = false;
    bool showButton = false;

    QString dialogTitle;
    QString filter;
    QString defaultExt;
    int flags = 0;

    int listStyle = ListNone;
    bool sorted = false;
    std::vector<Entry> entries;
    int listIndex = -1;
    QList<int> columnWidthsTwips;
    QString valueListPath;
    QString valueListName;
    bool settingFromList = false;
    mutable int widestEntry = -1; // pixels; -1: not measured since the entries changed
    // The focus came by a click: the value is selected when the button is released.
    bool selectOnRelease = false;
};

} // namespace platform::ui
