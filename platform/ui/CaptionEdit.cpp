/*
 * Draws a single box out of a caption band, a line or multi-line editor, a unit text and a button,
 * and checks, formats and reports what is typed there. Both editors exist from the constructor on,
 * and the private part's editor() names the one in use. Text from a setter, the list or a dialog
 * reaches it through setEditorText(), whose textChanged raises Change. Focus, mouse and key events
 * of the editors pass through CaptionEdit::eventFilter(), which opens the list, steps through
 * entries and tidies the value on leaving. Setters store a value and then call applyFormat(),
 * applyLook() or layout() to bring the child widgets into line.
 */
#include "CaptionEdit_p.h"

#include "DialogSeam.h"
#include "KeyCodes.h"
#include "KeyRouting_p.h"
#include "SystemSeam.h"
#include "Twips.h"

#include <AtomicFile.h>
#include <Error.h>
#include <GermanFormat.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTextStream>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <cmath>

Q_LOGGING_CATEGORY(lcCaptionEdit, "vyx.ui.captionedit")

namespace platform::ui {

namespace {

const QString Source = QStringLiteral("CaptionEdit");
// Pixels kept free between the box's edge and its contents; heights and widths count it twice,
// once for each side.
constexpr int FramePadding = 2;
// Pixels on each side of the unit text. The layout, the minimum width and the painting all reckon
// with twice this value, so they must change together.
constexpr int UnitGap = 4;
constexpr int ShownLengthLimit = 30;
constexpr int NumberLength = 10;

// Hands the check of typed text to the box.
class InputRules final : public QValidator
{
public:
    using Check = std::function<State(QString &, int &)>;
    // The parent owns the validator, while the check reaches into the box; the check must
    // therefore not run once the box's private data is gone.
    InputRules(Check check, QObject *parent) : QValidator(parent), m_check(std::move(check)) {}
    // QValidator hands the text over by reference, so the check may correct what was typed (a
    // point to a comma, a small letter to a capital) instead of refusing it.
    State validate(QString &input, int &pos) const override { return m_check(input, pos); }

private:
    Check m_check;
};

// An OLE colour that gives no valid QColor falls back to the colour of the current palette, so
// painting always has a colour to work with if the fallback is valid.
QColor resolved(OleColor ole, const QColor &fallback)
{
    const QColor color = ColorFromOle(ole);
    return color.isValid() ? color : fallback;
}

// A modal month calendar for date boxes; the day clicked is the answer.
std::optional<QDate> pickDate(QWidget *parent, const QDate &start)
{
    // The dialog lives on the stack and owns the layout and the calendar, so the chosen day must
    // be read before the function returns.
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("frmKalender"));
    dialog.setWindowTitle(QStringLiteral("Datum"));
    auto *layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *calendar = new QCalendarWidget(&dialog);
    calendar->setObjectName(QStringLiteral("calDatum"));
    calendar->setFirstDayOfWeek(Qt::Monday);
    calendar->setLocale(QLocale(QLocale::German, QLocale::Germany));
    calendar->setGridVisible(true);
    // An invalid start leaves the calendar on its own initial selection.
    if (start.isValid())
        calendar->setSelectedDate(start);
    layout->addWidget(calendar);
    // Enter or a double click arrives as activated, a single click as clicked; both end the
    // dialog. Closing it in another way gives no date, and the caller leaves its text alone.
    QObject::connect(calendar, &QCalendarWidget::activated, &dialog, &QDialog::accept);
    QObject::connect(calendar, &QCalendarWidget::clicked, &dialog, &QDialog::accept);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return calendar->selectedDate();
}

// The drop-down of a list box: a popup frame around the entries, as a combo box holds its
// list. The frame, not the list, is the popup window, so that a press outside it reaches the
// frame and closes it; the list itself would keep such a press and stay open. The list closes
// on Esc (the value stays), on Enter (the entry under the cursor is taken), on a press
// outside, and when another window (or none) takes the focus; a press on the field's own
// button closes it without opening it again. Typed letters move to the matching entry, as in
// an open combo box.
class ListPopup final : public QFrame
{
public:
    // The field is the parent and thus the owner, although the popup flag makes the frame a window
    // of its own.
    explicit ListPopup(CaptionEdit *field) : QFrame(field, Qt::Popup), m_field(field)
    {
        setFrameShape(QFrame::Box);
        setLineWidth(1);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        m_list = new QTreeWidget(this);
        m_list->setObjectName(QStringLiteral("lstEntries"));
        m_list->setFrameShape(QFrame::NoFrame);
        m_list->setRootIsDecorated(false);
        m_list->setHeaderHidden(true);
        m_list->setAllColumnsShowFocus(true);
        layout->addWidget(m_list);
        // Focus given to the frame goes on to the list, whose keys the filter below sees first.
        setFocusProxy(m_list);
        m_list->installEventFilter(this);
        // The frame as context object ends this connection when the popup is destroyed. The
        // visibility test keeps focus changes elsewhere in the program from touching a closed
        // list.
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *focus) {
            if (isVisible() && focus != windowHandle())
                hide();
        });
    }

    QTreeWidget *list() const { return m_list; }
    // Raised with the row of an entry taken by click, double click or Enter.
    std::function<void(int)> picked;

    // Closes the list and takes the entry.
    void take(QTreeWidgetItem *item)
    {
        // The row serves as the index into the field's entries, which holds because showList()
        // adds the rows in the order of the entries. The list is hidden before picked runs, so
        // handlers of Change and Click find it closed.
        const int index = m_list->indexOfTopLevelItem(item);
        hide();
        if (picked && index >= 0)
            picked(index);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Qt sends ShortcutOverride ahead of the key press. Both are watched: accepting the first
        // makes Qt deliver the key as an ordinary press, and the second then does the work.
        if (watched != m_list || (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride))
            return QFrame::eventFilter(watched, event);
        auto *key = static_cast<QKeyEvent *>(event);
        const bool alt = key->modifiers().testFlag(Qt::AltModifier);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const bool closing = key->matches(QKeySequence::Cancel) || key->key() == Qt::Key_F4
                             || (alt && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down));
        if (!enter && !closing) {
            // Only the real press feeds the search; counting the ShortcutOverride as well would
            // enter each letter twice.
            if (event->type() == QEvent::KeyPress && search(key->text()))
                return true;
            return QFrame::eventFilter(watched, event);
        }
        // Claimed before any shortcut of the window below can take the key.
        key->accept();
        // The claim is enough at this stage. Closing here already would send the following press
        // to whatever has the focus then.
        if (event->type() == QEvent::ShortcutOverride)
            return true;
        // Enter with no current entry closes the list just as Esc does, and the value stays.
        if (enter && m_list->currentItem())
            take(m_list->currentItem());
        else
            hide();
        return true;
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        // An open popup receives presses outside its own area too, so the position decides whether
        // the press belongs to the list.
        if (rect().contains(event->position().toPoint())) {
            QFrame::mousePressEvent(event);
            return;
        }
        // A press on the button (or on the text of a list that only picks, which opens the list
        // too) closes the list; replayed there it would open it again at once.
        const QPoint global = event->globalPosition().toPoint();
        // Compares in global coordinates, since the press is reported relative to the popup and
        // the widget asked about lies in another window.
        const auto under = [&global](const QWidget *widget) {
            return widget && widget->isVisible() && widget->rect().contains(widget->mapFromGlobal(global));
        };
        const bool picksOnly = m_field->listStyle() == CaptionEdit::ListPickOnly
                               || m_field->listStyle() == CaptionEdit::ListBound;
        if (under(m_field->buttonWidget()) || (picksOnly && under(m_field->editorWidget())))
            setAttribute(Qt::WA_NoMouseReplay);
        hide();
    }

    void showEvent(QShowEvent *event) override
    {
        // Each opening starts a new search.
        m_typed.clear();
        QFrame::showEvent(event);
    }

