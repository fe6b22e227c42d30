#pragma once

#include "OleColor.h"
#include "platform_ui_export.h"

#include <QPushButton>

class QShortcut;

namespace platform::ui {

// The command button of forms and wizards: colours for back, text, border and hover, a flat
// look, a picture with an x offset, default and cancel roles, a Tag, and the events Click
// (clicked), GotFocus and MouseDown with the system's codes. Geometry setters take twips.
class PLATFORM_UI_EXPORT Button : public QPushButton
{
    Q_OBJECT
public:
    explicit Button(QWidget *parent = nullptr);
    explicit Button(const QString &caption, QWidget *parent = nullptr);
    ~Button() override;

    QString caption() const { return text(); }
    void setCaption(const QString &caption) { setText(caption); }

    int leftTwips() const;
    void setLeftTwips(int twips);
    int topTwips() const;
    void setTopTwips(int twips);
    int widthTwips() const;
    void setWidthTwips(int twips);
    int heightTwips() const;
    void setHeightTwips(int twips);

    OleColor backColor() const { return m_back; }
    void setBackColor(OleColor ole) noexcept;
    OleColor foreColor() const { return m_fore; }
    void setForeColor(OleColor ole) noexcept;
    OleColor borderColor() const { return m_border; }
    void setBorderColor(OleColor ole) noexcept;
    OleColor backOver() const { return m_backOver; }
    void setBackOver(OleColor ole) noexcept;
    // 2: a flat look drawn in the button's colours; other values: the desktop's look in them.
    int appearance() const { return m_appearance; }
    void setAppearance(int appearance);
    void setPicture(const QIcon &icon, int xOffsetPixels = 0);
    bool showFocus() const { return m_showFocus; }
    void setShowFocus(bool show);
    void setBold(bool bold);

    // Enter runs the default button (QDialog); Esc clicks the cancel button of its window.
    bool isCancel() const { return m_cancel; }
    void setCancel(bool cancel);

    QString tag() const { return m_tag; }
    void setTag(const QString &tag) { m_tag = tag; }

    // A caption wider than the button breaks between its words; where a word or the lines still
    // do not fit, it is drawn smaller, down to three fifths of the font (a button with a picture
    // keeps the desktop's layout). For placed buttons: the height for a width is the button's own
    // where the caption fits it so, else what the caption needs at the least font, or more than
    // any height when a word cannot fit the width at all.
    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool on);
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

signals:
    void GotFocus();
    void MouseDown(int button, int shift, int x, int y);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void applyLook();
    void attachCancelShortcut();
    // The room of the caption in a button of that size, and the largest font, from the
    // button's own down, in which the caption fits it (the least one when none does).
    bool wrapsCaption() const;
    QRect captionRoom(const QSize &size) const;
    QFont fittedFont(const QRect &room, bool *fits = nullptr) const;

    OleColor m_back = Constants::ColorButtonFace;
    OleColor m_fore = Constants::ColorButtonText;
    OleColor m_border = 0x80000010u;
    OleColor m_backOver = 0x80000016u;
    int m_appearance = 1;
    int m_pictureOffset = 0;
    bool m_showFocus = true;
    bool m_cancel = false;
    bool m_wordWrap = false;
    QString m_tag;
    QShortcut *m_cancelShortcut = nullptr;
};

} // namespace platform::ui
