#include "CaptionEdit.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace platform::ui {

class CaptionEdit::Private
{
public:
    QLabel *captionLabel = nullptr;
    QLineEdit *edit = nullptr;
    QLabel *unitLabel = nullptr;
    QToolButton *button = nullptr;
    int captionWidth = 73;
    int alignment = 0;
    int borderStyle = 3;
    bool captionGradient = false;
    OleColor colors[int(ColorSlot::ListText) + 1] = {};
    int format = FormatText;
    int decimals = 0;
    QString allowedChars;
    QString passwordChar;
    bool multiLine = false;
    bool locked = false;
    bool enterMovesFocus = false;
    QString dialogTitle;
    QString filter;
    QString defaultExt;
    int flags = 0;
    int listStyle = ListNone;
    bool sorted = false;
    QStringList items;
    int listIndex = -1;
};

CaptionEdit::KitSettings &CaptionEdit::kitSettings()
{
    static KitSettings settings;
    return settings;
}

CaptionEdit::CaptionEdit(QWidget *parent) : QWidget(parent), d(std::make_unique<Private>())
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    d->captionLabel = new QLabel(this);
    d->edit = new QLineEdit(this);
    d->unitLabel = new QLabel(this);
    d->button = new QToolButton(this);
    d->button->hide();
    layout->addWidget(d->captionLabel);
    layout->addWidget(d->edit, 1);
    layout->addWidget(d->unitLabel);
    layout->addWidget(d->button);
    connect(d->edit, &QLineEdit::textChanged, this, [this] { emit Change(); });
}

CaptionEdit::~CaptionEdit() = default;

