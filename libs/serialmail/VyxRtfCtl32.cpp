/*
 * A rich text editor widget with a gradient title strip, a tool bar and a QTextEdit below them.
 * Clicks and combo changes on the bar change the text at the cursor, and in the other direction
 * each move of the cursor or selection sets the bar's buttons and combos. Tools are found by their
 * names, which the tables at the top and the handlers share. Text enters as RTF through RtfReader
 * when a file is loaded or RTF is pasted, and leaves through RtfWriter when it is saved or asked
 * for.
 */
#include "VyxRtfCtl32.h"

#include "RtfReader.h"
#include "RtfWriter.h"

#include <AtomicFile.h>
#include <CommandBar.h>
#include <DialogSeam.h>
#include <Windows.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QLoggingCategory>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextList>

#include <cmath>
#include <functional>
#include <optional>

Q_LOGGING_CATEGORY(lcRtf, "vyx.serialmail.rtf")

namespace VyxSerienMail {

using platform::ui::CommandBand;
using platform::ui::CommandTool;
using platform::ui::OleColor;

namespace {

// The layout is given in twips and converted by px() at 15 to the pixel: title 22, tool panel 26,
// left edge of the box 20, gap above it 10, wrap margin 32 pixels.
constexpr int TitleTwips = 330;
constexpr int ToolPanelTwips = 390;
constexpr int BoxLeftTwips = 300;
constexpr int BoxGapTwips = 150;
constexpr int WrapMarginTwips = 480;
// One step of the indent buttons, 20 pixels.
constexpr int IndentStepTwips = 300;
// paste() tries both names in this order; insertPlaceHolder() puts its data on the clipboard under
// the first.
const QString RtfMime = QStringLiteral("text/rtf");
const QString RtfMimeAlt = QStringLiteral("application/rtf");

int px(int twips)
{
    return int(std::lround(twips / RtfTwipsPerPixel));
}

// Halves to the even number, as the gradient's rounding wants it.
int roundEven(double v)
{
    // nearbyint() follows the current rounding mode, by default halves to even: 2.5 gives 2 and
    // 3.5 gives 4.
    return int(std::nearbyint(v));
}

// Takes the components in hundredths, as MakeGradient() counts them. 12750 is 127.5 and gives 128
// rounded or 127 with floorThem. The result is held to 0 to 255, so a sum that ran past an end
// still makes a valid colour.
QColor componentsColor(qint16 r, qint16 g, qint16 b, bool floorThem)
{
    auto c = [floorThem](qint16 v) {
        const int x = floorThem ? int(std::floor(v / 100.0)) : roundEven(v / 100.0);
        return qBound(0, x, 255);
    };
    return QColor(c(r), c(g), c(b));
}

// One button of the standard band. The key is the tool's name: buildToolBar(), MenuTools,
// mainToolBar_ToolClick() and mainRTF_SelChange() look tools up by it, so a key is changed in all
// of them or not at all.
struct ToolRow
{
    const char *key;
    bool group;
    const char *toolTip;
    const char *caption;
    const char *description;
    const char *category;
};

// The order here is the order on the bar. The texts hold umlauts and are read as UTF-8, so the
// source has to be stored in that encoding.
const ToolRow DefaultTools[] = {
    {"FileOpen", false, "Aus Datei laden", "Aus Datei", "Öffnet ein vorhandenes Dokument", "Datei"},
    {"FileSave", false, "Speichern", "&Speichern", "Speichert das aktive Dokument", "Datei"},
    {"FilePlaceHolder", false, "Seriendruckfelder", "Seriendruckfeld", "", "Datei"},
    {"EditCut", true, "Ausschneiden", "A&usschneiden",
     "Schneidet die Markierung aus und fügt den\nInhalt in die Zwischenablage ein", "Bearbeiten"},
    {"EditCopy", false, "Kopieren", "&Kopieren", "Kopiert die Markierung in die Zwischenablage", "Bearbeiten"},
    {"EditPaste", false, "Einfügen", "&Einfügen",
     "Fügt den Inhalt der Zwischenablage an der \naktuellen Position ein", "Bearbeiten"},
    {"EditUndo", false, "Rückgängig", "&Rückgängig", "Macht die letzte Aktion rückgängig", "Bearbeiten"},
    {"FormatFont", true, "Schriftart", "Schrift&art", "Legt die Schriftart fest", "Format"},
    {"FormatFontSize", false, "Schriftgröße", "Schrift&größe", "Legt die Schriftgröße fest", "Format"},
    {"FormatBold", true, "Fett", "&Fett", "Text wird Fett dargestellt", "Format"},
    {"FormatItalic", false, "Kursiv", "&Kursiv", "Text wird Kursiv dargestellt", "Format"},
    {"FormatUnderline", false, "Unterstrichen", "&Unterstrichen", "Text wird Unterstrichen dargestellt", "Format"},
    {"FormatFontColor", true, "Schriftfarbe", "Schriftfarbe...", "Legt die Schriftfarbe fest", "Format"},
    {"FormatAlignLeft", true, "Linksbündig", "Linksbündig...", "Text wird links ausgerichtet", "Format"},
    {"FormatAlignCenter", false, "Zentriert", "Zentriert...", "Text wird zentriert ausgerichtet", "Format"},
    {"FormatAlignRight", false, "Rechtsbündig", "Rechtsbündig...", "Text wird rechts ausgerichtet", "Format"},
    {"FormatMoreIndent", true, "Einzug vergrößern", "Einzug vergrößern...", "Einzug wird vergrößert", "Format"},
    {"FormatLessIndent", false, "Einzug verkleinern", "Einzug verkleinern...", "Einzug wird verkleinert", "Format"},
    {"FormatBullets", true, "Aufzählung", "Aufzählung...",
     "Fügt dem markierten Text aufzählungszeichen \nhinzu oder entfernt diese", "Format"},
};

struct MenuRow
{
    const char *key;
    bool group;
};

// The right-click menu. It takes up tools that DefaultTools has already registered, so a key here
// must occur there.
const MenuRow MenuTools[] = {
    {"EditUndo", false}, {"FileOpen", true}, {"FileSave", false}, {"FilePlaceHolder", true},
    {"EditCut", true}, {"EditCopy", false}, {"EditPaste", false}, {"FormatBold", true},
    {"FormatItalic", false}, {"FormatUnderline", false}, {"FormatFontColor", true},
    {"FormatMoreIndent", true}, {"FormatLessIndent", false}, {"FormatBullets", true},
};

struct VariableRow
{
    const char *key;
    bool group;
    const char *caption;
    // What is inserted into the text. ReplacePlaceHolder() compares case-sensitively, so the
    // spelling has to match exactly, mixed case as in KD_EMail included.
    const char *token;
};

const VariableRow VariableTools[] = {
    {"VarDate", false, "Datum", "<#DATE#>"},
    {"KDNummer", true, "Kunden Nummer", "<#KD_NUMMER#>"},
    {"KDAnrede", true, "Anrede", "<#KD_ANREDE#>"},
    {"KDVorname", false, "Vorname", "<#KD_VORNAME#>"},
    {"KDName", false, "Name", "<#KD_NAME#>"},
    {"KDFirma", false, "Firma", "<#KD_FIRMA#>"},
    {"KDZusatz", false, "Firmenzusatz", "<#KD_ZUSATZ#>"},
    {"KDAnsprechPartner", false, "Ansprechpartner", "<#KD_ANSPRECHPARTNER#>"},
    {"KDStrasse", true, "Strasse", "<#KD_STRASSE#>"},
    {"KDPLZ", false, "PLZ", "<#KD_PLZ#>"},
    {"KDOrt", false, "Ort", "<#KD_ORT#>"},
    {"KDLand", false, "Land", "<#KD_LAND#>"},
    {"KDEMail", true, "e-Mail Adresse", "<#KD_EMail#>"},
    {"KDFreiFeld1", true, "Freifeld 1", "<#KD_FREIFELD1#>"},
    {"KDFreiFeld2", false, "Freifeld 2", "<#KD_FREIFELD2#>"},
    {"KDFreiFeld3", false, "Freifeld 3", "<#KD_FREIFELD3#>"},
};

// The sizes on offer in the combo. Text read from a file may have others; mainRTF_SelChange() then
// shows the number all the same.
const int FontSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36};

// The one value an attribute has over the whole selection; nothing when it differs.
template<class T>
std::optional<T> uniform(const QTextCursor &cursor, const std::function<T(const QTextCharFormat &)> &get)
{
    // Without a selection the format at the caret counts, which is what the next typed character
    // gets.
    if (!cursor.hasSelection())
        return get(cursor.charFormat());
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    std::optional<T> found;
    for (QTextBlock block = cursor.document()->findBlock(start); block.isValid() && block.position() <= end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // Fragments that merely touch the selection do not count. With 5 to 10 selected, a
            // fragment from 0 to 5 and one starting at 10 are both passed over.
            if (f.position() + f.length() <= start || f.position() >= end)
                continue;
            const T value = get(f.charFormat());
            // The first different value settles it; the caller then leaves its button or combo as
            // it was.
            if (found && !(*found == value))
                return std::nullopt;
            found = value;
        }
    }
    // A selection without text, such as one over empty paragraphs, meets no fragment; the format
    // at the cursor answers instead.
    return found ? found : std::optional<T>(get(cursor.charFormat()));
}

