#pragma once

#include "vyxwizardcontrols_export.h"

#include <OleColor.h>

#include <QWidget>

#include <memory>

namespace VyxWizardControls {

class PropertyBag;

// The frame of a step wizard: it shows one page at a time above a bottom bar with the
// buttons Back, Next, Finish and Cancel at the right, an extra button at the left that the
// host may show and caption, and a progress bar with an info line.
//
// Pages are child widgets of the wizard named PaneName ("wizPane"), each with its page
// number; addPane() makes any QWidget a page. The buttons never switch pages themselves:
// each click is handed to the host as a signal, and the host validates, may skip pages by
// writing PaneNumber, and calls NextPane or PreviousPane; on FinishClick it runs the job and
// shows the outcome with FinishClickOK, InProgress, Finished or Error.
//
// Colours are OLE colours (0x00BBGGRR, or a system colour index with bit 31 set); widths are
// twips.
class VYXWIZARDCONTROLS_EXPORT WizardCtl : public QWidget
{
    Q_OBJECT
public:
    explicit WizardCtl(QWidget *parent = nullptr);
    ~WizardCtl() override;

    // Makes page a page of this wizard: a child named PaneName with the next free page
    // number (or the number given), hidden until it is switched to. Panes grows to cover
    // it. Returns the page number.
    int addPane(QWidget *page, int number = -1);
    // The page with that number, or nullptr.
    QWidget *pane(int number) const;

    // The job failed: Back, Next and Finish disabled, Cancel enabled.
    void Error();
    // The Finish click was accepted: all four disabled.
    void FinishClickOK();
    // The job is done: Back, Next and Finish disabled; Cancel enabled as "&Schließen".
    void Finished();
    // True disables the four buttons and remembers their states; False gives them back
    // (Back enabled on any page after the first).
    void InProgress(bool bWait);
    // Show the next (previous) page and set the buttons for it. Throw platform::Error 6
    // when the page number would leave its 16-bit range, changing nothing.
    void NextPane();
    void PreviousPane();
    // Shows page 1 and then raises PreviousClick(1), so that the host's usual answer shows
    // page 0 with the first page's buttons; enables Cancel.
    void Reset();

    QString OtherCaption() const;
    void setOtherCaption(const QString &caption);
    bool OtherVisible() const;
    void setOtherVisible(bool visible);
    int OtherWidth() const; // twips; the button keeps its place
    void setOtherWidth(int twips);
    QString ProgressInfo() const;
    void setProgressInfo(const QString &info);
    int ProgressMax() const;
    void setProgressMax(int value);
    int ProgressMin() const;
    void setProgressMin(int value);
    int ProgressValue() const;
    void setProgressValue(int value);
    // Shows or hides the progress bar together with the info line.
    bool ProgressVisible() const;
    void setProgressVisible(bool visible);

    // Background of the wizard and of the five buttons.
    platform::ui::OleColor BackColor() const;
    void setBackColor(platform::ui::OleColor color);
    QString PaneName() const;
    void setPaneName(const QString &name);
    qint16 Panes() const;
    void setPanes(qint16 panes);
    qint16 PaneNumber() const;
    // Shows the page of that number (exactly the children named PaneName, letter case
    // counting) and hides the others; a number no page has hides them all. Throws
    // platform::Error 343, changing nothing, when a child of that name has no page number.
    void setPaneNumber(qint16 number);
    // The look of the five buttons: 1 raised, any other value flat with a border.
    int Appearance() const;
    void setAppearance(int appearance);
    platform::ui::OleColor BorderColor() const;
    void setBorderColor(platform::ui::OleColor color);
    // Text colour of the five buttons and the info line.
    platform::ui::OleColor ForeColor() const;
    void setForeColor(platform::ui::OleColor color);

    // The design store: only values that differ from their defaults are written; loading
    // applies each as its property write does, but switches no page.
    void WriteProperties(PropertyBag &bag) const;
    void ReadProperties(const PropertyBag &bag);

    // The least room for every page's own content (the widest and highest of the pages'
    // minimum size hints, as their layouts give them) above the bar, and the bar's four
    // buttons with their whole captions beside each other: a host that lays the wizard out
    // cannot make it smaller than what its pages and buttons show whole.
    QSize minimumSizeHint() const override;

signals:
    void NextClick(qint16 nAktPane);
    void PreviousClick(qint16 nAktPane);
    void CloseClick();
    void FinishClick();
    void OtherClick();
    // A persisted property was written.
    void PropertyChanged(const QString &name);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace VyxWizardControls
