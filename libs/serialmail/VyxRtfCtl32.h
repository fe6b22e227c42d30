#pragma once

#include "vyxserienmail_export.h"

#include <OleColor.h>

#include <QFont>
#include <QSize>
#include <QString>
#include <QWidget>

class QLabel;
class QTextEdit;
namespace platform::ui {
class CommandBar;
class CommandTool;
} // namespace platform::ui

namespace VyxSerienMail {

// A surface the caption gradient paints on: its colour depth, its inner size in pixels and a
// solid fill of a rectangle.
class VYXSERIENMAIL_EXPORT GradientSurface
{
public:
    virtual ~GradientSurface();
    virtual int depth() const = 0;
    virtual QSize pixelSize() const = 0;
    virtual void fill(const QRect &rect, const QColor &color) = 0;
};

// The mail text editor of the serial-mail wizard: a caption strip with a colour gradient and
// the title, a toolbar (bands tbDefault, popVariable with the placeholders, popMenu as the
// context menu) and the rich-text box. Text is the plain text, TextRTF the RTF source in the
// subset the editor keeps; templates are loaded from and saved to RTF files.
// Used by the wizard only; exported for the tests.
class VYXSERIENMAIL_EXPORT VyxRtfCtl32 : public QWidget
{
    Q_OBJECT
public:
    explicit VyxRtfCtl32(QWidget *parent = nullptr);
    ~VyxRtfCtl32() override;

    platform::ui::OleColor CaptionForeColor() const { return m_captionForeColor; }
    void setCaptionForeColor(platform::ui::OleColor color);
    platform::ui::OleColor CaptionBackColor() const { return m_captionBackColor; }
    void setCaptionBackColor(platform::ui::OleColor color);
    platform::ui::OleColor CaptionBackColorTo() const { return m_captionBackColorTo; }
    void setCaptionBackColorTo(platform::ui::OleColor color);
    platform::ui::OleColor BackColorWorkspace() const { return m_backColorWorkspace; }
    void setBackColorWorkspace(platform::ui::OleColor color);
    QFont CaptionFont() const;
    void setCaptionFont(const QFont &font);
    QString Titel() const;
    void setTitel(const QString &title);
    platform::ui::OleColor BackColor() const;
    void setBackColor(platform::ui::OleColor color);
    QString Text() const;
    void setText(const QString &text);
    QString TextRTF() const;

    // Paints the gradient from FromColor (top or left) to ToColor on Obj; Direction 1 is
    // vertical, anything else horizontal. The band count comes from the first surface's
    // depth and is kept for the control's life.
    void MakeGradient(GradientSurface &Obj, platform::ui::OleColor FromColor,
                      platform::ui::OleColor ToColor, qint16 Direction);
    int GradientSteps() const { return m_steps; }

    void mainToolBar_ToolClick(platform::ui::CommandTool *tool);
    void mainToolBar_ComboChange(platform::ui::CommandTool *tool);
    void mainRTF_SelChange();
    void LoadTextFile();
    void SaveTextFile();
    void SelectTextColor();

    QTextEdit *box() const { return m_box; }
    platform::ui::CommandBar *toolBar() const { return m_toolBar; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class TitleStrip;
    void buildToolBar();
    void paintCaption(QWidget *strip);
    void layoutBox();
    void paste();
    void insertPlaceHolder(const QString &token);
    void toggleBullets(bool on);
    void changeIndent(int twips);
    void setAlignment(Qt::Alignment alignment);

    platform::ui::OleColor m_captionForeColor = 0;
    platform::ui::OleColor m_captionBackColor = 0;
    platform::ui::OleColor m_captionBackColorTo = 0;
    platform::ui::OleColor m_backColorWorkspace = 0x80000005;
    int m_depth = 0;
    int m_steps = 0;
    QString m_lastFileName;
    QWidget *m_title = nullptr;
    QLabel *m_lblTitle = nullptr;
    QWidget *m_toolPanel = nullptr;
    platform::ui::CommandBar *m_toolBar = nullptr;
    QTextEdit *m_box = nullptr;
};

} // namespace VyxSerienMail