// The blocks a selection touches (the caret's block without one).
QList<QTextBlock> selectedBlocks(const QTextCursor &cursor)
{
    QList<QTextBlock> blocks;
    // A null cursor has no document to search and gives an empty list.
    if (cursor.isNull())
        return blocks;
    const QTextDocument *doc = cursor.document();
    QTextBlock block = doc->findBlock(cursor.selectionStart());
    // The block that holds the end of the selection counts, even when the selection stops at its
    // very beginning.
    const QTextBlock last = doc->findBlock(cursor.selectionEnd());
    while (block.isValid()) {
        blocks.append(block);
        if (block == last)
            break;
        block = block.next();
    }
    return blocks;
}

// The box's formatting at start-up: Arial 10, no attributes.
QTextCharFormat startFormat()
{
    // The attributes are set to "off" and not left out, so that applying this format switches off
    // bold, italic and underline at the caret.
    QTextCharFormat f;
    f.setFontFamilies({QStringLiteral("Arial")});
    f.setFontPointSize(10);
    f.setFontWeight(QFont::Normal);
    f.setFontItalic(false);
    f.setFontUnderline(false);
    return f;
}

// Lets MakeGradient() draw on a widget through the GradientSurface interface. It borrows painter
// and widget, so it must not outlive the paint event it is made in.
class PainterSurface : public GradientSurface
{
public:
    PainterSurface(QPainter &painter, const QWidget *widget)
        : m_painter(painter)
        , m_widget(widget)
    {
    }
    int depth() const override { return m_widget->depth(); }
    QSize pixelSize() const override { return m_widget->size(); }
    void fill(const QRect &rect, const QColor &color) override { m_painter.fillRect(rect, color); }

private:
    QPainter &m_painter;
    const QWidget *m_widget;
};

} // namespace

