/*
 * Measures the widgets of a shown window against the texts they draw and reports each shortfall as
 * a non-fatal failure, so that one run lists them all. ExpectTextsWhole walks the window's
 * children, picks the measuring rule by widget class and notes where labels, captions and button
 * texts lie; a last pass compares these notes pair by pair. ExpectTextsWholeAtSizeAndLeast repeats
 * that walk at two sizes and processes events before each, since the layout must have settled
 * first. The checks of grid cells, columns in view and contrast stand on their own.
 */
#include "WholeWidgets.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTableView>
#include <QGroupBox>
#include <QRadioButton>
#include <QTabBar>
#include <QStyle>
#include <QCoreApplication>
#include <QHash>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

#include <CaptionEdit.h>
#include <Panel.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vyxtest {

void ExpectWhole(const QWidget *window, const QList<QWidget *> &widgets)
{
    for (const QWidget *w : widgets) {
        if (!w || !w->isVisible())
            continue;
        const std::string name = w->objectName().toStdString();
        const QRect at(w->mapTo(window, QPoint(0, 0)), w->size());
        EXPECT_TRUE(window->rect().contains(at)) << name << " lies outside its window";
        EXPECT_GE(w->width(), w->minimumSizeHint().width()) << name;
        EXPECT_GE(w->height(), w->minimumSizeHint().height()) << name;
        const auto *label = qobject_cast<const QLabel *>(w);
        // A wrapped label trades width for height, so the width of its size hint says nothing
        // about a cut; the height it needs at its present width does.
        if (label && label->wordWrap()) {
            EXPECT_GE(w->height(), w->heightForWidth(w->width())) << name << " cuts its text";
        } else if (label || qobject_cast<const QAbstractButton *>(w)) {
            EXPECT_GE(w->width(), w->sizeHint().width()) << name << " cuts its text";
        }
    }
}

namespace {

// The text as it is drawn: the mnemonic "&" out, "&&" as one "&".
QString shownText(const QString &text)
{
    QString shown;
    for (int i = 0; i < text.size(); ++i) {
        // Steps over the mark and lets the character after it through unexamined: "&Save" gives
        // "Save" and "A && B" gives "A & B". A single "&" at the very end is dropped.
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        else if (text.at(i) == QLatin1Char('&'))
            continue;
        shown += text.at(i);
    }
    return shown;
}

// A text of a control that takes "&" as its access key mark, read as the user sees it: the
// reason it shows an "&" of the text wrongly, or empty. A mark before a blank or at the end,
// and a second mark, are an "&" of a name or article that reached the control unescaped
// ("Muster & Co" shown as "Muster _Co").
QString mnemonicFault(const QString &text)
{
    // Counts the marks that stand for an access key. "&Save && close" has one and passes, "&Cut
    // &Paste" has two and fails at the second, and "Muster & Co" fails at its first because a
    // blank follows.
    int marks = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&')) {
            // Takes the second half of the pair along, or it would be read as a mark of its own in
            // the next round.
            ++i;
            continue;
        }
        if (i + 1 == text.size() || text.at(i + 1).isSpace())
            return QStringLiteral("takes the \"&\" of its text as an access key and hides it");
        if (++marks > 1)
            return QStringLiteral("takes a second \"&\" of its text as an access key and hides it");
    }
    return QString();
}

// A text shown as it stands (a label without a buddy, a column header, a title) that carries
// an "&" escaped for a control that takes access keys: the user sees "&&".
QString literalFault(const QString &text)
{
    return text.contains(QLatin1String("&&")) ? QStringLiteral("shows \"&&\" for one \"&\"") : QString();
}

// The part of rect (in w's coordinates) that w's window shows: clipped by w and every
// ancestor up to window, in window coordinates.
QRect visibleIn(const QWidget *window, const QWidget *w, const QRect &rect)
{
    // mapTo needs window to be w itself or one of its ancestors. A rectangle 100 pixels wide in a
    // parent that ends after 60 of them comes back 60 wide, and one wholly out of sight comes back
    // empty.
    QRect shown = rect.translated(w->mapTo(window, QPoint(0, 0)));
    for (const QWidget *a = w; a; a = a->parentWidget()) {
        // The window's own rectangle clips too, but the climb ends there: whatever holds window is
        // left out of account unless the caller passes the top-level window.
        shown &= QRect(a->mapTo(window, QPoint(0, 0)), a->size());
        if (a == window)
            break;
    }
    return shown;
}

