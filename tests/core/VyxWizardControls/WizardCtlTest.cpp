/*
 * Drives a WizardCtl through its methods and its buttons and checks the page shown, the enabled
 * buttons, the signals, the layout and the stored properties. The fixture adds numbered pages and
 * answers NextClick and PreviousClick with NextPane and PreviousPane, so a click travels from
 * button to signal to host and back into the wizard. Two helpers read the outcome: one condenses
 * four buttons into a string, the other finds the page that is not hidden. Tests pick a page with
 * Reset or setPaneNumber before they rely on page numbers, because button states follow from the
 * current page.
 */
#include <PropertyBag.h>
#include <WizardCtl.h>
#include <WizardPane.h>

#include <Error.h>
#include <ProgressBar.h>
#include <Twips.h>

#include "ModalDriver.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace VyxWizardControls;

namespace {

// The buttons' enabled states, Back, Next, Finish, Cancel, as "BNFC" with '-' for disabled.
std::string states(const WizardCtl &wizard)
{
    std::string s;
    // The letters stand in the same order as the names in the loop, and i keeps both in step;
    // reordering one list alone would mislabel the buttons. On the first of three pages the result
    // is "-N-C".
    const char letters[] = "BNFC";
    int i = 0;
    for (const char *name : {"cmdBack", "cmdNext", "cmdFinish", "cmdCancel"}) {
        s += vyxtest::control<QPushButton>(&wizard, name)->isEnabled() ? letters[i] : '-';
        ++i;
    }
    return s;
}

// A host as the system's wizards are: Back and Next answered with the page moves.
class WizardHost : public ::testing::Test
{
protected:
    // Pages are numbered from 0 in the order they are added, so pages[i] is the page with number
    // i. The default of 3 lets the test framework construct the fixture without arguments.
    explicit WizardHost(int panes = 3)
    {
        for (int i = 0; i < panes; ++i)
            pages.push_back(new WizardPane);
        for (QWidget *page : pages)
            wizard.addPane(page);
        // A click only raises the signal. If the button moved the page as well, one click on page
        // 0 would land on 2, not on 1 as the run below expects. The signal's page number is
        // ignored because NextPane works from the wizard's own.
        QObject::connect(&wizard, &WizardCtl::NextClick, &wizard, [this](qint16) { wizard.NextPane(); });
        QObject::connect(&wizard, &WizardCtl::PreviousClick, &wizard, [this](qint16) { wizard.PreviousPane(); });
    }

    // Reads each page's own hidden flag, since isVisible would be false for every page while the
    // wizard itself is not on screen. Returns -1 if no page is shown.
    int shownPage() const
    {
        int shown = -1;
        for (std::size_t i = 0; i < pages.size(); ++i) {
            if (!pages[i]->isHidden()) {
                // This check does not stop the loop: with pages 0 and 2 both shown the test is
                // marked failed and 2 is returned.
                EXPECT_EQ(shown, -1) << "two pages shown";
                shown = static_cast<int>(i);
            }
        }
        return shown;
    }

    WizardCtl wizard;
    std::vector<QWidget *> pages;
};

// TEST_F constructs its fixture without arguments, so another page count needs a class of its own.
class TwoPageHost : public WizardHost
{
protected:
    TwoPageHost() : WizardHost(2) {}
};

} // namespace

// Walks 0, 1, 2, 1, 0, so the middle page is reached from both sides and has to give the same
// states each time.
TEST_F(WizardHost, ButtonStatesThroughARun)
{
    EXPECT_EQ(wizard.Panes(), 3);
    wizard.Reset();
    EXPECT_EQ(shownPage(), 0);
    EXPECT_EQ(states(wizard), "-N-C");
    vyxtest::click(&wizard, "cmdNext");
    EXPECT_EQ(shownPage(), 1);
    EXPECT_EQ(states(wizard), "BN-C");
    vyxtest::click(&wizard, "cmdNext");
    EXPECT_EQ(shownPage(), 2);
    EXPECT_EQ(states(wizard), "B-FC");
    vyxtest::click(&wizard, "cmdBack");
    EXPECT_EQ(shownPage(), 1);
    EXPECT_EQ(states(wizard), "BN-C");
    vyxtest::click(&wizard, "cmdBack");
    EXPECT_EQ(shownPage(), 0);
    EXPECT_EQ(states(wizard), "-N-C");

    // The job: accepted, running, done.
    wizard.FinishClickOK();
    EXPECT_EQ(states(wizard), "----");
    // Error gives back Cancel alone, so that the user can leave after a failed job.
    wizard.Error();
    EXPECT_EQ(states(wizard), "---C");
    // Cancel is already enabled here, so the new caption is the visible effect of Finished in this
    // sequence.
    wizard.Finished();
    EXPECT_EQ(states(wizard), "---C");
    EXPECT_EQ(vyxtest::control<QPushButton>(&wizard, "cmdCancel")->text(), "&Schließen");
    // Reset touches no caption.
    wizard.Reset();
    EXPECT_EQ(states(wizard), "-N-C");
    EXPECT_EQ(vyxtest::control<QPushButton>(&wizard, "cmdCancel")->text(), "&Schließen");
}