GradientSurface::~GradientSurface() = default;

class VyxRtfCtl32::TitleStrip : public QWidget
{
public:
    TitleStrip(VyxRtfCtl32 *control)
        : QWidget(control)
        , m_control(control)
    {
        setObjectName(QStringLiteral("mainTitle"));
        // The gradient covers the whole strip, so Qt need not clear the background first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *) override { m_control->paintCaption(this); }

private:
    VyxRtfCtl32 *m_control;
};

VyxRtfCtl32::VyxRtfCtl32(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("mainRtfControl"));
    // The control takes the focus by click and Tab, and focusInEvent() hands it on to the text
    // box.
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    m_title = new TitleStrip(this);
    m_lblTitle = new QLabel(QStringLiteral("Titel"), m_title);
    m_lblTitle->setObjectName(QStringLiteral("lblTitle"));
    m_lblTitle->move(px(120), px(45));
    m_lblTitle->setAttribute(Qt::WA_TranslucentBackground);
    m_toolPanel = new QWidget(this);
    m_toolPanel->setObjectName(QStringLiteral("sspToolBar"));
    m_toolBar = new platform::ui::CommandBar(m_toolPanel);
    m_toolBar->setObjectName(QStringLiteral("mainToolBar"));
    m_box = new QTextEdit(this);
    m_box->setObjectName(QStringLiteral("mainRTF"));
    m_box->setAcceptRichText(true);
    // Mouse events of a QTextEdit arrive at its viewport, so the filter for the right click has to
    // sit there and not on the box.
    m_box->viewport()->installEventFilter(this);
    // Comes before the connections below, so that filling the combos and setting the start values
    // does not run the handlers.
    buildToolBar();

    // Start-up: Arial 10, left-aligned, no attributes.
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    // The font for text without a family or size of its own. mainRTF_SelChange() and RtfWriter
    // fall back on it too, so display, bar and saved file agree.
    m_box->document()->setDefaultFont(font);
    m_box->setCurrentCharFormat(startFormat());
    m_box->setAlignment(Qt::AlignLeft);
    setBackColorWorkspace(m_backColorWorkspace);

    connect(m_toolBar, &platform::ui::CommandBar::ToolClick, this, &VyxRtfCtl32::mainToolBar_ToolClick);
    connect(m_toolBar, &platform::ui::CommandBar::ComboChange, this, &VyxRtfCtl32::mainToolBar_ComboChange);
    // The caret can move without a change of selection, so both signals are needed. When both come
    // for one action the handler just runs twice, as it sets the bar from the present state.
    connect(m_box, &QTextEdit::cursorPositionChanged, this, &VyxRtfCtl32::mainRTF_SelChange);
    connect(m_box, &QTextEdit::selectionChanged, this, &VyxRtfCtl32::mainRTF_SelChange);
    // 600 by 267 pixels, since 4000 / 15 is rounded up from 266.67.
    resize(px(9000), px(4000));
}

VyxRtfCtl32::~VyxRtfCtl32() = default;

