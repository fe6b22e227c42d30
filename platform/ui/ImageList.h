#pragma once

#include "OleColor.h"
#include "platform_ui_export.h"

#include <QIcon>
#include <QObject>

#include <map>

namespace platform::ui {

// Keyed pictures for trees and toolbars ("OpenFolder", "CloseFolder", "Print", ...).
class PLATFORM_UI_EXPORT ImageList : public QObject
{
    Q_OBJECT
public:
    explicit ImageList(QObject *parent = nullptr);

    // Replaces a picture of the same key. Keys ignore case.
    void Add(const QString &key, const QIcon &icon);
    bool Contains(const QString &key) const;
    // The picture, or a null icon for an unknown key.
    QIcon Item(const QString &key) const;
    int count() const { return int(m_icons.size()); }
    void Clear() { m_icons.clear(); }

    OleColor backColor() const { return m_back; }
    void setBackColor(OleColor ole) noexcept;

private:
    std::map<QString, QIcon> m_icons; // by lower-case key
    OleColor m_back = Constants::ColorWindow;
};

} // namespace platform::ui