// With two pages, page 1 is the second and also the last, so one step has to turn Back and Finish
// on and Next off; the state "BN-C" does not occur.
TEST_F(TwoPageHost, NextFromTheFirstOfTwoLandsOnTheLast)
{
    wizard.Reset();
    wizard.NextPane();
    EXPECT_EQ(shownPage(), 1);
    EXPECT_EQ(states(wizard), "B-FC");
    wizard.PreviousPane();
    EXPECT_EQ(states(wizard), "-N-C");
}

TEST_F(WizardHost, InProgressGivesTheStatesBack)
{
    wizard.Reset();
    wizard.InProgress(true);
    EXPECT_EQ(states(wizard), "----");
    wizard.InProgress(false);
    EXPECT_EQ(states(wizard), "-N-C");

    wizard.NextPane();
    wizard.NextPane();
    // Back is disabled by hand to tell a remembered state from a derived one: had its state been
    // saved and restored, the result would be "--FC".
    vyxtest::control<QPushButton>(&wizard, "cmdBack")->setEnabled(false);
    wizard.InProgress(true);
    wizard.InProgress(false);
    EXPECT_EQ(states(wizard), "B-FC"); // Back comes back on any page after the first
}

// InProgress(false) hands back what an earlier InProgress(true) remembered. Without that call
// there is nothing to give back, and even Next and Cancel, just enabled by Reset, go off. The
// calls therefore belong in pairs.
TEST_F(WizardHost, InProgressFalseWithoutTrueDisables)
{
    wizard.Reset();
    wizard.InProgress(false);
    EXPECT_EQ(states(wizard), "----");
}

TEST_F(WizardHost, PagesAreFoundByExactNameAndNumber)
{
    // No page carries the number 5, so the switch leaves none shown. This differs from an
    // unmatched name, which leaves the pages as they are.
    wizard.setPaneNumber(5);
    EXPECT_EQ(shownPage(), -1);
    wizard.setPaneNumber(2);
    EXPECT_EQ(shownPage(), 2);

    // A name differing in letter case only finds no page: nothing is shown or hidden.
    wizard.setPaneName("WizPane");
    // The number does become 0 although page 2 stays on view; the checks after the failed switch
    // below expect exactly this pair.
    wizard.setPaneNumber(0);
    EXPECT_EQ(shownPage(), 2);
    wizard.setPaneName("wizPane");

    // A page without a number stops the switch before anything changes.
    auto *stray = new QLabel(&wizard);
    // Carrying the page name as a child of the wizard makes the label a candidate for the search,
    // but it never went through addPane and so has no number.
    stray->setObjectName("wizPane");
    try {
        wizard.setPaneNumber(1);
        ADD_FAILURE() << "no error";
    } catch (const platform::Error &e) {
        EXPECT_EQ(e.number(), 343);
    }
    EXPECT_EQ(wizard.PaneNumber(), 0);
    EXPECT_EQ(shownPage(), 2);
    // The stray label has to go before the next switch, which would otherwise fail in the same
    // way.
    delete stray;

    // Any widget is a page.
    wizard.setPaneNumber(2);
    auto *plain = new QLabel("Seite 3");
    // The new page takes the number after the last one: pages 0 to 2 exist, so it becomes 3.
    // Finish then belongs to page 3, no longer to page 2.
    EXPECT_EQ(wizard.addPane(plain), 3);
    EXPECT_EQ(wizard.Panes(), 4);
    EXPECT_EQ(wizard.pane(3), plain);
    wizard.NextPane();
    EXPECT_FALSE(plain->isHidden());
    EXPECT_EQ(states(wizard), "B-FC");
}