// Registers the tools of DefaultTools with the bar and places them on the standard band; the menu
// band then takes up the same tools by name, so a tool's state and shortcut exist once. The
// placeholder tools are registered last and appear on the variables band.
void VyxRtfCtl32::buildToolBar()
{
    CommandBand *standard = m_toolBar->AddBand(QStringLiteral("tbDefault"), QStringLiteral("Standard"), CommandBand::Toolbar);
    CommandBand *variables = m_toolBar->AddBand(QStringLiteral("popVariable"), QStringLiteral("Variablen"), CommandBand::Popup);
    CommandBand *menu = m_toolBar->AddBand(QStringLiteral("popMenu"), QStringLiteral("Menü"), CommandBand::Popup);
    for (const ToolRow &row : DefaultTools) {
        // The tool must be registered before Tools(key) is asked for it further down.
        CommandTool *tool = m_toolBar->AddTool(row.key, QString::fromUtf8(row.caption));
        tool->setToolTip(QString::fromUtf8(row.toolTip));
        tool->setDescription(QString::fromUtf8(row.description));
        tool->setCategory(QString::fromUtf8(row.category));
        standard->AddTool(tool->name(), row.group);
    }
    const QString keys[] = {QStringLiteral("FileOpen"), QStringLiteral("FileSave"), QStringLiteral("FilePlaceHolder")};
    for (const QString &key : keys)
        m_toolBar->Tools(key)->setCaptionBesideIcon(true);
    m_toolBar->Tools(QStringLiteral("FileOpen"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    m_toolBar->Tools(QStringLiteral("FileSave"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    m_toolBar->Tools(QStringLiteral("EditCut"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+X")));
    m_toolBar->Tools(QStringLiteral("EditCopy"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
    m_toolBar->Tools(QStringLiteral("EditPaste"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+V")));
    m_toolBar->Tools(QStringLiteral("EditUndo"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
    // Ties the button to the band that lists the placeholders.
    m_toolBar->Tools(QStringLiteral("FilePlaceHolder"))->setSubBand(QStringLiteral("popVariable"));
    for (const char *key : {"FormatBold", "FormatItalic", "FormatUnderline", "FormatBullets"})
        m_toolBar->Tools(key)->setCheckable(true);
    for (const char *key : {"FormatAlignLeft", "FormatAlignCenter", "FormatAlignRight"}) {
        CommandTool *tool = m_toolBar->Tools(key);
        tool->setCheckable(true);
        // mainRTF_SelChange() checks just the one button that applies and counts on this common
        // group for the other two.
        tool->setRadioGroup(QStringLiteral("Align"));
    }
    CommandTool *fontTool = m_toolBar->Tools(QStringLiteral("FormatFont"));
    fontTool->setComboStyle(CommandTool::ComboEditable);
    fontTool->setComboWidth(130);
    for (const QString &family : QFontDatabase::families()) {
        if (!family.isEmpty())
            fontTool->AddItem(family);
    }
    // Arial, the 10 below and the checked left alignment repeat what the constructor gives the
    // text box; a new start format has to be entered in both places and in startFormat().
    fontTool->setText(QStringLiteral("Arial"));
    CommandTool *sizeTool = m_toolBar->Tools(QStringLiteral("FormatFontSize"));
    sizeTool->setComboStyle(CommandTool::ComboPickOnly);
    sizeTool->setComboWidth(40);
    for (const int size : FontSizes)
        sizeTool->AddItem(QString::number(size));
    sizeTool->setText(QStringLiteral("10"));
    m_toolBar->Tools(QStringLiteral("FormatAlignLeft"))->setChecked(true);

    // FileOpen gets a longer caption of its own in the menu; the other rows pass a null string and
    // so name none.
    for (const MenuRow &row : MenuTools)
        menu->AddTool(row.key, row.group,
                      QString::fromLatin1(row.key) == QLatin1String("FileOpen") ? QStringLiteral("Aus Datei laden") : QString());
    for (const VariableRow &row : VariableTools) {
        CommandTool *tool = m_toolBar->AddTool(row.key, QString::fromUtf8(row.caption));
        // These keys are not tested one by one on a click: mainToolBar_ToolClick() searches
        // VariableTools for them and inserts the token of the row.
        tool->setCategory(QStringLiteral("Variablen"));
        variables->AddTool(tool->name(), row.group);
    }
}

// Colours the title text alone; the strip behind it is painted from the two back colours.
void VyxRtfCtl32::setCaptionForeColor(OleColor color)
{
    m_captionForeColor = color;
    QPalette p = m_lblTitle->palette();
    p.setColor(QPalette::WindowText, platform::ui::ColorFromOle(color));
    m_lblTitle->setPalette(p);
}

void VyxRtfCtl32::setCaptionBackColor(OleColor color)
{
    m_captionBackColor = color;
    // Paints at once instead of waiting for the event loop. The gradient is worked out anew from
    // the stored colours with every paint.
    m_title->repaint();
}

void VyxRtfCtl32::setCaptionBackColorTo(OleColor color)
{
    m_captionBackColorTo = color;
    m_title->repaint();
}

void VyxRtfCtl32::setBackColorWorkspace(OleColor color)
{
    m_backColorWorkspace = color;
    const QColor c = platform::ui::ColorFromOle(color);
    QPalette p = palette();
    // The surrounding area and the text box get the same colour, so the box shows no edge against
    // the control. A colour that cannot be converted falls back to the application's normal text
    // background in both.
    p.setColor(QPalette::Window, c.isValid() ? c : QApplication::palette().color(QPalette::Base));
    setPalette(p);
    QPalette bp = m_box->palette();
    bp.setColor(QPalette::Base, c.isValid() ? c : QApplication::palette().color(QPalette::Base));
    m_box->setPalette(bp);
}

QFont VyxRtfCtl32::CaptionFont() const
{
    return m_lblTitle->font();
}

void VyxRtfCtl32::setCaptionFont(const QFont &font)
{
    m_lblTitle->setFont(font);
    // The label sits in no layout, so it has to be resized by hand; a longer title or a larger
    // font would be cut off otherwise.
    m_lblTitle->adjustSize();
}

QString VyxRtfCtl32::Titel() const
{
    return m_lblTitle->text();
}

void VyxRtfCtl32::setTitel(const QString &title)
{
    m_lblTitle->setText(title);
    m_lblTitle->adjustSize();
}

// The tool bar keeps this colour; the control has no copy that could differ from it.
OleColor VyxRtfCtl32::BackColor() const
{
    return m_toolBar->backColor();
}

void VyxRtfCtl32::setBackColor(OleColor color)
{
    m_toolBar->setBackColor(color);
    m_toolBar->Refresh();
}

QString VyxRtfCtl32::Text() const
{
    return m_box->toPlainText();
}

void VyxRtfCtl32::setText(const QString &text)
{
    // Plain text: nothing of the formatting at the caret carries over.
    m_box->setCurrentCharFormat(startFormat());
    // Takes on the current character format, so the reset above has to come first. It also clears
    // the undo history.
    m_box->setPlainText(text);
}

QString VyxRtfCtl32::TextRTF() const
{
    return RtfWriter::write(*m_box->document());
}

// Fills the surface with m_steps bands running from ToColor to FromColor: upwards from the bottom
// edge when Direction is 1, otherwise leftwards from the right edge. Colours and positions are
// counted in hundredths, so the steps stay whole numbers.
void VyxRtfCtl32::MakeGradient(GradientSurface &Obj, OleColor FromColor, OleColor ToColor, qint16 Direction)
{
    // The number of bands is settled by the depth of the first surface and kept for later calls.
    // An unknown depth is treated like 4 bits, with 64 bands.
    if (m_steps == 0) {
        m_depth = Obj.depth();
        switch (m_depth) {
        case 15:
            m_steps = 32;
            break;
        case 16:
        case 24:
        case 32:
            m_steps = 256;
            break;
        case 4:
        case 8:
            m_steps = 64;
            break;
        default:
            m_depth = 4;
            m_steps = 64;
            break;
        }
    }
    const int n = m_steps;
    const QSize size = Obj.pixelSize();
    const int h = size.height();
    const int w = size.width();
    const qint64 from = qint64(FromColor);
    const qint64 to = qint64(ToColor);
    // An OLE colour holds red in the lowest byte, then green, then blue; the shift picks one of
    // them.
    auto component = [](qint64 v, int shift) { return int((v / (qint64(1) << shift)) % 256); };
    qint16 step[3];
    qint16 value[3];
    for (int i = 0; i < 3; ++i) {
        const int f = component(from, i * 8);
        const int t = component(to, i * 8);
        // Change per band in hundredths, rounded down. With 256 bands from 0 to 255 the + 1 makes
        // it exactly 256 / 256 * 100 = 100, so after 255 steps the component has reached 25500,
        // which is 255.
        step[i] = qint16(std::floor(double(f - t + 1) / n * 100));
        // The first band has the full ToColor. 255 * 100 = 25500 still fits into 16 bits.
        value[i] = qint16(t * 100);
    }
    // Height of a band in hundredths of a pixel, rounded down: a strip 22 pixels high with 256
    // bands gives 8.
    const int dy = int(std::floor(double(h) / n * 100));
    const int dx = int(std::floor(double(w) / n * 100));
    int left = 0;
    int top = 0;
    int right = w;
    int bottom = h;
    auto fill = [&Obj](int l, int t, int r, int b, const QColor &c) {
        // With 256 bands on 22 pixels most bands round to no height at all; those are not drawn.
        if (r > l && b > t)
            Obj.fill(QRect(l, t, r - l, b - t), c);
    };
    for (int k = 0; k < n; ++k) {
        const QColor c = componentsColor(value[0], value[1], value[2], false);
        if (Direction == 1) {
            // Computed from the full height and not from the previous band, so rounding errors do
            // not add up. At h = 22 and dy = 8, band 100 begins at 22 - 8 = 14.
            top = roundEven(h - double(k) * dy / 100);
            fill(left, top, right, bottom, c);
            // The next band ends where this one began, so there is neither a gap nor an overlap.
            bottom = top;
        } else {
            left = roundEven(w - double(k) * dx / 100);
            fill(left, top, right, bottom, c);
            right = left;
        }
        // No step behind the last band, so the remainder below is drawn in that band's colour.
        if (k < n - 1) {
            for (int i = 0; i < 3; ++i)
                value[i] = qint16(value[i] + step[i]);
        }
    }
    left = 0;
    top = 0;
    // Rounding the band size down leaves a remainder at the far edge. In the example of 22 pixels
    // the last band begins at 22 - 20.4 = 1.6, rounded to 2, and the two rows above it are filled
    // here.
    fill(left, top, right, bottom, componentsColor(value[0], value[1], value[2], true));
}

void VyxRtfCtl32::paintCaption(QWidget *strip)
{
    QPainter painter(strip);
    PainterSurface surface(painter, strip);
    // Direction 1 runs vertically: the bottom of the strip has CaptionBackColorTo, the top
    // CaptionBackColor.
    MakeGradient(surface, m_captionBackColor, m_captionBackColorTo, 1);
}

// Stacks title, tool panel and text box. At 600 by 267 pixels the box starts at 20, 58 (22 + 26 +
// 10), is 580 wide and 209 high, and its text wraps at 580 - 32 = 548.
void VyxRtfCtl32::layoutBox()
{
    const int titleHeight = px(TitleTwips);
    const int panelHeight = px(ToolPanelTwips);
    m_title->setGeometry(0, 0, width(), titleHeight);
    m_toolPanel->setGeometry(0, titleHeight, width(), panelHeight);
    m_toolBar->setGeometry(0, 0, width(), panelHeight);
    QRect box = m_box->geometry();
    box.moveLeft(px(BoxLeftTwips));
    box.moveTop(titleHeight + panelHeight + px(BoxGapTwips));
    // In a control smaller than the space above and beside the box there is nothing left for it;
    // width or height then keep their last value instead of turning negative.
    if (width() - box.left() > 0)
        box.setWidth(width() - box.left());
    if (height() - box.top() > 0)
        box.setHeight(height() - box.top());
    m_box->setGeometry(box);
    if (box.width() - px(WrapMarginTwips) > 0) {
        // A fixed wrap width keeps the lines clear of the right edge. If the box is narrower than
        // the margin, the previous wrapping stays.
        m_box->setLineWrapMode(QTextEdit::FixedPixelWidth);
        m_box->setLineWrapColumnOrWidth(box.width() - px(WrapMarginTwips));
    }
}

void VyxRtfCtl32::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutBox();
}

// The control itself takes no input; typing belongs in the text box.
void VyxRtfCtl32::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    m_box->setFocus();
}

bool VyxRtfCtl32::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_box->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::RightButton) {
            // PopupMenu() is given a position on the screen, while the event has one relative to
            // the viewport.
            const QPoint at = m_box->viewport()->mapToGlobal(mouse->position().toPoint());
            m_toolBar->PopupMenu(QStringLiteral("popMenu"), at.x(), at.y());
            // Keeps the press from the text box, so caret and selection stay as they are and the
            // chosen menu entry works on them.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Carries out a click by the tool's name, whether it came from the bar or a menu. For checkable
// tools checked() is taken as the state wanted now. A name found neither here nor in VariableTools
// has no effect.
void VyxRtfCtl32::mainToolBar_ToolClick(CommandTool *tool)
{
    const QString key = tool->name();
    if (key == QLatin1String("FileSave")) {
        SaveTextFile();
    } else if (key == QLatin1String("FileOpen")) {
        LoadTextFile();
    } else if (key == QLatin1String("EditUndo")) {
        m_box->undo();
    } else if (key == QLatin1String("EditCut")) {
        m_box->cut();
    } else if (key == QLatin1String("EditCopy")) {
        m_box->copy();
    } else if (key == QLatin1String("EditPaste")) {
        paste();
    } else if (key == QLatin1String("FormatBold")) {
        // Holds just the one property, so merging it leaves font, size and colour of a mixed
        // selection as they are. Italic, underline, the combos and the text colour work the same
        // way.
        QTextCharFormat f;
        f.setFontWeight(tool->checked() ? QFont::Bold : QFont::Normal);
        m_box->mergeCurrentCharFormat(f);
    } else if (key == QLatin1String("FormatItalic")) {
        QTextCharFormat f;
        f.setFontItalic(tool->checked());
        m_box->mergeCurrentCharFormat(f);
    } else if (key == QLatin1String("FormatUnderline")) {
        QTextCharFormat f;
        f.setFontUnderline(tool->checked());
        m_box->mergeCurrentCharFormat(f);
    } else if (key == QLatin1String("FormatBullets")) {
        toggleBullets(tool->checked());
    } else if (key == QLatin1String("FormatAlignLeft")) {
        setAlignment(Qt::AlignLeft);
    } else if (key == QLatin1String("FormatAlignCenter")) {
        setAlignment(Qt::AlignHCenter);
    } else if (key == QLatin1String("FormatAlignRight")) {
        setAlignment(Qt::AlignRight);
    } else if (key == QLatin1String("FormatMoreIndent")) {
        changeIndent(IndentStepTwips);
    } else if (key == QLatin1String("FormatLessIndent")) {
        changeIndent(-IndentStepTwips);
    } else if (key == QLatin1String("FormatFontColor")) {
        SelectTextColor();
    } else {
        for (const VariableRow &row : VariableTools) {
            if (key == QLatin1String(row.key)) {
                insertPlaceHolder(QString::fromLatin1(row.token));
                break;
            }
        }
    }
    // The click may have taken the focus to the bar; typing should go on in the text.
    m_box->setFocus();
}

void VyxRtfCtl32::mainToolBar_ComboChange(CommandTool *tool)
{
    QTextCharFormat f;
    if (tool->name() == QLatin1String("FormatFont")) {
        f.setFontFamilies({tool->text()});
        m_box->mergeCurrentCharFormat(f);
    } else if (tool->name() == QLatin1String("FormatFontSize")) {
        // Text that is no whole number converts to 0 and changes nothing.
        const int size = tool->text().toInt();
        if (size > 0) {
            f.setFontPointSize(size);
            m_box->mergeCurrentCharFormat(f);
        }
    }
    m_box->setFocus();
}

// Brings the bar in line with the text at the cursor. An attribute that differs within the
// selection leaves its button or combo at the last state.
void VyxRtfCtl32::mainRTF_SelChange()
{
    if (!m_box)
        return;
    const QTextCursor cursor = m_box->textCursor();
    if (cursor.isNull())
        return;
    const QString defaultFamily = m_box->document()->defaultFont().family();
    const auto family = uniform<QString>(cursor, [&defaultFamily](const QTextCharFormat &f) {
        const QStringList families = f.fontFamilies().toStringList();
        // Text without a family or size of its own shows the default font's values, as it is
        // displayed in them.
        return families.isEmpty() ? defaultFamily : families.first();
    });
    if (family)
        m_toolBar->Tools(QStringLiteral("FormatFont"))->setText(*family);
    const double defaultSize = m_box->document()->defaultFont().pointSizeF();
    const auto size = uniform<double>(cursor, [defaultSize](const QTextCharFormat &f) {
        return f.fontPointSize() > 0 ? f.fontPointSize() : defaultSize;
    });
    if (size)
        m_toolBar->Tools(QStringLiteral("FormatFontSize"))->setText(QString::number(*size));
    if (const auto bold = uniform<bool>(cursor, [](const QTextCharFormat &f) { return f.fontWeight() >= QFont::Bold; }))
        m_toolBar->Tools(QStringLiteral("FormatBold"))->setChecked(*bold);
    if (const auto italic = uniform<bool>(cursor, [](const QTextCharFormat &f) { return f.fontItalic(); }))
        m_toolBar->Tools(QStringLiteral("FormatItalic"))->setChecked(*italic);
    if (const auto underline = uniform<bool>(cursor, [](const QTextCharFormat &f) { return f.fontUnderline(); }))
        m_toolBar->Tools(QStringLiteral("FormatUnderline"))->setChecked(*underline);

    const QList<QTextBlock> blocks = selectedBlocks(cursor);
    bool allLeft = true;
    bool allCenter = true;
    int bullets = 0;
    for (const QTextBlock &block : blocks) {
        const Qt::Alignment a = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        // A block whose alignment was not set counts as left-aligned.
        const bool left = a == Qt::AlignLeft || a == Qt::AlignLeading || a == 0;
        allLeft = allLeft && left;
        allCenter = allCenter && (a & Qt::AlignHCenter);
        if (block.textList())
            ++bullets;
    }
    const char *align = allLeft ? "FormatAlignLeft" : allCenter ? "FormatAlignCenter" : "FormatAlignRight";
    m_toolBar->Tools(align)->setChecked(true);
    // The button changes only when the selected paragraphs agree: with 5 of 5 in a list it is
    // checked, with 0 released, with 2 of 5 it stays as it was.
    if (bullets == 0 || bullets == blocks.size())
        m_toolBar->Tools(QStringLiteral("FormatBullets"))->setChecked(bullets > 0);
}

void VyxRtfCtl32::setAlignment(Qt::Alignment alignment)
{
    m_box->setAlignment(alignment);
}

// Moves the selected paragraphs by the given distance; negative values move them back. 300 twips
// are 20 pixels, so a margin of 30 becomes 50, or 10 and then 0 on the way back.
void VyxRtfCtl32::changeIndent(int twips)
{
    QTextCursor cursor = m_box->textCursor();
    // Makes the change of several paragraphs one step to undo. The block belongs to the document,
    // so it also covers the edits made through the other cursors in the loop.
    cursor.beginEditBlock();
    for (const QTextBlock &block : selectedBlocks(cursor)) {
        QTextBlockFormat f = block.blockFormat();
        const double margin = f.leftMargin();
        // A paragraph at the margin is left alone, so no empty change is recorded for it.
        if (twips < 0 && margin <= 0)
            continue;
        // f started as a copy of the block's own format, so alignment and list membership survive
        // when the format is set as a whole.
        f.setLeftMargin(qMax(0.0, margin + twips / RtfTwipsPerPixel));
        QTextCursor at(block);
        at.setBlockFormat(f);
    }
    cursor.endEditBlock();
}

void VyxRtfCtl32::toggleBullets(bool on)
{
    QTextCursor cursor = m_box->textCursor();
    cursor.beginEditBlock();
    if (on) {
        QTextListFormat f;
        f.setStyle(QTextListFormat::ListDisc);
        // Puts all selected paragraphs into one new list, those that were in another list
        // included.
        cursor.createList(f);
    } else {
        for (const QTextBlock &block : selectedBlocks(cursor)) {
            if (QTextList *list = block.textList()) {
                // Leaving a list adds the list's indent to the paragraph, so the text would stay
                // where it was. The format is therefore read after the removal and its indent set
                // to 0; read before, it would also bring the list membership back. The left margin
                // is not touched.
                list->remove(block);
                QTextBlockFormat bf = block.blockFormat();
                bf.setIndent(0);
                QTextCursor(block).setBlockFormat(bf);
            }
        }
    }
    cursor.endEditBlock();
}

// Inserts the clipboard at the caret in place of the selection. RTF is tried first, because
// programs usually offer the plain text beside it and the formatting would be lost.
void VyxRtfCtl32::paste()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    if (!data)
        return;
    for (const QString &format : {RtfMime, RtfMimeAlt}) {
        if (data->hasFormat(format)) {
            // read() clears the document it is given, so the source goes into one of its own and
            // is copied from there into the text.
            QTextDocument document;
            QString error;
            if (!RtfReader::read(data->data(format), &document, &error)) {
                platform::ui::MsgBox(error, platform::ui::vbExclamation, QStringLiteral("Systemmeldung..."));
                // Refused RTF ends the paste with the message; the plain text is not tried in its
                // place.
                return;
            }
            m_box->textCursor().insertFragment(QTextDocumentFragment(&document));
            return;
        }
    }
    if (data->hasText())
        m_box->textCursor().insertText(data->text());
}

void VyxRtfCtl32::insertPlaceHolder(const QString &token)
{
    // Through the clipboard, which keeps the placeholder afterwards.
    QClipboard *clipboard = QApplication::clipboard();
    clipboard->clear();
    auto *data = new QMimeData;
    data->setData(RtfMime, QStringLiteral("{\\rtf1\\ansi %1}").arg(RtfWriter::escapeText(token)).toLatin1());
    // The clipboard takes over the data object, so it is not deleted here.
    clipboard->setMimeData(data);
    QCoreApplication::processEvents();
    // Fetched after processEvents(), because handlers that run there may move the caret or change
    // the text.
    QTextCursor cursor = m_box->textCursor();
    const QTextCharFormat format = cursor.charFormat();
    // One format for the whole token keeps it in one fragment, so RtfWriter writes it in one group
    // and ReplacePlaceHolder() finds it unbroken. A selection is replaced.
    cursor.insertText(token, format);
    // textCursor() gave a copy; setting it back puts the visible caret behind the token.
    m_box->setTextCursor(cursor);
}

void VyxRtfCtl32::LoadTextFile()
{
    using namespace platform::ui;
    // The question comes only when there is text to lose; with No everything stays as it is.
    if (!m_box->toPlainText().isEmpty()
        && MsgBox(QStringLiteral("Möchten Sie den aktuellen Text wirklich verwerfen?"), vbQuestion + vbYesNo,
                  QStringLiteral("Systemmeldung..."))
               == vbNo) {
        return;
    }
    FileDialogOptions options;
    options.title = QStringLiteral("Öffnen");
    options.filter = QStringLiteral("RTF Format (*.rtf)|*.rtf");
    // Suggests the file last chosen for loading or saving.
    options.fileName = m_lastFileName;
    options.fileMustExist = true;
    options.pathMustExist = true;
    const std::optional<QString> path = GetOpenFileName(options);
    if (!path)
        return;
    m_lastFileName = *path;
    Hourglass wait;
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QString error;
    // Reads straight into the box's document, so the old text is replaced and the load cannot be
    // undone. When the source is refused the box is empty and the message gives the reason.
    if (!RtfReader::read(file.readAll(), m_box->document(), &error))
        MsgBox(error, vbExclamation, QStringLiteral("Systemmeldung..."));
}

void VyxRtfCtl32::SaveTextFile()
{
    using namespace platform::ui;
    // Counts characters, not formatting: a box without text is refused even if a font or alignment
    // was chosen.
    if (m_box->toPlainText().isEmpty()) {
        MsgBox(QStringLiteral("Dieses Dokument ist leer und kann daher nicht als Vorlage gespeichert werden."),
               vbInformation, QStringLiteral("Systemmeldung... "));
        return;
    }
    FileDialogOptions options;
    options.title = QStringLiteral("Speichern");
    options.filter = QStringLiteral("RTF Format (*.rtf)|*.rtf");
    // The suggestion is a fixed name and not the file last opened, so saving does not point at the
    // loaded template by itself.
    options.fileName = QStringLiteral("unbenannt");
    options.pathMustExist = true;
    options.overwritePrompt = true;
    options.fileMustExist = false;
    const std::optional<QString> path = GetSaveFileName(options);
    if (!path)
        return;
    m_lastFileName = *path;
    Hourglass wait;
    // A failure is swallowed, as every failure of the template dialogs is; an earlier
    // template of that name stays whole.
    QString reason;
    if (!platform::file::WriteFileAtomically(*path, TextRTF().toLatin1(), &reason))
        qCWarning(lcRtf) << "template not saved:" << *path << reason;
}

// Colours the selection, or what is typed next when there is none. A cancelled dialog returns no
// value and leaves the text as it was.
void VyxRtfCtl32::SelectTextColor()
{
    const std::optional<quint32> color = platform::ui::ChooseColor(QStringLiteral("Textfarbe wählen"), 0);
    if (!color)
        return;
    QTextCharFormat f;
    f.setForeground(platform::ui::ColorFromOle(*color));
    m_box->mergeCurrentCharFormat(f);
}

} // namespace VyxSerienMail