private:
    // Typed letters, as a combo box's list takes them: the letters typed in quick succession
    // make the start of the entry to move to; the same letter again moves on to the next
    // entry that starts with it.
    bool search(const QString &text)
    {
        // Arrow keys and other keys without a printable character are left to the list, which
        // moves its cursor itself.
        if (text.isEmpty() || !text.at(0).isPrint())
            return false;
        // The interval is the system's limit between two key presses of one input. Before the
        // first key the timer is invalid, and that counts as a new search.
        const bool goesOn = m_lastKey.isValid() && m_lastKey.elapsed() <= QApplication::keyboardInputInterval();
        m_lastKey.start();
        const int count = m_list->topLevelItemCount();
        const int current = m_list->currentItem() ? m_list->indexOfTopLevelItem(m_list->currentItem()) : -1;
        // True when everything typed so far is this one letter. A quick second "a" after "a"
        // therefore does not look for "aa" but moves on to the next entry with "a".
        const bool sameLetterAgain = !m_typed.isEmpty() && m_typed == QString(m_typed.size(), text.at(0));
        // A new search starts behind the current entry and reaches the current one last, so a
        // letter typed after a pause also moves on when several entries share it.
        int from = current + 1;
        // A longer start is tried on the current entry first: after "b" has moved to "Berlin", a
        // quick "e" makes "be" and the cursor stays there.
        if (goesOn && !sameLetterAgain) {
            m_typed += text;
            from = std::max(current, 0);
        } else {
            m_typed = text;
        }
        // Goes once round the list. With three entries and the cursor on row 2, from is 3 and the
        // rows tried are 0, 1 and 2. An empty list never enters the loop, so the remainder is
        // never taken by zero.
        for (int step = 0; step < count; ++step) {
            QTreeWidgetItem *item = m_list->topLevelItem((from + step) % count);
            if (item->text(0).startsWith(m_typed, Qt::CaseInsensitive)) {
                m_list->setCurrentItem(item);
                break;
            }
        }
        // A printable key counts as used even when nothing matches, which keeps the tree's own key
        // search from moving the cursor as well.
        return true;
    }

    CaptionEdit *m_field;
    QTreeWidget *m_list;
    QString m_typed;
    // Runs from the last letter typed; it is invalid until the first one.
    QElapsedTimer m_lastKey;
};

// Where a drop-down list of size goes for a value field at field (global coordinates) on a
// screen whose free area is screen, as a combo box's list goes: below the field, above it
// when there is no room below; with room on neither side, on the side with more room, cut to
// fit. Its left edge is the field's, moved left where the list would leave the screen.
QRect ListPlace(const QRect &field, QSize size, const QRect &screen)
{
    size.setWidth(std::min(size.width(), screen.width()));
    // QRect's bottom() is the last row inside the rectangle, so the difference is exactly the
    // number of free rows below the field.
    const int roomBelow = screen.bottom() - field.bottom();
    const int roomAbove = field.top() - screen.top();
    int top = field.bottom() + 1;
    // Example: on a screen with rows 0 to 1079, a field from row 1000 to 1023 has 56 rows below
    // and 1000 above. A list of 200 rows does not fit below, so it goes to row 800 and ends at row
    // 999, just above the field.
    if (size.height() > roomBelow) {
        if (size.height() <= roomAbove) {
            top = field.top() - size.height();
        } else if (roomAbove > roomBelow) {
            size.setHeight(roomAbove);
            top = screen.top();
        } else {
            size.setHeight(roomBelow);
        }
    }
    // With a screen 1920 pixels wide, a list of 300 and a field at 1700, the left edge becomes
    // 1620. The width was cut to the screen before, so the left limit can be kept at the same
    // time.
    const int left = std::max(screen.left(), std::min(field.left(), screen.right() + 1 - size.width()));
    return {QPoint(left, top), size};
}

} // namespace

// --- Private ---------------------------------------------------------------------------

// What the user may type, on top of the format: the length limit, the allowed characters and
// the shape of numbers and dates. Text set from code is not checked.
QValidator::State CaptionEdit::Private::validateInput(QString &input, int pos) const
{
    // The keypad's point and a typed "." stand for the decimal comma in numbers.
    if (isNumeric() && format != FormatInteger && pos > 0 && pos <= input.size()
        && input.at(pos - 1) == QLatin1Char('.')) {
        // Only the character just before the cursor is changed, which is the one just typed.
        // Grouping points further left, as in "1.234,5", stay as they are.
        input[pos - 1] = QLatin1Char(',');
    }
    // Both flags outlive the check: inputRejected carries no reason, so its handler reads them to
    // decide on the hint and its wording.
    refusedForLength = maxLength > 0 && input.size() > maxLength;
    // Growth by more than one character against the text last shown means a paste. With a limit of
    // 10 and 8 characters shown, pasting 5 gives 13 and counts as refused whole; a typed eleventh
    // character grows the text by one and does not.
    refusedWhole = refusedForLength && !multiLine && input.size() - lineShown.size() > 1;
    if (refusedForLength)
        return QValidator::Invalid;
    if (!allowedChars.isEmpty()) {
        // A field that admits only capitals takes a typed small letter as its capital:
        // dropping it would look as if the keyboard had stopped working.
        for (QChar &ch : input) {
            // The exact character has precedence, so a field that admits both cases keeps a small
            // letter small.
            if (allowedChars.contains(ch))
                continue;
            if (!allowedChars.contains(ch.toUpper()))
                return QValidator::Invalid;
            ch = ch.toUpper();
        }
    }
    switch (format) {
    case FormatNumber:
    case FormatCurrency:
    case FormatPercent: {
        // With two places the pattern takes "-1.234,56", "12," and an empty text, and refuses
        // "1,234". Where grouping points stand is not checked here; the number is read when the
        // field is left.
        const int places = effectiveDecimals();
        // Made once per number of places: every value set runs through here.
        static QHash<int, QRegularExpression> patterns;
        auto pattern = patterns.constFind(places);
        if (pattern == patterns.constEnd())
            pattern = patterns.insert(places, QRegularExpression(
                                                  places > 0 ? QStringLiteral("^[+-]?[0-9.]*(,[0-9]{0,%1})?$").arg(places)
                                                             : QStringLiteral("^[+-]?[0-9.]*$")));
        return pattern->match(input).hasMatch() ? QValidator::Acceptable : QValidator::Invalid;
    }
    case FormatInteger: {
        static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]*$"));
        return whole.match(input).hasMatch() ? QValidator::Acceptable : QValidator::Invalid;
    }
    case FormatDate: {
        // Checks the characters only, so that a half-typed day such as "3.1" can stand. Whether
        // the text is a date is decided where it is parsed.
        static const QRegularExpression day(QStringLiteral("^[0-9.]*$"));
        return day.match(input).hasMatch() ? QValidator::Acceptable : QValidator::Invalid;
    }
    default:
        return QValidator::Acceptable;
    }
}