// Page numbers are 16 bits wide. 32767 + 1 and -32768 - 1 do not fit, so the step throws before
// the stored number is touched.
TEST_F(WizardHost, PageNumberOverflowChangesNothing)
{
    wizard.setPaneNumber(32767);
    EXPECT_THROW(wizard.NextPane(), platform::Error);
    EXPECT_EQ(wizard.PaneNumber(), 32767);
    wizard.setPaneNumber(-32768);
    EXPECT_THROW(wizard.PreviousPane(), platform::Error);
    EXPECT_EQ(wizard.PaneNumber(), -32768);
}

TEST_F(WizardHost, EveryClickIsHandedToTheHost)
{
    QSignalSpy next(&wizard, &WizardCtl::NextClick);
    QSignalSpy previous(&wizard, &WizardCtl::PreviousClick);
    QSignalSpy close(&wizard, &WizardCtl::CloseClick);
    QSignalSpy finish(&wizard, &WizardCtl::FinishClick);
    QSignalSpy other(&wizard, &WizardCtl::OtherClick);
    // The order of clicks matters: Next leads from page 1 to page 2, the last one, where Finish is
    // enabled, and Back then leaves from 2.
    wizard.setPaneNumber(1);
    vyxtest::click(&wizard, "cmdNext");
    vyxtest::click(&wizard, "cmdFinish");
    vyxtest::click(&wizard, "cmdBack");
    vyxtest::click(&wizard, "cmdCancel");
    wizard.setOtherVisible(true);
    vyxtest::click(&wizard, "cmdOther");
    // An assertion rather than an expectation, because reading at(0) of an empty spy would be
    // invalid.
    ASSERT_EQ(next.size(), 1);
    EXPECT_EQ(next.at(0).at(0).value<qint16>(), 1);
    ASSERT_EQ(previous.size(), 1);
    EXPECT_EQ(previous.at(0).at(0).value<qint16>(), 2); // the page at the moment of the click
    EXPECT_EQ(close.size(), 1);
    EXPECT_EQ(finish.size(), 1);
    EXPECT_EQ(other.size(), 1);
}

TEST_F(WizardHost, BarLaysOutInTwips)
{
    using platform::ui::TwipsToPixelsX;
    using platform::ui::TwipsToPixelsY;
    // 6000 x 3990 twips: whole pixels at 96 dpi. A font small enough for the design widths
    // of the buttons (a larger one widens them to their captions).
    QFont small = wizard.font();
    small.setPixelSize(8);
    for (QPushButton *button : wizard.findChildren<QPushButton *>())
        button->setFont(small);
    wizard.resize(TwipsToPixelsX(6000), TwipsToPixelsY(3990));
    // Qt holds back the resize event of a hidden widget until it is shown, so the positions are
    // read after this call.
    wizard.show();
    auto twips = [this](const char *name) {
        const QRect r = vyxtest::control(&wizard, name)->geometry();
        return QRect(platform::ui::PixelsToTwips(r.topLeft()), platform::ui::PixelsToTwips(r.size()));
    };
    // Buttons are 1185 twips wide with gaps of 45, which gives a step of 1230: 4725, 3495, 2265,
    // 1035. The progress bar ends at 150 + 735 = 885, 150 before Back.
    EXPECT_EQ(twips("cmdCancel").topLeft(), QPoint(4725, 3480));
    EXPECT_EQ(twips("cmdFinish").left(), 3495);
    EXPECT_EQ(twips("cmdNext").left(), 2265);
    EXPECT_EQ(twips("cmdBack").left(), 1035);
    EXPECT_EQ(twips("mainProgressBar"), QRect(150, 3630, 735, 225));
    EXPECT_EQ(twips("lblInfo").top(), 3450);
    EXPECT_EQ(twips("fraLine").topLeft(), QPoint(-30, 3330));
    EXPECT_EQ(twips("fraLine").width(), 6060);
    EXPECT_EQ(twips("cmdOther").topLeft(), twips("mainProgressBar").topLeft() - QPoint(0, 150));
    for (QWidget *page : pages) {
        const QRect r = page->geometry();
        EXPECT_EQ(QRect(platform::ui::PixelsToTwips(r.topLeft()), platform::ui::PixelsToTwips(r.size())),
                  QRect(0, 0, 6000, 3330));
    }

    // A caption wider than the design width widens its button; the bar still closes up.
    QFont large = small;
    large.setPixelSize(20);
    vyxtest::control(&wizard, "cmdFinish")->setFont(large);
    // Resizing to the same size raises no event, so the width grows by a pixel and returns to make
    // the wizard lay out again with the new font.
    wizard.resize(wizard.size() + QSize(1, 0));
    wizard.resize(wizard.size() - QSize(1, 0));
    EXPECT_GT(twips("cmdFinish").width(), 1185);
    // QRect::right() is left + width - 1, hence the extra 1 before the gap of 45.
    EXPECT_EQ(twips("cmdFinish").right() + 1 + 45, twips("cmdCancel").left());
    EXPECT_EQ(twips("cmdNext").right() + 1 + 45, twips("cmdFinish").left());
}

