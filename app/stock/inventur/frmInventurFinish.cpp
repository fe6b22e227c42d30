/*
 * Lets the user choose what happens to the uncounted articles and then runs the finish of the
 * stock-taking held in gInventur. The constructor builds the controls and ends in InitGUI, which
 * reads the option stored for this stock-taking and preselects it. cmdOK_Click passes the number
 * of the checked button to InventurAbgleich::Run and shows its progress reports on the bar.
 * m_stored ties these steps together: while it holds a value, setWorking keeps the options locked,
 * so it has to be read before setWorking(false). The outcome is left in gInventur.bFinishOK, set
 * before the dialog closes.
 */
#include "frmInventurFinish.h"
#include "InventurAbgleich.h"
#include "frmInventurAssistent.h"

#include "common/DialogLook.h"
#include "common/ErrorReport.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"

#include <Button.h>
#include <CColor.h>
#include <Controls.h>
#include <Error.h>
#include <ProgressBar.h>
#include <Twips.h>
#include <Windows.h>
#include <WizardPane.h>

#include <QElapsedTimer>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

using mdlDezuzorurodu50::Internal::PassOver;

namespace {

namespace ui = platform::ui;

// The position is the option number handed to InventurAbgleich::Run, so the order has to match the
// numbers used there. Explanations runs parallel to it.
const char *const Options[4] = {"Keine Aktion ausführen", "Lagerhaltung deaktivieren und Bestände auf Null setzen",
                                "Nur Bestände auf Null setzen", "Artikel aus den Stammdaten löschen"};
const char *const Explanations[4] = {
    "Beim Abgleichen der Inventurdaten wird keine Aktion bei nicht gezählten Artikeln ausgeführt.",
    "Für nicht gezählte Artikel wird die Lagerhaltung deaktiviert und Ist Bestände auf Null gesetzt.",
    "Für nicht gezählte Artikel wird der Ist Bestand auf Null gesetzt.",
    "Alle nicht gezählte Artikel werden aus den Artikelstammdaten gelöscht.",
};

} // namespace

frmInventurFinish::frmInventurFinish(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInventurFinish"));
    setWindowTitle(QStringLiteral("Inventur"));
    const DialogLook::Frame frame = DialogLook::BuildFrame(
        this, QStringLiteral("Aktuelle Inventur fertigstellen..."),
        QStringLiteral("Legen Sie die Aktion für nicht gezählte Artikel fest und klicken Sie auf 'Fertigstellen' um Ihren "
                       "Datenbestand zu aktualisieren."));
    m_wizPane = frame.pane;
    m_lblInfo = new QLabel(QStringLiteral("Legen Sie die Aktion für nicht gezählte Artikel fest."), m_wizPane);
    m_lblInfo->setObjectName(QStringLiteral("lblInfo"));
    QFont underlined = m_lblInfo->font();
    underlined.setUnderline(true);
    m_lblInfo->setFont(underlined);
    frame.fields->addWidget(m_lblInfo);
    // The four buttons share one parent, so Qt keeps them exclusive and checking one clears the
    // others.
    for (int i = 0; i < 4; ++i) {
        m_optUpdate[i] = new QRadioButton(QString::fromUtf8(Options[i]), m_wizPane);
        m_optUpdate[i]->setObjectName(QStringLiteral("optUpdate"));
        ui::SetControlIndex(m_optUpdate[i], i);
        frame.fields->addWidget(m_optUpdate[i]);
        connect(m_optUpdate[i], &QRadioButton::clicked, this, [this, i] { optUpdate_Click(i); });
    }
    m_lblStatus = new QLabel(m_wizPane);
    m_lblStatus->setObjectName(QStringLiteral("lblStatus"));
    m_lblStatus->setWordWrap(true);
    // Keeps room for a wrapped text, so the controls below stay put when the explanation changes
    // length. 600 twips are 40 pixels at 96 dpi.
    m_lblStatus->setMinimumHeight(ui::TwipsToPixelsY(600));
    frame.fields->addWidget(m_lblStatus);
    m_mainProgressBar = new ui::ProgressBar(m_wizPane);
    m_mainProgressBar->setObjectName(QStringLiteral("mainProgressBar"));
    m_mainProgressBar->hide();
    frame.fields->addWidget(m_mainProgressBar);
    const DialogLook::Buttons buttons = DialogLook::AddButtons(frame, QStringLiteral("&Fertigstellen"), false);
    m_cmdOK = buttons.ok;
    m_cmdCancel = buttons.cancel;
    m_cmdCancel->setText(QStringLiteral("A&bbrechen"));
    connect(m_cmdOK, &QPushButton::clicked, this, &frmInventurFinish::cmdOK_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &frmInventurFinish::cmdCancel_Click);
    DialogLook::FinishFrame(this, parent, QSize(6600, 5200), false);
    // Comes last because it uses the controls created above.
    InitGUI();
}