// Shows the hint under the editor. refusedWhole is set by the check of the single line and may
// still hold an older result, so it counts only while the line is the editor in use.
void CaptionEdit::Private::tellLengthLimit() const
{
    QWidget *field = editor();
    // A paste that does not fit a single line is refused whole; in a box it is cut to fit.
    QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())),
                       (refusedWhole && !multiLine ? QStringLiteral("Dieses Feld nimmt höchstens %1 Zeichen auf; der eingefügte Text "
                                                      "wurde nicht übernommen.")
                                     : QStringLiteral("Dieses Feld nimmt höchstens %1 Zeichen auf; weitere Zeichen "
                                                      "wurden nicht übernommen."))
                           .arg(maxLength),
                       field);
}

QWidget *CaptionEdit::Private::editor() const
{
    if (multiLine)
        return multi;
    return line;
}

QString CaptionEdit::Private::editorText() const
{
    return multiLine ? multi->toPlainText() : line->text();
}

// The multi-line editor is left alone when the text is the same, because setPlainText() would
// reset its cursor and its undo steps and raise textChanged again.
void CaptionEdit::Private::setEditorText(const QString &text)
{
    if (multiLine) {
        if (multi->toPlainText() != text)
            multi->setPlainText(text);
    } else {
        line->setText(text);
        // A value set while the user is in the field is offered for replacing, as on entry.
        if (line->hasFocus())
            selectNumberForTyping();
    }
}

// Selects the whole number so that the next key replaces it. Locked and empty fields are left out,
// as there is nothing to replace.
void CaptionEdit::Private::selectNumberForTyping()
{
    if (isNumeric() && !multiLine && !locked && !line->text().isEmpty())
        line->selectAll();
}

bool CaptionEdit::Private::isNumeric() const
{
    return format == FormatNumber || format == FormatCurrency || format == FormatInteger
           || format == FormatPercent;
}

// Currency has two places and percent one until setDecimals() is called; from then on the set
// value counts, zero included. Integers have none whatever was set.
int CaptionEdit::Private::effectiveDecimals() const
{
    switch (format) {
    case FormatInteger:
        return 0;
    case FormatCurrency:
        return decimalsSet ? decimals : 2;
    case FormatPercent:
        return decimalsSet ? decimals : 1;
    default:
        return decimals;
    }
}

// A list style brings the button by itself, since the list is opened with it.
bool CaptionEdit::Private::buttonShown() const
{
    return showButton || listStyle != ListNone;
}

// Width of the caption's band in pixels, zero when the caption is hidden or its width is zero. The
// set width is a minimum: 80 with a caption measuring 95 gives 105. Layout, painting and size
// hints all ask here, so they agree on where the value begins.
int CaptionEdit::Private::bandWidth() const
{
    if (!captionVisible || captionWidth <= 0)
        return 0;
    QFont font = q->font();
    font.setBold(captionBold);
    const QString text = QString(caption).remove(QLatin1Char('&'));
    return std::max(captionWidth, text.isEmpty() ? 0 : QFontMetrics(font).horizontalAdvance(text) + 10);
}

// The least width of the whole box that shows its longest value whole: a text of at most
// ShownLengthLimit characters (a postcode, a phone number, an IBAN, a user name) as many
// digits wide as it may hold, a date its "dd.mm.yyyy", a number ten characters ("-99.999,99",
// "1.234,5678") or fewer where it may hold fewer, a drop-down its widest entry; longer free
// texts (names, addresses, mail addresses) that many characters, and they scroll beyond.
// Paths and multi-line texts ask for no more than the caption band.
int CaptionEdit::Private::valueMinimumWidth() const
{
    if (multiLine || format == FormatFile || format == FormatFolder)
        return 0;
    int characters = 0;
    if (format == FormatDate)
        characters = 10;
    else if (isNumeric())
        characters = maxLength > 0 ? std::min(maxLength, NumberLength) : NumberLength;
    else if (maxLength > 0)
        characters = std::min(maxLength, ShownLengthLimit);
    const QFontMetrics metrics = line->fontMetrics();
    const int limit = metrics.horizontalAdvance(QString(ShownLengthLimit, QLatin1Char('0')));
    // A negative width means not measured yet. The result is kept because size hints are asked for
    // often; a change of the entries or of the font sets it back to -1.
    if (widestEntry < 0) {
        widestEntry = 0;
        // Measuring stops as soon as an entry reaches the limit, as further ones could not raise
        // the result.
        for (auto entry = entries.cbegin(); entry != entries.cend() && widestEntry < limit; ++entry)
            widestEntry = std::min(limit, std::max(widestEntry, metrics.horizontalAdvance(entry->text)));
    }
    // Example: with digits 7 pixels wide a date needs 70, and the whole box 4 + 1 + 70 + 6 = 81
    // besides the band. The button's 23 pixels are added where it is shown.
    const int text = std::max(widestEntry, characters > 0 ? metrics.horizontalAdvance(QString(characters, QLatin1Char('0'))) : 0);
    if (text == 0)
        return 0;
    // The line's text room: its two margins of two pixels and the cursor (QLineEdit's own
    // layout), one pixel beside the caption band.
    int width = 2 * FramePadding + bandWidth() + 1 + text + 6;
    if (buttonShown())
        width += 22 + 1; // the button at its largest, as layout() places it
    if (!unitText.isEmpty())
        width += q->fontMetrics().horizontalAdvance(unitText) + 2 * UnitGap;
    return width;
}

// Places the children from the right: button, then room for the unit, and the editor gets what is
// left after the band. With 200 by 24 pixels, a band of 80 and a button, the button is 20 wide at
// 178 and the editor covers 83 to 176. It must run after any change to the band, the unit, the
// button or the size.
void CaptionEdit::Private::layout()
{
    const QRect frame = q->rect();
    const int inner = std::max(0, frame.height() - 2 * FramePadding);
    int left = FramePadding + bandWidth();
    int right = frame.width() - FramePadding;
    if (buttonShown()) {
        // The button follows the height of the box but stays between 16 and 22 pixels.
        const int size = std::max(16, std::min(inner, 22));
        button->setGeometry(right - size, FramePadding + (inner - size) / 2, size, size);
        button->show();
        right -= size + 1;
    } else {
        button->hide();
    }
    if (!unitText.isEmpty())
        right -= q->fontMetrics().horizontalAdvance(unitText) + 2 * UnitGap;
    QWidget *edit = editor();
    // The multi-line editor fills the height, while the single line keeps its natural height and
    // is centred. The lower bound of zero covers boxes narrower than their band and button.
    if (multiLine)
        edit->setGeometry(left + 1, FramePadding, std::max(0, right - left - 1), inner);
    else {
        const int h = std::min(inner, edit->sizeHint().height());
        edit->setGeometry(left + 1, FramePadding + (inner - h) / 2, std::max(0, right - left - 1), h);
    }
}