bool ancestorOf(const QWidget *a, const QWidget *b)
{
    // Begins at the parent, so a widget does not count as its own ancestor.
    for (const QWidget *p = b->parentWidget(); p; p = p->parentWidget()) {
        if (p == a)
            return true;
    }
    return false;
}

// Where a text is drawn in its window, to find texts drawn over each other.
struct DrawnText
{
    const QWidget *widget;
    QString text;
    QRect at; // window coordinates, clipped to what the window shows
};

std::string quoted(const QString &text)
{
    return "\"" + text.toStdString() + "\"";
}

// The width a line edit draws its text in, as QLineEdit lays it out: the style's contents
// rectangle less the text margins and the line's own margin of two pixels on either side.
int textRoom(const QLineEdit *edit)
{
    // QLineEdit::initStyleOption is protected, so the option is filled by hand here. The style
    // works out the contents rectangle from these values, and a line without a frame must give a
    // frame width of 0.
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->contentsRect();
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    // The two pixels are internal to QLineEdit and not part of textMargins(), so they come off
    // separately: contents 100 wide with text margins of 3 on either side leave 100 - 6 - 4 = 90.
    return contents.marginsRemoved(edit->textMargins()).width() - 2 * 2;
}

// A field whose value is a path: it scrolls to its end as the desktop's file fields do.
bool holdsAPath(const QLineEdit *edit)
{
    // The format belongs to the captioned field around the line, so a line edit with any other
    // parent is never taken for a path.
    const auto *box = qobject_cast<const platform::ui::CaptionEdit *>(edit->parentWidget());
    return box && (box->format() == platform::ui::CaptionEdit::FormatFile
                   || box->format() == platform::ui::CaptionEdit::FormatFolder);
}

} // namespace

void ExpectTextsWholeAtSizeAndLeast(QWidget *window, const QSize &size, const std::string &where)
{
    ExpectTextsWholeAtSizeAndLeast(window, window, size, where);
}

void ExpectTextsWholeAtSizeAndLeast(QWidget *resized, const QWidget *window, const QSize &size, const std::string &where)
{
    for (const bool least : {false, true}) {
        // A widget asked for 1 x 1 stops at its minimum size, which is why the failure text quotes
        // the size reached and not the one asked for.
        resized->resize(least ? QSize(1, 1) : size);
        // Layouts act on posted events; without this the check would measure the geometry of the
        // size before.
        QCoreApplication::processEvents();
        ExpectTextsWhole(window, where + (least ? " least " : " ") + std::to_string(window->width()) + "x"
                                     + std::to_string(window->height()));
    }
    // The least size was checked last, so the given size is set once more and laid out before the
    // caller goes on.
    resized->resize(size);
    QCoreApplication::processEvents();
}