frmInventurFinish::~frmInventurFinish() = default;

void frmInventurFinish::InitGUI()
{
    QList<QWidget *> texts{m_lblInfo, m_lblStatus};
    for (QRadioButton *option : m_optUpdate)
        texts << option;
    DialogLook::ApplyColors(m_wizPane, {}, {m_cmdOK, m_cmdCancel}, {});
    if (const std::shared_ptr<VyxUtils::CColor> color = gColor) {
        for (QWidget *text : std::as_const(texts)) {
            PassOver([&] { ui::SetForeColor(text, color->ButtonForeColor()); });
            PassOver([&] { ui::SetBackColor(text, color->PanelBackColor()); });
        }
    }
    // A finish begun keeps the option it began with.
    PassOver([&] { m_stored = InventurAbgleich::StoredOption(gInventur.InventurID); });
    // Without a stored option the choice starts at the one that leaves uncounted articles alone.
    const int option = m_stored.value_or(InventurAbgleich::KeineAktion);
    m_optUpdate[option]->setChecked(true);
    // setChecked does not emit clicked, so the explanation has to be set by hand.
    optUpdate_Click(option);
    setWorking(false);
}

void frmInventurFinish::optUpdate_Click(int index)
{
    m_lblStatus->setText(QString::fromUtf8(Explanations[index]));
}

// Locks the dialog during a run and opens it again afterwards. The options open only while no
// option is stored, whereas the buttons always come back, so a finish cut off can be started
// again.
void frmInventurFinish::setWorking(bool working)
{
    m_running = working;
    for (QRadioButton *option : m_optUpdate)
        option->setEnabled(!working && !m_stored);
    m_cmdOK->setEnabled(!working);
    m_cmdCancel->setEnabled(!working);
}

void frmInventurFinish::cmdOK_Click()
{
    int option = InventurAbgleich::KeineAktion;
    for (int i = 0; i < 4; ++i) {
        if (m_optUpdate[i]->isChecked())
            option = i;
    }
    setWorking(true);
    // Painted at once, because Run keeps control and the event loop does not get a turn to show
    // the locked buttons.
    repaint();
    m_lblStatus->setText(QStringLiteral("Ihre Artikeldaten werden aktualisiert. Dies kann je nach Datenmenge einige "
                                        "Zeit in Anspruch nehmen..."));
    m_mainProgressBar->setMin(0);
    // A provisional range until the first report brings the real total.
    m_mainProgressBar->setMax(1);
    m_mainProgressBar->setValue(0);
    m_mainProgressBar->show();
    repaint();
    QElapsedTimer clock;
    clock.start();
    try {
        // Only the progress repaints while a batch's transactions are open.
        InventurAbgleich::Run(gInventur.InventurID, option, [&](int done, int total) {
            // Reports less than 250 ms after the last painted one are dropped, so painting does
            // not slow down the run. The report with done equal to total is painted in any case.
            if (done < total && m_lastRepaint >= 0 && clock.elapsed() - m_lastRepaint < 250)
                return;
            m_lastRepaint = clock.elapsed();
            // An empty run reports a total of 0, and the bar still needs a maximum above its
            // minimum.
            m_mainProgressBar->setMax(std::max(1, total));
            m_mainProgressBar->setValue(done);
            m_mainProgressBar->repaint();
        });
    } catch (const platform::Error &e) {
        m_mainProgressBar->hide();
        // The failed run may have stored its option before it stopped. It is read again before
        // setWorking, which then leaves the options locked for the next attempt.
        PassOver([&] { m_stored = InventurAbgleich::StoredOption(gInventur.InventurID); });
        setWorking(false);
        gInventur.bFinishOK = false;
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmInventurFinish.cmdOK_Click"));
        // The dialog stays open, so the user can try again or cancel.
        return;
    }
    m_mainProgressBar->hide();
    setWorking(false);
    gInventur.bFinishOK = true;
    accept();
}

void frmInventurFinish::cmdCancel_Click()
{
    // Has to call the base class by name: the reject of this class does nothing, and the dialog
    // would stay open.
    gInventur.bFinishOK = false;
    QDialog::reject();
}

void frmInventurFinish::reject()
{
    // Escape and the window's close do nothing: the dialog closes through its buttons.
}