void CaptionEdit::Private::applyLook()
{
    // Slots without a valid colour take the application's current palette, read anew at each call.
    const QPalette base = QApplication::palette();
    QPalette palette = editor()->palette();
    palette.setColor(QPalette::Base, resolved(colors[int(ColorSlot::FieldBack)], base.color(QPalette::Base)));
    palette.setColor(QPalette::Text, resolved(colors[int(ColorSlot::Text)], base.color(QPalette::Text)));
    // Both editors get the palette, so a later switch by setMultiLine() needs no recolouring.
    line->setPalette(palette);
    multi->setPalette(palette);
    const QColor buttonBack = resolved(colors[int(ColorSlot::ButtonBack)], base.color(QPalette::Button));
    const QColor buttonText = resolved(colors[int(ColorSlot::ButtonText)], base.color(QPalette::ButtonText));
    const QColor buttonHover = resolved(colors[int(ColorSlot::ButtonHover)], base.color(QPalette::Midlight));
    button->setStyleSheet(QStringLiteral("QToolButton { background: %1; color: %2; border: none; }"
                                         "QToolButton:hover { background: %3; }")
                              .arg(buttonBack.name(), buttonText.name(), buttonHover.name()));
    // The list exists only after its first opening; showList() therefore calls this method again
    // once it has made the list.
    if (list) {
        QPalette listPalette = list->palette();
        listPalette.setColor(QPalette::Text, resolved(colors[int(ColorSlot::ListText)], base.color(QPalette::Text)));
        list->setPalette(listPalette);
    }
    q->update();
}

// Derives alignment, read-only state, echo mode and button sign from the stored properties. Each
// of those properties' setters calls it, so they may be set in any order.
void CaptionEdit::Private::applyFormat()
{
    Qt::Alignment align = Qt::AlignLeft;
    if (alignment == 1)
        align = Qt::AlignRight;
    else if (alignment == 2)
        align = Qt::AlignHCenter;
    line->setAlignment(align | Qt::AlignVCenter);
    // In the two styles that only pick, the line takes no typing; its text then comes from the
    // list or from code.
    line->setReadOnly(locked || listStyle == ListPickOnly || listStyle == ListBound);
    multi->setReadOnly(locked);
    if (passwordChar.isEmpty()) {
        line->setEchoMode(QLineEdit::Normal);
        line->setStyleSheet(QString());
    } else {
        line->setEchoMode(QLineEdit::Password);
        // The style sheet property expects the character's Unicode number, so "*" is passed as 42.
        // The other branch clears the sheet, or the sign would remain set.
        line->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: %1; }")
                                .arg(passwordChar.at(0).unicode()));
    }
    button->setText(listStyle != ListNone || format == FormatDate ? QStringLiteral("▾")
                                                                  : QStringLiteral("…"));
    // A new list style can show or hide the button, which changes the room of the editor.
    layout();
}

// Brings a typed number into its display form when the field loses the focus. Text that cannot be
// read as a number stays as typed, so the user can correct it.
void CaptionEdit::Private::normaliseNumber()
{
    if (!isNumeric() || multiLine)
        return;
    const QString text = line->text().trimmed();
    if (text.isEmpty())
        return;
    const std::optional<double> number = GermanFormat::parseDouble(text);
    if (!number)
        return;
    // An integer field rounds halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    const QString formatted = format == FormatInteger
                                  ? GermanFormat::formatInteger(qint64(std::llround(*number)))
                                  : GermanFormat::formatNumber(*number, effectiveDecimals());
    // Written only when it differs, so an unchanged number keeps its cursor position. A real
    // change raises Change, which thus comes before LostFocus.
    if (formatted != line->text())
        line->setText(formatted);
}

// Compares without regard to case and gives the first match, or -1. Entries with equal text cannot
// be told apart here.
int CaptionEdit::Private::entryIndexOfText(const QString &text) const
{
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].text.compare(text, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

// Keeps the index in step with typed text; a text that is no entry gives -1. While pickEntry()
// writes the text this must not run: with two equal entries, picking row 1 would be turned back
// into row 0.
void CaptionEdit::Private::syncListIndexToText()
{
    if (listStyle == ListNone || settingFromList)
        return;
    listIndex = entryIndexOfText(editorText());
}

// Takes an entry into the field, or empties the field for -1. The index must be below the number
// of entries; callers see to that. Change comes first, if the text differs, and Click follows even
// when the same entry is picked again.
void CaptionEdit::Private::pickEntry(int index)
{
    settingFromList = true;
    listIndex = index;
    setEditorText(index >= 0 ? entries[std::size_t(index)].text : QString());
    settingFromList = false;
    emit q->Click();
}

void CaptionEdit::Private::entriesChanged()
{
    widestEntry = -1;
    q->updateGeometry();
}

// To be called after every change of the entries, sorted or not, because it also discards the
// measured width.
void CaptionEdit::Private::sortEntries()
{
    entriesChanged();
    if (!sorted)
        return;
    // The index is a position and goes stale through sorting, so the text is remembered and looked
    // up again. With "Wien", "Graz" and index 0, sorting puts "Graz" first and the index becomes
    // 1.
    const QString current = listIndex >= 0 ? entries[std::size_t(listIndex)].text : QString();
    // The stable sort leaves entries that differ only in case in the order in which they were
    // added.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        return a.text.compare(b.text, Qt::CaseInsensitive) < 0;
    });
    if (listIndex >= 0)
        listIndex = entryIndexOfText(current);
}