void ExpectTextsWhole(const QWidget *window, const std::string &where)
{
    std::vector<DrawnText> drawn;
    // Keeps a text for the overlap pass at the end, clipped to what the window shows. A blank text
    // or one clipped away entirely cannot cover another and is left out.
    const auto note = [&](const QWidget *w, const QString &text, const QRect &inWidget) {
        const QRect at = visibleIn(window, w, inWidget);
        if (!text.trimmed().isEmpty() && !at.isEmpty())
            drawn.push_back({w, text, at});
    };
    for (const QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window) || !w->isVisible())
            continue;
        const std::string name = where + ": " + w->objectName().toStdString();
        // The first class that fits decides the rule, and the branches after it are not tried. A
        // widget of none of these classes is passed over, while its children come up in their own
        // turn.
        if (const auto *label = qobject_cast<const QLabel *>(w)) {
            // Rich text is laid out with fonts and markup of its own; plain font metrics would
            // measure its tags as text.
            if (label->text().isEmpty() || label->textFormat() == Qt::RichText
                || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
                continue;
            // A label reads "&" as an access key only when it has a buddy, so the buddy decides
            // which of the two faults can occur and whether the marks are taken out before
            // measuring.
            const QString fault = label->buddy() ? mnemonicFault(label->text()) : literalFault(label->text());
            EXPECT_TRUE(fault.isEmpty()) << name << " " << fault.toStdString() << ": " << quoted(label->text());
            const QString text = label->buddy() ? shownText(label->text()) : label->text();
            const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                              -label->margin());
            if (label->wordWrap()) {
                EXPECT_GE(label->height(), label->heightForWidth(label->width()))
                    << name << " cuts " << quoted(text);
                // The room sets the wrapping width and the alignment but does not limit the
                // result: with more lines than fit, the rectangle is taller than the room.
                const QRect lines =
                    label->fontMetrics().boundingRect(room, int(label->alignment()) | Qt::TextWordWrap, text);
                // Its lines within what shows the window: a window taller than the area that
                // holds it (a module in the main window) shows its last lines nowhere.
                const QWidget *top = label->window();
                // Lines beyond the label itself are already reported by the height check above, so
                // only the part inside the label has to be visible here.
                const QRect own = lines.intersected(label->rect());
                EXPECT_EQ(visibleIn(top, label, own), own.translated(label->mapTo(top, QPoint(0, 0))))
                    << name << " shows lines outside what holds it: " << quoted(text);
                note(w, text, lines);
                continue;
            }
            // Without word wrap the text breaks at its own newlines alone, so each line has to fit
            // by itself.
            for (const QString &line : text.split(QLatin1Char('\n')))
                EXPECT_GE(room.width(), label->fontMetrics().horizontalAdvance(line))
                    << name << " is narrower than " << quoted(line);
            // Clipped to the room, so that a label too narrow for its text is not reported a
            // second time as drawn over its neighbour.
            note(w, text, label->fontMetrics().boundingRect(room, int(label->alignment()), text).intersected(room));
        } else if (const auto *header = qobject_cast<const QHeaderView *>(w)) {
            if (header->orientation() != Qt::Horizontal || !header->model())
                continue;
            const QRect viewport = header->viewport()->geometry();
            for (int section = 0; section < header->count(); ++section) {
                // A section that is hidden or squeezed to nothing shows no caption that could be
                // cut.
                if (header->isSectionHidden(section) || header->sectionSize(section) == 0)
                    continue;
                const QString text = header->model()->headerData(section, Qt::Horizontal).toString();
                EXPECT_GE(header->sectionSize(section), header->fontMetrics().horizontalAdvance(text))
                    << name << " column " << section << " is narrower than " << quoted(text);
                const QString fault = literalFault(text);
                EXPECT_TRUE(fault.isEmpty()) << name << " column " << section << " " << fault.toStdString();
                // The column's header: what of it lies in the grid's view is not cut by what holds
                // the grid, and a part beyond the view is reached by the grid's scroll bar.
                const QRect at(viewport.left() + header->sectionViewportPosition(section), viewport.top(),
                               header->sectionSize(section), viewport.height());
                // A section from 80 to 180 in a viewport 120 wide has 40 pixels in view, which the
                // window must show, and 60 beyond it, which need a scroll bar.
                const QRect inView = at & viewport;
                if (!inView.isEmpty()) {
                    EXPECT_EQ(visibleIn(window, header, inView), inView.translated(header->mapTo(window, QPoint(0, 0))))
                        << name << " column " << section << " " << quoted(text) << " is cut off by what holds the grid";
                }
                const auto *grid = qobject_cast<const QAbstractScrollArea *>(header->parentWidget());
                // Also true for a section wholly beyond the view, where inView is empty and the
                // check above was passed over.
                if (inView != at) {
                    EXPECT_TRUE(grid && grid->horizontalScrollBar()->isVisible())
                        << name << " column " << section << " " << quoted(text) << " is out of sight, no scroll bar reaches it";
                }
            }
        } else if (const auto *tabs = qobject_cast<const QTabBar *>(w)) {
            for (int i = 0; i < tabs->count(); ++i) {
                if (!tabs->isTabVisible(i))
                    continue;
                const QString text = tabs->tabText(i);
                const QString fault = mnemonicFault(text);
                EXPECT_TRUE(fault.isEmpty()) << name << " tab " << i << " " << fault.toStdString() << ": " << quoted(text);
                // The rectangle allows for the bar's scrolling, so a tab pushed past either end is
                // clipped and no longer equals its full rectangle.
                const QRect at = tabs->tabRect(i);
                EXPECT_EQ(visibleIn(window, tabs, at), at.translated(tabs->mapTo(window, QPoint(0, 0))))
                    << name << " tab " << i << " " << quoted(shownText(text)) << " is out of sight";
                if (!text.isEmpty()) {
                    EXPECT_GE(at.width(), tabs->fontMetrics().horizontalAdvance(shownText(text)))
                        << name << " tab " << i << " is narrower than " << quoted(shownText(text));
                }
            }
        } else if (const auto *panel = qobject_cast<const platform::ui::Panel *>(w)) {
            if (panel->caption().trimmed().isEmpty() || panel->hasPicture())
                continue;
            const QRect room = panel->captionRect();
            // Wrapped at the width of the room and centred in it, a caption that is too large
            // spills over on both sides: 30 pixels of text in a room 20 high begin 5 above it, and
            // contains() fails.
            const QRect needed = QFontMetrics(panel->captionFont())
                                     .boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, panel->caption());
            EXPECT_TRUE(!room.isEmpty() && room.contains(needed))
                << name << " cuts its caption " << quoted(panel->caption()) << " (" << needed.width() << "x"
                << needed.height() << " in " << room.width() << "x" << room.height() << ")";
            note(w, panel->caption(), needed.intersected(panel->rect()));
        } else if (const auto *button = qobject_cast<const QAbstractButton *>(w)) {
            if (button->text().isEmpty())
                continue;
            const QString fault = mnemonicFault(button->text());
            EXPECT_TRUE(fault.isEmpty()) << name << " " << fault.toStdString() << ": " << quoted(button->text());
            const QString text = shownText(button->text());
            // The whole button counts as the place of its text, so a text that reaches onto any
            // part of it is found. Noted before the branch below, which leaves early.
            note(w, text, w->rect());
            if (w->hasHeightForWidth()) {
                EXPECT_GE(w->height(), w->heightForWidth(w->width())) << name << " cuts " << quoted(text);
                continue;
            }
            int needed = button->fontMetrics().horizontalAdvance(text);
            // The indicator and its gap take room beside the text: an advance of 80 with an
            // indicator of 13 and a gap of 6 needs 99 pixels.
            if (qobject_cast<const QCheckBox *>(w) || qobject_cast<const QRadioButton *>(w))
                needed += w->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w)
                          + w->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w);
            EXPECT_GE(w->width(), needed) << name << " is narrower than " << quoted(text);
            // A check box or option button in a frame that cuts it off.
            const QRect at = visibleIn(window, w, w->rect());
            // The smaller of the two keeps this check to what the holder cuts. A button 200 wide
            // that needs 99 may lose its spare space, and one only 90 wide, already reported
            // above, has to show just those 90.
            EXPECT_GE(at.width(), std::min(w->width(), needed)) << name << " " << quoted(text) << " is cut by what holds it";
        } else if (const auto *edit = qobject_cast<const QLineEdit *>(w)) {
            // A field shows what it holds whole, from its first character to its last (the
            // line and its cursor, as QLineEdit scrolls a text wider than its room).
            const QString text = edit->displayText();
            // The displayed text is what counts, so a password is measured by its mask characters.
            if (text.isEmpty() || holdsAPath(edit))
                continue;
            // A captioned field's line is named by its field.
            const QWidget *field = qobject_cast<const platform::ui::CaptionEdit *>(edit->parentWidget())
                                       ? edit->parentWidget() : edit;
            // The extra pixel is for the cursor: a text of 90 pixels needs a room of 91, or the
            // line begins to scroll.
            EXPECT_GE(textRoom(edit), edit->fontMetrics().horizontalAdvance(text) + 1)
                << where << ": " << field->objectName().toStdString() << " shows only part of " << quoted(text) << " ("
                << textRoom(edit) << " pixels for " << edit->fontMetrics().horizontalAdvance(text) << ")";
        } else if (const auto *combo = qobject_cast<const QComboBox *>(w)) {
            if (combo->isEditable() || combo->currentText().isEmpty())
                continue; // an editable one: its line edit is checked as a field
            QStyleOptionComboBox option;
            option.initFrom(combo);
            option.editable = false;
            // The style takes the frame and the arrow button off the width. Only the current entry
            // is measured against what remains, not the longer ones the list may hold.
            const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
            EXPECT_GE(field.width(), combo->fontMetrics().horizontalAdvance(combo->currentText()))
                << name << " shows only part of " << quoted(combo->currentText());
        } else if (const auto *box = qobject_cast<const QGroupBox *>(w)) {
            // Only the "&" of the title is checked; its width is not measured and it is not noted
            // for the overlap pass.
            const QString fault = mnemonicFault(box->title());
            EXPECT_TRUE(fault.isEmpty()) << name << " " << fault.toStdString() << ": " << quoted(box->title());
        }
    }
    // No two texts drawn over each other.
    for (std::size_t a = 0; a < drawn.size(); ++a) {
        // Starting behind a meets each pair once. Headers, tabs, fields and drop-downs leave no
        // note and take no part.
        for (std::size_t b = a + 1; b < drawn.size(); ++b) {
            if (drawn[a].widget == drawn[b].widget || !drawn[a].at.intersects(drawn[b].at))
                continue;
            // A control inside a button (its picture or label) is drawn on it.
            if ((ancestorOf(drawn[a].widget, drawn[b].widget) && qobject_cast<const QAbstractButton *>(drawn[a].widget))
                || (ancestorOf(drawn[b].widget, drawn[a].widget) && qobject_cast<const QAbstractButton *>(drawn[b].widget)))
                continue;
            ADD_FAILURE() << where << ": " << drawn[a].widget->objectName().toStdString() << " " << quoted(drawn[a].text)
                          << " and " << drawn[b].widget->objectName().toStdString() << " " << quoted(drawn[b].text)
                          << " are drawn over each other";
        }
    }
}

