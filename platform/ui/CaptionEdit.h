#pragma once

#include "OleColor.h"
#include "platform_ui_export.h"

#include <QStringList>
#include <QWidget>

#include <memory>

namespace ado {
class Recordset;
class Variant;
} // namespace ado

namespace platform::ui {

// The captioned text box: a caption band at the left inside the frame, the value, an
// optional unit text at the right end and an optional button; with a list style it is a
// drop-down. One class serves every captioned field of the program.
//
// Properties use Qt's naming (caption(), setCaption()); methods and events keep the names
// the windows' handlers use (AddItem, FindItem, Change, ButtonClick). Events are direct
// signals, raised inside the call that causes them; arguments passed by reference are
// in/out: the handler may change them and the box acts on the value it gets back.
// Colour setters never throw and ignore values that name no colour.
class PLATFORM_UI_EXPORT CaptionEdit : public QWidget
{
    Q_OBJECT
public:
    enum Format {
        FormatText = 0,
        FormatNumber = 1,   // Decimals 0-9, German comma, sign allowed
        FormatDate = 2,     // dd.mm.yyyy; the button opens a calendar
        FormatCurrency = 3, // two decimals, unit "€"
        FormatInteger = 4,  // digits and sign
        FormatPercent = 5,  // one decimal, unit "%"
        FormatFile = 10,    // the button opens the box's own file dialog
        FormatFolder = 11,  // the button opens a folder chooser
    };

    enum ListStyle {
        ListNone = 0,
        ListEditable = 1, // free text plus suggestions
        ListPickOnly = 2, // only the entries
        ListBound = 3,    // entries from a recordset: shown ListField, value BoundColumn
    };

    // The colour slots in the order the colour scheme writes them.
    enum class ColorSlot {
        FieldBack,
        CaptionBack,
        ButtonBack,
        Text,
        CaptionText,
        GradientStart,
        GradientEnd,
        FocusedBorder,
        Border,
        FocusedCaption,
        ButtonHover,
        ButtonText,
        ListText,
    };

    // Settings the colour scheme writes into the text-box kit as a whole. Stored for the
    // run; no box depends on them.
    struct KitSettings
    {
        OleColor colors[3] = {0, 0, 0};
        int numbers[2] = {0, 0};
        double vatFull = 0;
        double vatHalf = 0;
    };
    static KitSettings &kitSettings();

    explicit CaptionEdit(QWidget *parent = nullptr);
    ~CaptionEdit() override;

    // Look
    QString caption() const;
    void setCaption(const QString &caption);
    int captionWidth() const; // pixels
    // The width the caption band takes on screen: captionWidth(), or more where the caption's
    // text needs it with the desktop's font.
    int captionBandWidth() const;
    void setCaptionWidth(int pixels);
    bool captionVisible() const;
    void setCaptionVisible(bool visible);
    QString unitText() const;
    void setUnitText(const QString &unit);
    int alignment() const; // 0 left, 1 right, 2 centred
    void setAlignment(int alignment);
    int borderStyle() const; // 0 none, 1 single, 3 flat frame
    void setBorderStyle(int style) noexcept;
    bool captionGradient() const;
    void setCaptionGradient(bool on) noexcept;
    OleColor color(ColorSlot slot) const;
    void setColor(ColorSlot slot, OleColor ole) noexcept;
    void setCaptionBold(bool bold);

    // Value
    QString text() const;
    // Setting the text from code raises Change as typing does.
    void setText(const QString &text);
    // Null when empty; Double (Currency for FormatCurrency) for numbers; a date or Null
    // when empty or invalid; the bound value for a bound list; the text otherwise.
    ado::Variant value() const;
    void setValue(const ado::Variant &value);
    int format() const;
    void setFormat(int format);
    // Date, file and folder boxes take no input from the touch keyboard.
    bool takesTouchInput() const;
    int decimals() const;
    void setDecimals(int decimals);
    int maxLength() const; // 0 = no limit
    void setMaxLength(int length);
    QString allowedChars() const; // empty = any character
    void setAllowedChars(const QString &chars);
    QString passwordChar() const;
    void setPasswordChar(const QString &ch);
    bool multiLine() const;
    void setMultiLine(bool on);
    bool locked() const;
    void setLocked(bool locked);
    bool enterMovesFocus() const;
    void setEnterMovesFocus(bool on);
    int selStart() const;
    void setSelStart(int start);
    int selLength() const;
    void setSelLength(int length);
    QString selText() const;
    // Replaces the selection (paste from the clipboard).
    void setSelText(const QString &text);
    void SetFocus();
    bool showButton() const;
    void setShowButton(bool show);
    // The button, for tests and for windows that drive it.
    QWidget *buttonWidget() const;
    // The widget that takes the typing.
    QWidget *editorWidget() const;

    // The box's own file dialog (FormatFile)
    QString dialogTitle() const;
    void setDialogTitle(const QString &title);
    QString filter() const; // "Desc|pat|Desc|pat"
    void setFilter(const QString &filter);
    QString defaultExt() const;
    void setDefaultExt(const QString &ext);
    int flags() const;
    void setFlags(int flags);
    // The built-in action of the button: calendar, file or folder chooser. Raises
    // ButtonClick first; a handler that sets handled keeps the built-in action from running.
    void ClickButton();

    // Lists
    int listStyle() const;
    void setListStyle(int style);
    bool sorted() const;
    void setSorted(bool sorted);
    void ClearList();
    // Adds an entry; further columns for multi-column lists.
    void AddItem(const QString &text, const QStringList &moreColumns = {});
    int ListCount() const;
    QString List(int index, int column = 0) const;
    int listIndex() const; // 0-based, -1 = none
    // Setting it raises Click as a user's pick does.
    void setListIndex(int index);
    // Index of the entry equal to text (case-insensitive), or -1.
    int FindItem(const QString &text) const;
    void OpenList();
    void CloseList();
    // Widths of the list columns in twips (multi-column lists).
    void setListColumnWidths(const QList<int> &twips);
    // Bound list: the entries are copied from the recordset (which may close afterwards);
    // ListField is shown, BoundColumn is the value. Throws platform::Error 5 when a field
    // is unknown.
    void SetRowSource(const std::shared_ptr<ado::Recordset> &recordset,
                      const QString &boundColumn, const QString &listField);
    // Entries from a value-list file (UTF-8, one entry per line); a typed value not yet
    // present is appended to the file when the box loses the focus.
    void SetValueList(const QString &filePath, const QString &listName);

    // Writes Text as UTF-8 without a BOM; false when the file cannot be written.
    bool SaveToFile(const QString &path) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void GotFocus();
    void LostFocus();
    void Change();
    void Click();
    void KeyPress(int &keyAscii);
    void KeyDown(int &keyCode, int &shift);
    void KeyUp(int &keyCode, int &shift);
    void ButtonClick(bool &handled);
    // The touch request: a double click in the field. Arguments are unused (0, 0).
    void InputRequest(int a, int b);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace platform::ui