// Makes the popup at the first opening and keeps it; the rows are filled anew each time, so
// changes to entries and column widths show from the next opening on.
void CaptionEdit::Private::showList()
{
    if (!popup) {
        auto *frame = new ListPopup(q);
        frame->picked = [this](int index) { pickEntry(index); };
        popup = frame;
        list = frame->list();
        QObject::connect(list, &QTreeWidget::itemClicked, frame, [frame](QTreeWidgetItem *item) { frame->take(item); });
        QObject::connect(list, &QTreeWidget::itemActivated, frame, [frame](QTreeWidgetItem *item) { frame->take(item); });
        applyLook();
    }
    list->clear();
    int columns = 1;
    // The entry with the most columns sets the number; shorter entries leave their last cells
    // empty.
    for (const Entry &entry : entries)
        columns = std::max(columns, int(entry.columns.size()));
    list->setColumnCount(columns);
    int totalWidth = 0;
    for (int c = 0; c < columns; ++c) {
        // A column without a given width yields -1 and keeps the tree's own width, 0 hides it, and
        // a positive value is converted from twips, 1440 to the inch. Only the positive ones count
        // towards the total width.
        const int twips = columnWidthsTwips.value(c, -1);
        if (twips == 0) {
            list->setColumnHidden(c, true);
            continue;
        }
        list->setColumnHidden(c, false);
        if (twips > 0) {
            list->setColumnWidth(c, TwipsToPixelsX(twips));
            totalWidth += TwipsToPixelsX(twips);
        }
    }
    // One row per entry in the same order: the row number is used as the entry index when a row is
    // taken and when the current one is marked just below.
    for (const Entry &entry : entries)
        list->addTopLevelItem(new QTreeWidgetItem(entry.columns));
    if (listIndex >= 0)
        list->setCurrentItem(list->topLevelItem(listIndex));
    // The list lines up with the value part, so the caption band is left out of the rectangle.
    const QRect field(q->mapToGlobal(QPoint(bandWidth(), 0)), QSize(q->width() - bandWidth(), q->height()));
    const int width = std::max(field.width(), totalWidth + 4);
    // An empty list opens as one empty row, so that the user sees there is nothing to pick.
    const int rows = std::clamp(int(entries.size()), 1, 12);
    // Up to twelve rows are shown, and the rest scrolls. Five entries in a font 16 pixels high
    // give 5 * 20 + 6 = 106 pixels.
    const QSize size(width, rows * (q->fontMetrics().height() + 4) + 6);
    // No screen is found when the field's centre lies outside all of them; the box's own screen is
    // then used.
    const QScreen *screen = QGuiApplication::screenAt(field.center());
    if (!screen)
        screen = q->screen();
    popup->setGeometry(screen ? ListPlace(field, size, screen->availableGeometry()) : QRect(field.bottomLeft() + QPoint(0, 1), size));
    popup->show();
    // The popup reason lets the box's event filter tell an opened list from a real change of
    // focus.
    list->setFocus(Qt::PopupFocusReason);
}

// What the button does when no handler of ButtonClick has claimed it. A cancelled dialog leaves
// the text as it was; formats without a dialog do nothing.
void CaptionEdit::Private::builtInButtonAction()
{
    switch (format) {
    case FormatDate: {
        // Text that is no date starts the calendar at today.
        const std::optional<QDate> current = GermanFormat::parseDate(editorText());
        if (const std::optional<QDate> day = pickDate(q, current.value_or(QDate::currentDate())))
            q->setText(GermanFormat::formatDate(*day));
        break;
    }
    case FormatFile: {
        FileDialogOptions options;
        options.title = dialogTitle;
        options.filter = filter;
        options.defaultExtension = defaultExt;
        options.fileMustExist = (flags & 0x1000) != 0;
        // The dialog starts at the file now in the field: its folder and its name are passed
        // separately. An empty field passes neither.
        const QFileInfo current(editorText());
        if (!editorText().isEmpty()) {
            options.initialDir = current.absolutePath();
            options.fileName = current.fileName();
        }
        if (const std::optional<QString> path = GetOpenFileName(options))
            q->setText(*path);
        break;
    }
    case FormatFolder:
        if (const std::optional<QString> path = BrowseForFolder(dialogTitle, editorText()))
            q->setText(*path);
        break;
    default:
        break;
    }
}

// Remembers a new value when the field is left, provided a value list was set. The text is trimmed
// as it is when the list is read, and "wien" is not added where "Wien" exists.
void CaptionEdit::Private::appendToValueList()
{
    if (valueListPath.isEmpty())
        return;
    const QString text = editorText().trimmed();
    if (text.isEmpty() || entryIndexOfText(text) >= 0)
        return;
    entries.push_back({text, {text}, QVariant()});
    sortEntries();
    listIndex = entryIndexOfText(text);
    // The whole list is written anew, one entry per line in UTF-8, the form SetValueList() reads.
    QByteArray content;
    for (const Entry &entry : entries)
        content += entry.text.toUtf8() + '\n';
    // A failed write is logged and nothing more; the entry stays in the list of this box.
    QString reason;
    if (!file::WriteFileAtomically(valueListPath, content, &reason))
        qCWarning(lcCaptionEdit) << "value list not written:" << valueListPath << reason;
}

// --- CaptionEdit -----------------------------------------------------------------------

CaptionEdit::KitSettings &CaptionEdit::kitSettings()
{
    // Made at the first call and shared by all callers, who get a reference and so change the one
    // set.
    static KitSettings settings;
    return settings;
}

CaptionEdit::CaptionEdit(QWidget *parent)
    : QWidget(parent), d(std::make_unique<Private>(this))
{
    // Copied by position and later read by int(slot), so the order here must be that of the
    // ColorSlot values.
    const OleColor defaults[] = {
        Constants::ColorWindow,      Constants::ColorButtonFace, Constants::ColorButtonFace,
        Constants::ColorWindowText,  Constants::ColorButtonText, Constants::ColorButtonFace,
        Constants::ColorButtonFace,  Constants::ColorHighlight,  0x80000010u,
        Constants::ColorButtonText,  0x80000016u,                Constants::ColorButtonText,
        Constants::ColorWindowText,
    };
    std::copy(std::begin(defaults), std::end(defaults), std::begin(d->colors));

    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    d->line = new QLineEdit(this);
    d->line->setObjectName(QStringLiteral("txtEdit"));
    d->line->setFrame(false);
    // The validator calls into the private data for every edit of the line, which is why the
    // destructor takes it off first.
    d->line->setValidator(new InputRules(
        [this](QString &input, int &pos) { return d->validateInput(input, pos); }, d->line));
    d->multi = new QPlainTextEdit(this);
    d->multi->setObjectName(QStringLiteral("txtMultiLine"));
    d->multi->setFrameShape(QFrame::NoFrame);
    d->multi->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    d->multi->hide();
    d->button = new QToolButton(this);
    d->button->setObjectName(QStringLiteral("cmdButton"));
    d->button->setFocusPolicy(Qt::NoFocus);
    d->button->hide();
    // Focus given to the box goes to the editor; setMultiLine() moves the proxy along with it.
    setFocusProxy(d->line);
    for (QWidget *editor : {static_cast<QWidget *>(d->line), static_cast<QWidget *>(d->multi)})
        editor->installEventFilter(this);
    // A QPlainTextEdit gets its mouse events at the viewport, so a double click would not be seen
    // by a filter on the editor alone.
    d->multi->viewport()->installEventFilter(this);

    // The order matters: the shown text is the measure for the next length check, and the list
    // index must fit the new text before handlers of Change read it.
    connect(d->line, &QLineEdit::textChanged, this, [this] {
        d->lineShown = d->line->text();
        d->syncListIndexToText();
        emit Change();
    });
    // A key the field refuses is answered with the desktop's alert, so that the user sees the
    // digit was not taken.
    connect(d->line, &QLineEdit::inputRejected, this, [this] {
        MessageBeep();
        if (d->refusedForLength)
            d->tellLengthLimit();
    });
    connect(d->multi, &QPlainTextEdit::textChanged, this, [this] {
        // characterCount() includes the closing paragraph mark, hence the minus one. With a limit
        // of 10 and 14 characters in the box, the last four are removed. The removal raises this
        // signal again with a text that fits, and that inner call emits Change, so handlers do not
        // see the overlong text.
        if (d->maxLength > 0 && d->multi->document()->characterCount() - 1 > d->maxLength) {
            QTextCursor cursor(d->multi->document());
            cursor.setPosition(d->maxLength);
            cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            d->tellLengthLimit();
            return; // the removal raises textChanged once more
        }
        emit Change();
    });
    // With a list style the button belongs to the list alone, and ButtonClick is not raised by it.
    connect(d->button, &QToolButton::clicked, this, [this] {
        if (d->listStyle != ListNone) {
            // The button toggles the list, as a combo box's arrow does.
            if (d->popup && d->popup->isVisible())
                CloseList();
            else
                OpenList();
            return;
        }
        ClickButton();
    });
    // Both need the line, the multi-line editor and the button, so they come after all three have
    // been made.
    d->applyLook();
    d->applyFormat();
    resize(sizeHint());
}

