#pragma once

#include "OleColor.h"
#include "platform_ui_export.h"

#include <QFont>
#include <QIcon>
#include <QList>
#include <QString>
#include <QStyle>

class QObject;
class QWidget;

namespace platform::ui {

// Control arrays: several controls share one name (objectName) and differ by an Index,
// as cmdGruppe(0..9) or wizPane(i). The index lives on the control; events of an array
// carry it, so a form connects each element with its index.

// The control's Index, or -1 when it belongs to no array.
PLATFORM_UI_EXPORT int ControlIndex(const QObject *control);
PLATFORM_UI_EXPORT void SetControlIndex(QObject *control, int index);
// The element (name, index) below root, or nullptr. Names compare exactly.
PLATFORM_UI_EXPORT QWidget *FindControl(const QWidget *root, const QString &name, int index);
// All elements of the array below root, by ascending index.
PLATFORM_UI_EXPORT QList<QWidget *> ControlArray(const QWidget *root, const QString &name);

// Focus order: controls carry a TabIndex; ApplyTabOrder chains the focusable controls
// below a window by ascending TabIndex (controls without one keep their place after them).
PLATFORM_UI_EXPORT int TabIndex(const QWidget *control);
PLATFORM_UI_EXPORT void SetTabIndex(QWidget *control, int index);
PLATFORM_UI_EXPORT void SetTabStop(QWidget *control, bool stop);
PLATFORM_UI_EXPORT void ApplyTabOrder(QWidget *window);

// Back and text colours of any plain control (labels, check boxes, option buttons, frames);
// values that name no colour are ignored.
PLATFORM_UI_EXPORT void SetBackColor(QWidget *control, OleColor ole) noexcept;
PLATFORM_UI_EXPORT void SetForeColor(QWidget *control, OleColor ole) noexcept;

// A text from data (a company, article, customer or staff name) made ready for a caption that
// takes "&" as its access key mark (buttons, tabs, check boxes, group box titles, labels with a
// buddy): every "&" doubled, so that the caption shows the text as typed ("Muster & Co", not
// "Muster _Co").
PLATFORM_UI_EXPORT QString AsTyped(const QString &text);
// The text as typed that a caption made by AsTyped holds.
PLATFORM_UI_EXPORT QString TypedOf(const QString &caption);

// The forms' font: the desktop's sans-serif font at the given size ("MS Sans Serif" 8.25 pt
// of the old forms becomes the desktop sans at 8.25 pt).
PLATFORM_UI_EXPORT QFont FormFont(double pointSize = 8.25, bool bold = false);

// Whether text, wrapped between words by flags (which include Qt::TextWordWrap), fits room in
// font: no word wider than the room and the lines no taller.
PLATFORM_UI_EXPORT bool TextFits(const QFont &font, const QString &text, const QRect &room, int flags);
// The largest font, from font down in quarter points to three fifths of it, in which text
// (wrapped between words by flags, which include Qt::TextWordWrap) fits room: no word wider
// than the room and the lines no taller. The least one when none fits; fits tells which.
PLATFORM_UI_EXPORT QFont FittedFont(const QFont &font, const QString &text, const QRect &room, int flags,
                                    bool *fits = nullptr);

// An icon of the desktop's icon theme, or Qt's standard icon when the theme has none.
PLATFORM_UI_EXPORT QIcon ThemeIcon(const QString &themeName, QStyle::StandardPixmap fallback);

} // namespace platform::ui