void ExpectCellsWhole(const QTableView *view, const std::string &where)
{
    for (int column = 0; column < view->model()->columnCount(); ++column) {
        if (view->isColumnHidden(column))
            continue;
        // Both values are in viewport coordinates: a column at 150 that is 60 wide ends at 210 and
        // fails in a view 200 wide.
        EXPECT_LE(view->columnViewportPosition(column) + view->columnWidth(column), view->viewport()->width())
            << where << ": column " << column << " reaches beyond the grid";
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            const QString text = view->model()->index(row, column).data().toString();
            // The 6 pixels are the allowance for the cell's margins, so a text of 74 needs a
            // column of at least 80. The texts come from the model, so rows scrolled out of sight
            // count as well.
            EXPECT_GE(view->columnWidth(column), view->fontMetrics().horizontalAdvance(text) + 6)
                << where << ": " << quoted(text) << " is cut in its column";
        }
    }
}

namespace {

// Relative luminance as WCAG defines it: each channel is turned from sRGB into linear light, then
// weighted, green the most. Black gives 0 and white gives 1.
double luminance(const QColor &color)
{
    const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

} // namespace

void ExpectReadable(const QList<QWidget *> &labels)
{
    for (QWidget *w : labels) {
        if (!w || !w->isVisible() || w->size().isEmpty())
            continue;
        QWidget *window = w->window();
        // The window is grabbed and not the label alone, so that a background painted by the
        // widgets behind the label is in the picture.
        const QImage drawn = window->grab(QRect(w->mapTo(window, QPoint(0, 0)), w->size())).toImage();
        QHash<QRgb, int> counts;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x)
                ++counts[drawn.pixel(x, y)];
        }
        QRgb background = 0;
        // Below any count, so the first colour met is taken. The background is found by area, as
        // the strokes of a text usually cover less than what they stand on.
        int most = -1;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            if (it.value() > most) {
                most = it.value();
                background = it.key();
            }
        }
        // Taken from the palette and not from the picture, where smoothed edges mix the text
        // colour with the background.
        const QColor text = w->palette().color(w->foregroundRole());
        const double a = luminance(text);
        const double b = luminance(QColor::fromRgb(background));
        // The lighter colour goes on top, so light on dark and dark on light give the same ratio,
        // from 1 to 21. On white, a text of luminance 0.2 gives 1.05 / 0.25 = 4.2 and passes; one
        // of 0.4 gives about 2.3 and fails.
        const double contrast = (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
        EXPECT_GE(contrast, 3.0) << w->objectName().toStdString() << ": " << text.name().toStdString() << " on "
                                 << QColor::fromRgb(background).name().toStdString();
    }
}

QStringList ColumnsInView(const QTableView *view)
{
    const QHeaderView *header = view->horizontalHeader();
    QStringList inView;
    for (int section = 0; section < header->count(); ++section) {
        // Both edges must lie in the view: a column scrolled off to the left has a negative
        // position, and one at 140 that is 60 wide just fits a view of 200.
        if (!header->isSectionHidden(section) && header->sectionSize(section) > 0
            && header->sectionViewportPosition(section) >= 0
            && header->sectionViewportPosition(section) + header->sectionSize(section) <= header->viewport()->width())
            inView << header->model()->headerData(section, Qt::Horizontal).toString();
    }
    return inView;
}

void ExpectColumnsInView(const QTableView *view, std::initializer_list<const char *> captions)
{
    const QStringList inView = ColumnsInView(view);
    // Captions are compared whole, so one that no column carries fails just as one scrolled out of
    // view does.
    for (const char *caption : captions)
        EXPECT_TRUE(inView.contains(QString::fromUtf8(caption))) << caption << " needs scrolling";
}

} // namespace vyxtest