CaptionEdit::~CaptionEdit()
{
    // QWidget's destructor runs after d is gone and takes the focus from a focused child: the
    // line would then check its text through d and the box report LostFocus to a window that
    // is being destroyed. Both are done without here, while d still exists.
    d->line->setValidator(nullptr);
    for (QObject *watched : {static_cast<QObject *>(d->line), static_cast<QObject *>(d->multi),
                             static_cast<QObject *>(d->multi->viewport())})
        watched->removeEventFilter(this);
    if (QWidget *focused = QApplication::focusWidget(); focused && isAncestorOf(focused)) {
        const QSignalBlocker quiet(this);
        const QSignalBlocker quietLine(d->line);
        focused->clearFocus();
    }
}

QString CaptionEdit::caption() const { return d->caption; }

void CaptionEdit::setCaption(const QString &caption)
{
    d->caption = caption;
    d->layout();
    updateGeometry();
    update();
}

int CaptionEdit::captionWidth() const { return d->captionWidth; }

int CaptionEdit::captionBandWidth() const { return d->bandWidth(); }

void CaptionEdit::setCaptionWidth(int pixels)
{
    // A negative width counts as zero, which removes the band altogether.
    d->captionWidth = std::max(0, pixels);
    d->layout();
    update();
    updateGeometry();
}

bool CaptionEdit::captionVisible() const { return d->captionVisible; }

void CaptionEdit::setCaptionVisible(bool visible)
{
    d->captionVisible = visible;
    d->layout();
    update();
    updateGeometry();
}

QString CaptionEdit::unitText() const { return d->unitText; }

void CaptionEdit::setUnitText(const QString &unit)
{
    d->unitText = unit;
    d->layout();
    update();
    updateGeometry();
}

int CaptionEdit::alignment() const { return d->alignment; }

void CaptionEdit::setAlignment(int alignment)
{
    d->alignment = alignment;
    d->applyFormat();
}

int CaptionEdit::borderStyle() const { return d->borderStyle; }

void CaptionEdit::setBorderStyle(int style) noexcept
{
    d->borderStyle = style;
    update();
}

bool CaptionEdit::captionGradient() const { return d->captionGradient; }

void CaptionEdit::setCaptionGradient(bool on) noexcept
{
    d->captionGradient = on;
    update();
}

OleColor CaptionEdit::color(ColorSlot slot) const { return d->colors[int(slot)]; }

void CaptionEdit::setColor(ColorSlot slot, OleColor ole) noexcept
{
    const int index = int(slot);
    // An unknown slot or a colour that cannot be resolved leaves the present colour in place.
    if (index < 0 || index > int(ColorSlot::ListText) || !ColorFromOle(ole).isValid())
        return;
    d->colors[index] = ole;
    // The method is noexcept, so an exception from building palettes or style sheets would end the
    // program; it is logged instead, and the new value remains stored.
    try {
        d->applyLook();
    } catch (...) {
        qCWarning(lcCaptionEdit) << "colour not applied";
    }
}

void CaptionEdit::setCaptionBold(bool bold)
{
    d->captionBold = bold;
    d->layout();
    updateGeometry();
    update();
}

QString CaptionEdit::text() const { return d->editorText(); }

void CaptionEdit::setText(const QString &text)
{
    d->setEditorText(text);
}

int CaptionEdit::format() const { return d->format; }

void CaptionEdit::setFormat(int format)
{
    d->format = format;
    // The defaults fill only what is still empty, so a unit or length chosen earlier has
    // precedence. A later change of format does not take them back.
    if (format == FormatCurrency && d->unitText.isEmpty())
        d->unitText = QStringLiteral("€");
    if (format == FormatPercent && d->unitText.isEmpty())
        d->unitText = QStringLiteral("%");
    if (format == FormatDate && d->maxLength == 0)
        d->maxLength = 10;
    d->applyFormat();
    updateGeometry();
    update();
}

bool CaptionEdit::takesTouchInput() const
{
    return d->format != FormatDate && d->format != FormatFile && d->format != FormatFolder;
}

int CaptionEdit::decimals() const { return d->effectiveDecimals(); }

void CaptionEdit::setDecimals(int decimals)
{
    // Held between 0 and 9. From here on the value also replaces the defaults of currency and
    // percent; text already shown gets the new places when the field is next left.
    d->decimals = std::clamp(decimals, 0, 9);
    d->decimalsSet = true;
}

int CaptionEdit::maxLength() const { return d->maxLength; }
void CaptionEdit::setMaxLength(int length)
{
    // Zero or less means no limit. Text already in the field is not cut by this call.
    d->maxLength = std::max(0, length);
    updateGeometry();
}
QString CaptionEdit::allowedChars() const { return d->allowedChars; }
// An empty string admits every character.
void CaptionEdit::setAllowedChars(const QString &chars) { d->allowedChars = chars; }
QString CaptionEdit::passwordChar() const { return d->passwordChar; }

void CaptionEdit::setPasswordChar(const QString &ch)
{
    d->passwordChar = ch.left(1);
    d->applyFormat();
}

bool CaptionEdit::multiLine() const { return d->multiLine; }

void CaptionEdit::setMultiLine(bool on)
{
    if (on == d->multiLine)
        return;
    const QString current = d->editorText();
    // Both the text and the focus must be read before the switch, because editor() names the other
    // widget as soon as the flag changes.
    const bool hadFocus = d->editor()->hasFocus();
    d->multiLine = on;
    {
        // Moving the text from one editor to the other is no change of the value, so the signals
        // are held back and Change is not raised.
        const QSignalBlocker lineBlock(d->line);
        const QSignalBlocker multiBlock(d->multi);
        d->line->setText(on ? QString() : current);
        d->multi->setPlainText(on ? current : QString());
    }
    d->line->setVisible(!on);
    d->multi->setVisible(on);
    // The proxy comes before setFocus(), so that focus given to the box from now on reaches the
    // visible editor.
    setFocusProxy(d->editor());
    if (hadFocus)
        d->editor()->setFocus();
    d->layout();
    updateGeometry();
}

bool CaptionEdit::locked() const { return d->locked; }

void CaptionEdit::setLocked(bool locked)
{
    d->locked = locked;
    d->applyFormat();
}

bool CaptionEdit::enterMovesFocus() const { return d->enterMovesFocus; }
void CaptionEdit::setEnterMovesFocus(bool on) { d->enterMovesFocus = on; }

