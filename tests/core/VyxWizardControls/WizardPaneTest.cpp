/*
 * Checks a wizard page that has two looks, a welcome look with a coloured strip at the left and a
 * header look with a band across the top, switched by setShowHeader. Tests set properties on a
 * pane, then find its child widgets by object name and read their texts, hidden flags, colours and
 * geometry. Title and description go to the labels of the current look, so the order of text
 * setters and look switches matters. Positions are compared in twips, converted from the pixels
 * the widgets really have.
 */
#include <PropertyBag.h>
#include <WizardPane.h>

#include <Error.h>
#include <OleColor.h>
#include <Twips.h>

#include "ModalDriver.h"

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace VyxWizardControls;
using platform::ui::PixelsToTwips;
using platform::ui::TwipsToPixelsX;
using platform::ui::TwipsToPixelsY;

namespace {

// Converts position and size separately, so the width stays free of the pixel that QRect::right()
// leaves out. The position is relative to the widget's parent.
QRect twips(const QWidget *w)
{
    return {PixelsToTwips(w->geometry().topLeft()), PixelsToTwips(w->geometry().size())};
}

QString text(const WizardPane &pane, const char *label)
{
    return vyxtest::control<QLabel>(&pane, label)->text();
}

// Reads the widget's own hidden flag, so it also works on panes that are never put on screen.
bool shown(const WizardPane &pane, const char *name)
{
    return !vyxtest::control(&pane, name)->isHidden();
}

} // namespace

TEST(WizardPaneTest, NewPaneShowsAnEmptyWelcomeLook)
{
    // Being const, the pane shows what its constructor alone sets up.
    const WizardPane pane;
    EXPECT_FALSE(pane.ShowHeader());
    EXPECT_TRUE(shown(pane, "picWelcome"));
    EXPECT_TRUE(shown(pane, "lblWelcomeTitle"));
    EXPECT_FALSE(shown(pane, "picHeader"));
    EXPECT_FALSE(shown(pane, "fraLine"));
    for (const char *label : {"lblWelcomeTitle", "lblWelcomeDescription", "lblHeaderTitle", "lblHeaderInfo"})
        EXPECT_EQ(text(pane, label), "") << label;
    // The expected value is an OLE colour, with blue in the high byte and red in the low one, so
    // it goes through ColorFromOle before it is compared with Qt's colour.
    EXPECT_EQ(vyxtest::control(&pane, "picWelcome")->palette().color(QPalette::Window),
              platform::ui::ColorFromOle(0x800000));
    EXPECT_EQ(pane.ForeColor(), 0u);
    EXPECT_EQ(pane.PaneNumber(), 0);
}

TEST(WizardPaneTest, TextsGoToTheLabelsOfTheCurrentLook)
{
    WizardPane pane;
    pane.setShowHeader(true);
    pane.setHeaderTitle("Problemmeldung...");
    pane.setHeaderDescription("Beschreibung");
    EXPECT_EQ(text(pane, "lblHeaderTitle"), "Problemmeldung...");
    EXPECT_EQ(text(pane, "lblWelcomeTitle"), "");
    // Switching the look copies the current title and description into the labels of the new look.
    // Those of the old look are not cleared, which the last check of this group shows.
    pane.setShowHeader(false);
    EXPECT_EQ(text(pane, "lblWelcomeTitle"), "Problemmeldung...");
    EXPECT_EQ(text(pane, "lblWelcomeDescription"), "Beschreibung");
    EXPECT_EQ(text(pane, "lblHeaderTitle"), "Problemmeldung...");

    // Only the welcome label changes now; the header label keeps its old text until the next
    // switch to the header look.
    pane.setHeaderTitle("Willkommen");
    EXPECT_EQ(text(pane, "lblWelcomeTitle"), "Willkommen");
    EXPECT_EQ(text(pane, "lblHeaderTitle"), "Problemmeldung...");
    pane.setShowHeader(true);
    EXPECT_EQ(text(pane, "lblHeaderTitle"), "Willkommen");
    EXPECT_TRUE(shown(pane, "picHeader"));
    EXPECT_TRUE(shown(pane, "fraLine"));
    EXPECT_FALSE(shown(pane, "picWelcome"));
}