TEST_F(WizardHost, ProgressShowsBarAndInfoTogether)
{
    auto *bar = vyxtest::control<platform::ui::ProgressBar>(&wizard, "mainProgressBar");
    auto *info = vyxtest::control<QLabel>(&wizard, "lblInfo");
    EXPECT_FALSE(wizard.ProgressVisible());
    EXPECT_EQ(wizard.ProgressMin(), 0);
    EXPECT_EQ(wizard.ProgressMax(), 1);
    wizard.setProgressVisible(true);
    // The maximum starts at 1, so it is raised before the value 4 is set.
    wizard.setProgressMax(10);
    wizard.setProgressValue(4);
    wizard.setProgressInfo("Entpacke...");
    EXPECT_TRUE(wizard.ProgressVisible());
    EXPECT_FALSE(info->isHidden());
    EXPECT_EQ(bar->value(), 4);
    EXPECT_EQ(info->text(), "Entpacke...");
    wizard.setProgressVisible(false);
    EXPECT_TRUE(bar->isHidden());
    EXPECT_TRUE(info->isHidden());
}

TEST_F(WizardHost, PersistedPropertiesRoundTrip)
{
    QSignalSpy changed(&wizard, &WizardCtl::PropertyChanged);
    wizard.setOtherCaption("Optionen");
    wizard.setOtherVisible(true);
    wizard.setOtherWidth(1500);
    wizard.setBorderColor(0x0000FF);
    wizard.setPaneNumber(2);
    // One signal for each of the five setters above; the fixture's addPane calls came before the
    // spy.
    EXPECT_EQ(changed.size(), 5);

    PropertyBag bag;
    wizard.WriteProperties(bag);
    // Defaults are not written; the rest in the order of the store.
    EXPECT_EQ(bag.names(), QStringList({"Panes", "PaneNumber", "Appearance", "BorderColor",
                                        "ForeColor", "OtherCaption", "OtherVisible", "OtherWidth"}));

    WizardCtl loaded;
    auto *page = new QLabel;
    // One page of its own against a stored count of 3 shows that loading takes Panes from the bag.
    loaded.addPane(page);
    loaded.ReadProperties(bag);
    EXPECT_EQ(loaded.OtherCaption(), "Optionen");
    EXPECT_TRUE(loaded.OtherVisible());
    EXPECT_EQ(loaded.OtherWidth(), 1500);
    EXPECT_EQ(loaded.BorderColor(), 0x0000FFu);
    EXPECT_EQ(loaded.Panes(), 3);
    EXPECT_EQ(loaded.PaneNumber(), 2);
    EXPECT_FALSE(page->isHidden()); // loading switches no page
    EXPECT_FALSE(loaded.ProgressVisible());

    // A missing value reads as its default.
    WizardCtl fresh;
    // A name other than the default is set first, so that falling back to "wizPane" can be seen.
    fresh.setPaneName("andere");
    fresh.ReadProperties(PropertyBag());
    EXPECT_EQ(fresh.PaneName(), "wizPane");
    EXPECT_EQ(fresh.OtherWidth(), 1200);
    EXPECT_EQ(fresh.BackColor(), 0x8000000Fu);
}