int CaptionEdit::selStart() const
{
    if (d->multiLine)
        return d->multi->textCursor().selectionStart();
    // QLineEdit reports -1 as the start when nothing is selected; the cursor position stands in
    // for it.
    return d->line->hasSelectedText() ? d->line->selectionStart() : d->line->cursorPosition();
}

void CaptionEdit::setSelStart(int start)
{
    // Positions outside the text are moved to its nearest end. Setting the start also drops an
    // existing selection.
    const int position = std::clamp(start, 0, int(text().size()));
    if (d->multiLine) {
        QTextCursor cursor = d->multi->textCursor();
        cursor.setPosition(position);
        d->multi->setTextCursor(cursor);
    } else {
        d->line->setCursorPosition(position);
    }
}

int CaptionEdit::selLength() const { return int(selText().size()); }

void CaptionEdit::setSelLength(int length)
{
    const int start = selStart();
    // A negative length counts as zero, and the end stops at the end of the text: start 3 and
    // length 10 in a text of 5 select two characters.
    const int end = std::clamp(start + std::max(0, length), 0, int(text().size()));
    if (d->multiLine) {
        QTextCursor cursor = d->multi->textCursor();
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        d->multi->setTextCursor(cursor);
    } else {
        d->line->setSelection(start, end - start);
    }
}

QString CaptionEdit::selText() const
{
    // Qt marks line breaks within a selection with the paragraph separator. Each is replaced by
    // one newline, so selLength() still counts the same positions.
    if (d->multiLine)
        return d->multi->textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return d->line->selectedText();
}

void CaptionEdit::setSelText(const QString &text)
{
    // Both ways replace the selection, or insert at the cursor when there is none. In the single
    // line the result passes through the validator, as typed text does.
    if (d->multiLine)
        d->multi->insertPlainText(text);
    else
        d->line->insert(text);
}

void CaptionEdit::SetFocus()
{
    d->editor()->setFocus(Qt::OtherFocusReason);
}

bool CaptionEdit::showButton() const { return d->showButton; }

void CaptionEdit::setShowButton(bool show)
{
    d->showButton = show;
    d->layout();
    updateGeometry();
}

QWidget *CaptionEdit::buttonWidget() const { return d->button; }
QWidget *CaptionEdit::editorWidget() const { return d->editor(); }
QString CaptionEdit::dialogTitle() const { return d->dialogTitle; }
void CaptionEdit::setDialogTitle(const QString &title) { d->dialogTitle = title; }
QString CaptionEdit::filter() const { return d->filter; }
void CaptionEdit::setFilter(const QString &filter) { d->filter = filter; }
QString CaptionEdit::defaultExt() const { return d->defaultExt; }
void CaptionEdit::setDefaultExt(const QString &ext) { d->defaultExt = ext; }
int CaptionEdit::flags() const { return d->flags; }
void CaptionEdit::setFlags(int flags) { d->flags = flags; }

void CaptionEdit::ClickButton()
{
    // Handlers get the flag by reference and set it to true to replace the built-in dialog. This
    // needs direct connections, since the flag is read as soon as the signal returns.
    bool handled = false;
    emit ButtonClick(handled);
    if (!handled)
        d->builtInButtonAction();
}

int CaptionEdit::listStyle() const { return d->listStyle; }

void CaptionEdit::setListStyle(int style)
{
    d->listStyle = style;
    d->applyFormat();
    updateGeometry();
}

bool CaptionEdit::sorted() const { return d->sorted; }

// Switching on sorts at once; switching off keeps the present order and affects only entries added
// later.
void CaptionEdit::setSorted(bool sorted)
{
    d->sorted = sorted;
    d->sortEntries();
}

// The text in the field stays; it just no longer belongs to an entry.
void CaptionEdit::ClearList()
{
    d->entries.clear();
    d->listIndex = -1;
    d->entriesChanged();
}

void CaptionEdit::AddItem(const QString &text, const QStringList &moreColumns)
{
    // The text is also the first column, so the further columns count from 1, as List() expects.
    // In a sorted list every call sorts anew.
    d->entries.push_back({text, QStringList{text} + moreColumns, QVariant()});
    d->sortEntries();
    // Text set before the list was filled finds its entry here, as soon as that entry is added.
    if (d->listIndex < 0)
        d->syncListIndexToText();
}

int CaptionEdit::ListCount() const { return int(d->entries.size()); }

QString CaptionEdit::List(int index, int column) const
{
    if (index < 0 || index >= ListCount())
        return QString();
    const Private::Entry &entry = d->entries[std::size_t(index)];
    // A column the entry does not have gives an empty string, as does an index outside the list
    // above.
    return column == 0 ? entry.text : entry.columns.value(column);
}

int CaptionEdit::listIndex() const { return d->listIndex; }

void CaptionEdit::setListIndex(int index)
{
    // -1 is allowed and clears the field. A valid index acts like a pick by the user, Click
    // included.
    if (index < -1 || index >= ListCount())
        throw Error(9, Source, QStringLiteral("Index außerhalb des gültigen Bereichs"));
    d->pickEntry(index);
}

int CaptionEdit::FindItem(const QString &text) const
{
    return d->entryIndexOfText(text);
}

void CaptionEdit::OpenList()
{
    if (d->listStyle == ListNone || !isEnabled())
        return;
    d->showList();
}

void CaptionEdit::CloseList()
{
    if (d->popup)
        d->popup->hide();
}

void CaptionEdit::setListColumnWidths(const QList<int> &twips)
{
    d->columnWidthsTwips = twips;
}

void CaptionEdit::SetValueList(const QString &filePath, const QString &listName)
{
    // Stored before the file is opened, because a missing file is no error: the path is needed
    // when the first entry is written.
    d->valueListPath = filePath;
    d->valueListName = listName;
    ClearList();
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return; // a list not yet written starts empty and is created by the first entry
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        // Blank lines and repeats, compared without regard to case, are skipped. The entries are
        // added directly, so the list is sorted once after the loop rather than for each line.
        const QString entry = in.readLine().trimmed();
        if (!entry.isEmpty() && d->entryIndexOfText(entry) < 0)
            d->entries.push_back({entry, {entry}, QVariant()});
    }
    d->sortEntries();
    // Comes after sorting, since the index refers to the final order.
    d->syncListIndexToText();
}

bool CaptionEdit::SaveToFile(const QString &path) const
{
    return file::WriteFileAtomically(path, text().toUtf8());
}

QSize CaptionEdit::sizeHint() const
{
    // A multi-line box asks for four lines of text, a single one for the height of its editor.
    const int editorHeight = d->multiLine ? 4 * fontMetrics().lineSpacing() : d->line->sizeHint().height();
    return {std::max(d->bandWidth() + 120, d->valueMinimumWidth()), editorHeight + 2 * FramePadding};
}

QSize CaptionEdit::minimumSizeHint() const
{
    // The least height is that of one line even for a multi-line box, so layouts may shrink it
    // that far.
    return {std::max(d->bandWidth() + 20, d->valueMinimumWidth()), d->line->minimumSizeHint().height() + 2 * FramePadding};
}