TEST(WizardPaneTest, SymbolsStayAndShareOnePlace)
{
    WizardPane pane;
    // Showing a second symbol does not hide the first: both stay shown at the same position, one
    // over the other.
    pane.ShowWelcomeSymbol(pInfo);
    pane.ShowWelcomeSymbol(pStop);
    EXPECT_TRUE(shown(pane, "imgWelcomeSymbol(0)"));
    EXPECT_TRUE(shown(pane, "imgWelcomeSymbol(1)"));
    EXPECT_FALSE(shown(pane, "imgWelcomeSymbol(2)"));
    EXPECT_EQ(vyxtest::control(&pane, "imgWelcomeSymbol(1)")->pos(),
              vyxtest::control(&pane, "imgWelcomeSymbol(0)")->pos());
    // An index outside the symbols has to raise error 340 instead of being ignored.
    for (int bad : {-1, 4}) {
        try {
            pane.ShowWelcomeSymbol(bad);
            ADD_FAILURE() << bad;
        } catch (const platform::Error &e) {
            EXPECT_EQ(e.number(), 340);
        }
    }
}

TEST(WizardPaneTest, LaysOutInTwips)
{
    WizardPane pane;
    // The spy has to exist before show(), because the resize event of a hidden widget is delivered
    // then.
    QSignalSpy resized(&pane, &WizardPane::Resize);
    pane.resize(TwipsToPixelsX(9000), TwipsToPixelsY(4995));
    pane.show();
    // Qt may deliver more than one resize event, so a minimum is checked, not an exact count.
    EXPECT_GE(resized.size(), 1);
    // The geometry is read straight after the switch, so the new look has to be laid out within
    // the call and not by a later event.
    pane.setShowHeader(true);
    // Each value follows from the width of 9000: the logo starts 660 before the right edge, the
    // title is 900 narrower and the rule overhangs by 30 on both sides, 9000 + 60 = 9060.
    EXPECT_EQ(twips(vyxtest::control(&pane, "imgHeaderLogo")).left(), 8340);
    EXPECT_EQ(twips(vyxtest::control(&pane, "lblHeaderTitle")).width(), 8100);
    EXPECT_EQ(twips(vyxtest::control(&pane, "lblHeaderInfo")).width(), 7980);
    EXPECT_EQ(twips(vyxtest::control(&pane, "fraLine")).left(), -30);
    EXPECT_EQ(twips(vyxtest::control(&pane, "fraLine")).width(), 9060);
    // The page area lies below the band and its rule.
    const QRect band = vyxtest::control(&pane, "picHeader")->geometry();
    EXPECT_GE(platform::ui::PixelsToTwipsY(band.height()), 900);
    // QRect::bottom() is the last row inside the band, so the rule starts one pixel below it. The
    // page area begins after the rule's 30 twips, which are 2 pixels at 96 dpi.
    EXPECT_EQ(pane.contentsRect().top(), band.bottom() + 1 + TwipsToPixelsY(30));
    EXPECT_EQ(vyxtest::control(&pane, "fraLine")->y(), band.bottom() + 1);

    pane.setShowHeader(false);
    // The text column ends at 2700 + 6090 = 8790, 210 before the right edge, and the description
    // ends at 840 + 4035 = 4875, 120 above the bottom.
    EXPECT_EQ(twips(vyxtest::control(&pane, "lblWelcomeTitle")), QRect(2700, 300, 6090, 465));
    EXPECT_EQ(twips(vyxtest::control(&pane, "lblWelcomeDescription")), QRect(2700, 840, 6090, 4035));
    EXPECT_EQ(twips(vyxtest::control(&pane, "picWelcome")), QRect(0, 0, 2400, 4995));

    QPixmap picture(TwipsToPixelsX(1200), TwipsToPixelsY(900));
    picture.fill(Qt::red);
    pane.setWelcomePicture(picture);
    // The picture is centred across the strip: (2400 - 1200) / 2 = 600.
    EXPECT_EQ(twips(vyxtest::control(&pane, "imgWelcome")).topLeft(), QPoint(600, 570));
}

