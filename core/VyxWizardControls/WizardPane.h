#pragma once

#include "vyxwizardcontrols_export.h"

#include <OleColor.h>

#include <QPixmap>
#include <QWidget>

#include <memory>

namespace VyxWizardControls {

class PropertyBag;

// The symbols of the welcome look's side panel.
enum pSymbol : int { pStop = 0, pInfo = 1, pAchtung = 2, pLocked = 3 };

// A page with two looks: the header look (a coloured band with bold title, description and
// a small picture at its right end, a rule below it) and the welcome look (a coloured side
// panel with a picture and symbols, a large title and a long description right of it).
// Dialogs place one at the top in the header look and put all their controls inside it; a
// step wizard uses one per page.
//
// The page area is the pane's contents rectangle: below the band and its rule in the header
// look, right of the side panel in the welcome look. A host may give the pane a layout and
// put its controls into it, or place them in its Resize handler.
//
// Colours are OLE colours (0x00BBGGRR, or a system colour index with bit 31 set).
class VYXWIZARDCONTROLS_EXPORT WizardPane : public QWidget
{
    Q_OBJECT
public:
    explicit WizardPane(QWidget *parent = nullptr);
    ~WizardPane() override;

    // The page area's background; persisted.
    platform::ui::OleColor BackColor() const;
    void setBackColor(platform::ui::OleColor color);
    // Makes symbol nType visible. Hides no other symbol; nothing hides one again. Throws
    // platform::Error 340 for a value outside 0 to 3, changing nothing.
    void ShowWelcomeSymbol(int nType);
    // The text colour of the four labels; persisted.
    platform::ui::OleColor ForeColor() const;
    void setForeColor(platform::ui::OleColor color);
    // Writing puts the text into the title (description) label of the current look; the
    // other look's label keeps its text until the look is switched. Persisted.
    QString HeaderTitle() const;
    void setHeaderTitle(const QString &title);
    QString HeaderDescription() const;
    void setHeaderDescription(const QString &description);
    // True: the header look. Switching copies the stored title and description into the
    // labels of the new look. Persisted.
    bool ShowHeader() const;
    void setShowHeader(bool show);
    // Persisted pictures of the side panel and of the band.
    QPixmap WelcomePicture() const;
    void setWelcomePicture(const QPixmap &picture);
    QPixmap HeaderPicture() const;
    void setHeaderPicture(const QPixmap &picture);
    WId hWnd();
    // Stored for the host; the pane itself does not use it. Persisted.
    qint16 PaneNumber() const;
    void setPaneNumber(qint16 number);
    // The background of the band and of the side panel; reading gives the band's. Persisted.
    platform::ui::OleColor HeaderBackColor() const;
    void setHeaderBackColor(platform::ui::OleColor color);

    // The design store: only values that differ from a new pane are written; loading applies
    // each value as its property write does, missing ones as their defaults.
    void WriteProperties(PropertyBag &bag) const;
    void ReadProperties(const PropertyBag &bag);

    // The pictures of the four symbols (32 x 32 pixels), for dialogs that show one of them.
    static QPixmap SymbolPicture(pSymbol symbol);

signals:
    // At the end of every layout of the pane.
    void Resize();
    // A persisted property was written.
    void PropertyChanged(const QString &name);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace VyxWizardControls