QString CaptionEdit::caption() const { return d->captionLabel->text(); }
void CaptionEdit::setCaption(const QString &caption) { d->captionLabel->setText(caption); }
int CaptionEdit::captionWidth() const { return d->captionWidth; }
void CaptionEdit::setCaptionWidth(int pixels) { d->captionWidth = pixels; d->captionLabel->setFixedWidth(pixels); }
bool CaptionEdit::captionVisible() const { return !d->captionLabel->isHidden(); }
void CaptionEdit::setCaptionVisible(bool visible) { d->captionLabel->setVisible(visible); }
QString CaptionEdit::unitText() const { return d->unitLabel->text(); }
void CaptionEdit::setUnitText(const QString &unit) { d->unitLabel->setText(unit); }
int CaptionEdit::alignment() const { return d->alignment; }
void CaptionEdit::setAlignment(int alignment) { d->alignment = alignment; }
int CaptionEdit::borderStyle() const { return d->borderStyle; }
void CaptionEdit::setBorderStyle(int style) noexcept { d->borderStyle = style; }
bool CaptionEdit::captionGradient() const { return d->captionGradient; }
void CaptionEdit::setCaptionGradient(bool on) noexcept { d->captionGradient = on; }
OleColor CaptionEdit::color(ColorSlot slot) const { return d->colors[int(slot)]; }
void CaptionEdit::setColor(ColorSlot slot, OleColor ole) noexcept { d->colors[int(slot)] = ole; }
void CaptionEdit::setCaptionBold(bool bold) { QFont f = d->captionLabel->font(); f.setBold(bold); d->captionLabel->setFont(f); }
QString CaptionEdit::text() const { return d->edit->text(); }
void CaptionEdit::setText(const QString &text) { d->edit->setText(text); }
int CaptionEdit::format() const { return d->format; }
void CaptionEdit::setFormat(int format) { d->format = format; }
int CaptionEdit::decimals() const { return d->decimals; }
void CaptionEdit::setDecimals(int decimals) { d->decimals = decimals; }
int CaptionEdit::maxLength() const { return d->edit->maxLength() == 32767 ? 0 : d->edit->maxLength(); }
void CaptionEdit::setMaxLength(int length) { d->edit->setMaxLength(length > 0 ? length : 32767); }
QString CaptionEdit::allowedChars() const { return d->allowedChars; }
void CaptionEdit::setAllowedChars(const QString &chars) { d->allowedChars = chars; }
QString CaptionEdit::passwordChar() const { return d->passwordChar; }
void CaptionEdit::setPasswordChar(const QString &ch) { d->passwordChar = ch; d->edit->setEchoMode(ch.isEmpty() ? QLineEdit::Normal : QLineEdit::Password); }
bool CaptionEdit::multiLine() const { return d->multiLine; }
void CaptionEdit::setMultiLine(bool on) { d->multiLine = on; }
bool CaptionEdit::locked() const { return d->locked; }
void CaptionEdit::setLocked(bool locked) { d->locked = locked; d->edit->setReadOnly(locked); }
bool CaptionEdit::enterMovesFocus() const { return d->enterMovesFocus; }
void CaptionEdit::setEnterMovesFocus(bool on) { d->enterMovesFocus = on; }
int CaptionEdit::selStart() const { return d->edit->selectionStart() < 0 ? d->edit->cursorPosition() : d->edit->selectionStart(); }
void CaptionEdit::setSelStart(int start) { d->edit->setCursorPosition(start); }
int CaptionEdit::selLength() const { return d->edit->selectedText().size(); }
void CaptionEdit::setSelLength(int length) { d->edit->setSelection(selStart(), length); }
QString CaptionEdit::selText() const { return d->edit->selectedText(); }
void CaptionEdit::setSelText(const QString &text) { d->edit->insert(text); }
void CaptionEdit::SetFocus() { d->edit->setFocus(); }
bool CaptionEdit::showButton() const { return !d->button->isHidden(); }
void CaptionEdit::setShowButton(bool show) { d->button->setVisible(show); }
QWidget *CaptionEdit::buttonWidget() const { return d->button; }
QWidget *CaptionEdit::editorWidget() const { return d->edit; }
QString CaptionEdit::dialogTitle() const { return d->dialogTitle; }
void CaptionEdit::setDialogTitle(const QString &title) { d->dialogTitle = title; }
QString CaptionEdit::filter() const { return d->filter; }
void CaptionEdit::setFilter(const QString &filter) { d->filter = filter; }
QString CaptionEdit::defaultExt() const { return d->defaultExt; }
void CaptionEdit::setDefaultExt(const QString &ext) { d->defaultExt = ext; }
int CaptionEdit::flags() const { return d->flags; }
void CaptionEdit::setFlags(int flags) { d->flags = flags; }
void CaptionEdit::ClickButton() { bool handled = false; emit ButtonClick(handled); }
int CaptionEdit::listStyle() const { return d->listStyle; }
void CaptionEdit::setListStyle(int style) { d->listStyle = style; }
bool CaptionEdit::sorted() const { return d->sorted; }
void CaptionEdit::setSorted(bool sorted) { d->sorted = sorted; }
void CaptionEdit::ClearList() { d->items.clear(); d->listIndex = -1; }
void CaptionEdit::AddItem(const QString &text, const QStringList &) { d->items.append(text); }
int CaptionEdit::ListCount() const { return int(d->items.size()); }
QString CaptionEdit::List(int index, int) const { return d->items.value(index); }
int CaptionEdit::listIndex() const { return d->listIndex; }
void CaptionEdit::setListIndex(int index) { d->listIndex = index; emit Click(); }
int CaptionEdit::FindItem(const QString &text) const
{
    for (int i = 0; i < d->items.size(); ++i) {
        if (d->items.at(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}
void CaptionEdit::OpenList() {}
void CaptionEdit::CloseList() {}
void CaptionEdit::setListColumnWidths(const QList<int> &) {}
void CaptionEdit::SetValueList(const QString &, const QString &) {}

bool CaptionEdit::SaveToFile(const QString &path) const
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(text().toUtf8()) >= 0;
}

bool CaptionEdit::eventFilter(QObject *watched, QEvent *event) { return QWidget::eventFilter(watched, event); }
void CaptionEdit::paintEvent(QPaintEvent *event) { QWidget::paintEvent(event); }
void CaptionEdit::resizeEvent(QResizeEvent *event) { QWidget::resizeEvent(event); }
void CaptionEdit::changeEvent(QEvent *event) { QWidget::changeEvent(event); }

} // namespace platform::ui