TEST(WizardPaneTest, HostControlsFillThePageArea)
{
    WizardPane pane;
    pane.setShowHeader(true);
    auto *layout = new QVBoxLayout(&pane);
    // With no margins of its own, the layout fills the pane's contents rectangle, so any distance
    // from the top comes from the header.
    layout->setContentsMargins(0, 0, 0, 0);
    auto *content = new QLabel("Inhalt");
    layout->addWidget(content);
    pane.resize(400, 300);
    pane.show();
    EXPECT_GT(content->geometry().top(), vyxtest::control(&pane, "picHeader")->geometry().bottom());
}

TEST(WizardPaneTest, ADialogSizedBeforeItShowsGetsAHeaderOfAFewLines)
{
    // A dialog takes its size before it is shown, while the pane's width is still a
    // placeholder: the header must not be measured for a band of one word a line.
    QDialog dialog;
    auto *outer = new QVBoxLayout(&dialog);
    auto *pane = new WizardPane(&dialog);
    outer->addWidget(pane);
    pane->setShowHeader(true);
    pane->setHeaderTitle("Administrator anlegen...");
    pane->setHeaderDescription("Geben Sie die persönlichen Daten des Administrator ein. Eine Auswahl der "
                               "Benutzergruppe und die Eingabe des Loginnamen ist nicht möglich. Wählen Sie "
                               "ein numerisches Kennwort, um den Zugang zum Administratorkonto einzuschränken.");
    auto *layout = new QVBoxLayout(pane);
    layout->addWidget(new QLabel("Inhalt"));
    dialog.adjustSize();
    // The limit is counted in text lines to hold for any font size. The description has about
    // thirty words, so a header measured at one word a line would exceed it.
    EXPECT_LT(dialog.height(), 12 * dialog.fontMetrics().lineSpacing());
}

TEST(WizardPaneTest, PersistedPropertiesRoundTrip)
{
    WizardPane pane;
    QSignalSpy changed(&pane, &WizardPane::PropertyChanged);
    pane.setHeaderBackColor(0xAB5F4C);
    pane.setForeColor(0xFFFFFF);
    pane.setShowHeader(true);
    pane.setHeaderTitle("Titel");
    QPixmap logo(16, 16);
    logo.fill(Qt::blue);
    pane.setHeaderPicture(logo);
    EXPECT_EQ(changed.size(), 5);

    PropertyBag bag;
    pane.WriteProperties(bag);
    // The bag follows the pane's own order, not that of the setters, and leaves out the
    // description, which was not set.
    EXPECT_EQ(bag.names(), QStringList({"ForeColor", "HeaderTitle", "ShowHeader", "HeaderPicture",
                                        "HeaderBackColor"}));

    WizardPane loaded;
    loaded.ReadProperties(bag);
    EXPECT_TRUE(loaded.ShowHeader());
    // HeaderTitle stands before ShowHeader in the bag and a new pane starts in the welcome look,
    // yet the title has to end up in the header label.
    EXPECT_EQ(text(loaded, "lblHeaderTitle"), "Titel");
    EXPECT_EQ(loaded.HeaderBackColor(), 0xAB5F4Cu);
    EXPECT_EQ(vyxtest::control(&loaded, "picHeader")->palette().color(QPalette::Window),
              platform::ui::ColorFromOle(0xAB5F4C));
    // ForeColor also reaches the description label of the header, which the test does not set
    // directly.
    EXPECT_EQ(vyxtest::control<QLabel>(&loaded, "lblHeaderInfo")->palette().color(QPalette::WindowText),
              QColor(Qt::white));
    EXPECT_EQ(loaded.HeaderPicture().size(), QSize(16, 16));
}