// Sees the editors' events before they do. Returning true ends the event here; false lets the
// editor go on with it as usual.
bool CaptionEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == d->multi->viewport()) {
        if (event->type() == QEvent::MouseButtonDblClick)
            emit InputRequest(0, 0);
        return false;
    }
    if (watched != d->line && watched != d->multi)
        return false;
    switch (event->type()) {
    case QEvent::FocusIn: {
        d->focused = true;
        update();
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // A number field entered with a value holds it selected, so that what is typed
        // replaces it; a click selects it when it is released without marking text.
        if (reason == Qt::MouseFocusReason)
            d->selectOnRelease = true;
        else if (reason != Qt::PopupFocusReason)
            d->selectNumberForTyping();
        if (reason != Qt::PopupFocusReason)
            emit GotFocus();
        break;
    }
    case QEvent::MouseButtonRelease:
        // The press that brings the focus also places the cursor and would undo a selection made
        // at once, so selecting waits for the release. Text marked by dragging is kept.
        if (d->selectOnRelease && watched == d->line && !d->line->hasSelectedText())
            d->selectNumberForTyping();
        // Reset after the first release, so that further clicks in the focused field just place
        // the cursor.
        d->selectOnRelease = false;
        break;
    case QEvent::FocusOut:
        // The opened list or a context menu takes the focus only for a while; for the user the
        // field is still the active one, so nothing is tidied or reported.
        if (static_cast<QFocusEvent *>(event)->reason() == Qt::PopupFocusReason)
            break;
        d->focused = false;
        update();
        // The number is brought into form first and the value list extended next, so a handler of
        // LostFocus reads the final text and list.
        d->normaliseNumber();
        d->appendToValueList();
        emit LostFocus();
        break;
    case QEvent::MouseButtonDblClick:
        emit InputRequest(0, 0);
        break;
    case QEvent::MouseButtonPress:
        // A field that only picks opens its list on a press anywhere in the text. The press ends
        // here, so it neither places a cursor nor starts a selection.
        if (d->listStyle == ListPickOnly || d->listStyle == ListBound) {
            OpenList();
            return true;
        }
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        // The handlers get references, so the code and shift they are given can be changed by
        // whoever handles the signals. They come before the box's own keys, and a true result
        // below ends the event.
        const Internal::KeyHandlers handlers{
            [this](int &code, int &shift) { emit KeyDown(code, shift); },
            [this](int &ascii) { emit KeyPress(ascii); },
            [this](int &code, int &shift) { emit KeyUp(code, shift); },
        };
        if (Internal::RouteKeyEvent(watched, event, handlers, this))
            return true;
        if (event->type() != QEvent::KeyPress)
            break;
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && d->enterMovesFocus) {
            // Enter is turned into a Tab sent to the editor, which moves on in the usual tab
            // order. The Tab passes through this filter too, and the Enter itself is swallowed so
            // that it does not reach the dialog.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QCoreApplication::sendEvent(d->editor(), &tab);
            return true;
        }
        if (d->listStyle != ListNone && !d->multiLine) {
            const bool altDown = key->key() == Qt::Key_Down && key->modifiers().testFlag(Qt::AltModifier);
            if (key->key() == Qt::Key_F4 || altDown) {
                OpenList();
                return true;
            }
            // The arrows step through the entries without opening the list. On the last of three
            // entries Down stays at index 2, and as nothing changes no Click is raised. The key
            // ends here, so the cursor does not move.
            if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
                const int step = key->key() == Qt::Key_Down ? 1 : -1;
                const int next = std::clamp(d->listIndex + step, 0, ListCount() - 1);
                if (ListCount() > 0 && next != d->listIndex)
                    d->pickEntry(next);
                return true;
            }
        }
        break;
    }
    default:
        break;
    }
    return false;
}

void CaptionEdit::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPalette base = QApplication::palette();
    const QRect all = rect();
    // Fills the whole box first; band, unit and border are painted over it, and the child widgets
    // cover their own areas.
    painter.fillRect(all, resolved(d->colors[int(ColorSlot::FieldBack)], base.color(QPalette::Base)));

    if (const int bandWidth = d->bandWidth(); bandWidth > 0) {
        const QRect band(0, 0, bandWidth, all.height());
        if (d->captionGradient) {
            QLinearGradient gradient(band.topLeft(), band.topRight());
            gradient.setColorAt(0, resolved(d->colors[int(ColorSlot::GradientStart)], base.color(QPalette::Button)));
            gradient.setColorAt(1, resolved(d->colors[int(ColorSlot::GradientEnd)], base.color(QPalette::Button)));
            painter.fillRect(band, gradient);
        } else {
            painter.fillRect(band, resolved(d->colors[int(ColorSlot::CaptionBack)], base.color(QPalette::Button)));
        }
        QFont font = painter.font();
        font.setBold(d->captionBold);
        painter.setFont(font);
        // The focused flag is kept by the event filter, so the band and border keep their focus
        // colours while the list is open.
        const ColorSlot textSlot = d->focused ? ColorSlot::FocusedCaption : ColorSlot::CaptionText;
        painter.setPen(resolved(d->colors[int(textSlot)], base.color(QPalette::ButtonText)));
        const QString text = fontMetrics().elidedText(QString(d->caption).remove(QLatin1Char('&')),
                                                      Qt::ElideRight, band.width() - 6);
        painter.drawText(band.adjusted(4, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
    }

    if (!d->unitText.isEmpty()) {
        // Must match the reckoning in layout(). In a box 200 wide with a button of 20 and a unit
        // measuring 10, the unit is 18 wide and starts at 159, where the editor ends.
        const int buttonWidth = d->buttonShown() ? d->button->width() + 1 : 0;
        const int width = fontMetrics().horizontalAdvance(d->unitText) + 2 * UnitGap;
        const QRect unit(all.width() - FramePadding - buttonWidth - width, 0, width, all.height());
        painter.setPen(resolved(d->colors[int(ColorSlot::Text)], base.color(QPalette::Text)));
        painter.drawText(unit, Qt::AlignCenter, d->unitText);
    }

    if (d->borderStyle != 0) {
        const ColorSlot borderSlot = d->focused ? ColorSlot::FocusedBorder : ColorSlot::Border;
        painter.setPen(resolved(d->colors[int(borderSlot)], base.color(QPalette::Mid)));
        painter.setBrush(Qt::NoBrush);
        // A one-pixel pen draws the right and bottom lines one pixel beyond the rectangle's size,
        // hence the reduction.
        painter.drawRect(all.adjusted(0, 0, -1, -1));
        // Style 1 paints the lower and right edges light over the frame, which makes the box look
        // sunken.
        if (d->borderStyle == 1) {
            painter.setPen(base.color(QPalette::Light));
            painter.drawLine(all.bottomLeft(), all.bottomRight());
            painter.drawLine(all.topRight(), all.bottomRight());
        }
    }
}

void CaptionEdit::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    d->layout();
}

void CaptionEdit::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // The kept width was measured in the old font. The band is measured anew at each call and
        // only needs the layout to run again.
        d->widestEntry = -1;
        d->layout();
    }
}

} // namespace platform::ui
