#include "frmDisabledKasse.h"

#include "CompanyDatabases.h"
#include "ProgramEnd.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"

#include <Button.h>
#include <CColor.h>
#include <CSystem.h>
#include <CheckBox.h>
#include <Controls.h>
#include <DialogSeam.h>
#include <Twips.h>
#include <WizardPane.h>

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

namespace ui = platform::ui;
using mdlDezuzorurodu50::Internal::PassOver;

const QString CrLf = QStringLiteral("\r\n");

} // namespace

frmDisabledKasse::frmDisabledKasse(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmDisabledKasse"));
    setWindowTitle(QStringLiteral("Keine TSE Untersützung"));
    setWindowFlag(Qt::WindowSystemMenuHint, false);
    setAutoFillBackground(true);

    m_wizPane = new VyxWizardControls::WizardPane(this);
    m_wizPane->setObjectName(QStringLiteral("wizPane"));
    m_wizPane->setShowHeader(true);
    m_wizPane->setFixedSize(ui::TwipsToPixels(QSize(9765, 5595)));

    auto *page = new QVBoxLayout(m_wizPane);
    page->setContentsMargins(ui::TwipsToPixelsX(240), 8, ui::TwipsToPixelsX(240), 12);
    const QFont font = ui::FormFont(9.75);
    m_label1 = new QLabel(QStringLiteral("KassenSichV - Die Kassensicherungsverordung"), m_wizPane);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setFont(ui::FormFont(9.75, true));
    page->addWidget(m_label1);

    m_lblInfoText = new QLabel(m_wizPane);
    m_lblInfoText->setObjectName(QStringLiteral("lblInfoText"));
    m_lblInfoText->setWordWrap(true);
    m_lblInfoText->setFont(font);
    m_lblInfoText->setContentsMargins(ui::TwipsToPixelsX(300), 0, 0, 0);
    page->addWidget(m_lblInfoText, 1);

    m_chkAccept = new ui::CheckBox(m_wizPane);
    m_chkAccept->setObjectName(QStringLiteral("chkAccept"));
    m_chkAccept->setFont(font);
    m_chkAccept->setStyleSheet(QStringLiteral("QCheckBox { margin-left: %1px; }").arg(ui::TwipsToPixelsX(300)));
    page->addWidget(m_chkAccept);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cmdAccept = new ui::Button(QStringLiteral("Kassenfunktionen aktivieren"), m_wizPane);
    m_cmdAccept->setObjectName(QStringLiteral("CmdAccept"));
    m_cmdAccept->setFont(font);
    m_cmdAccept->setMinimumSize(ui::TwipsToPixels(QSize(3105, 525)));
    buttons->addWidget(m_cmdAccept);
    page->addLayout(buttons);

    connect(m_chkAccept, &QCheckBox::clicked, this, &frmDisabledKasse::chkAccept_Click);
    connect(m_cmdAccept, &ui::Button::clicked, this, &frmDisabledKasse::CmdAccept_Click);

    resize(ui::TwipsToPixels(QSize(14355, 8805)));
    Form_Load();
}

frmDisabledKasse::~frmDisabledKasse() = default;

void frmDisabledKasse::Form_Load()
{
    InitGUI();
}

void frmDisabledKasse::InitGUI()
{
    if (const std::shared_ptr<VyxUtils::CColor> color = gColor) {
        PassOver([&] {
            QPalette palette = this->palette();
            palette.setColor(QPalette::Window, ui::ColorFromOle(color->BackColor()));
            setPalette(palette);
        });
        PassOver([&] { m_wizPane->setHeaderBackColor(color->TitleBackColor()); });
        PassOver([&] { m_wizPane->setForeColor(color->ForeColor()); });
        PassOver([&] { m_wizPane->setBackColor(color->PanelBackColor()); });
        for (QWidget *control : std::initializer_list<QWidget *>{m_lblInfoText, m_chkAccept}) {
            PassOver([&] { ui::SetForeColor(control, color->ButtonForeColor()); });
            PassOver([&] { ui::SetBackColor(control, color->PanelBackColor()); });
        }
        PassOver([&] { m_cmdAccept->setBackColor(color->PanelBackColor()); });
    }
    m_wizPane->setHeaderTitle(QStringLiteral("Nicht TSE konforme Kassenfunktion aktivieren..."));
    m_wizPane->setHeaderDescription(QStringLiteral("Lesen Sie die Bestimmungen sorgfältig durch. Nach dem Bestätigen "
                                                   "Ihrer Erklärung können Sie die Kassenfunktionen aktivieren."));
    m_lblInfoText->setText(
        QStringLiteral("Seit dem 01.04.2021 ist es Pflicht - in Deutschland muss jede Registrierkasse mit einer "
                       "zertifizierten technischen Sicherheitseinrichtung, kurz TSE, ausgestattet sein.")
        + CrLf + CrLf
        + QStringLiteral("Die TSE verhindert eine Manipulation von Registrierkassen und wird daher von den "
                         "Finanzbehörden vorgeschrieben.")
        + CrLf + CrLf
        + QStringLiteral("Dieses Software-Produkt befindet sich im EOL (End-of-llife) und muss durch aktuelle Software "
                         "Produkte gemäß KassenSichV ersetzt werden."));
    m_chkAccept->setText(QStringLiteral("Ich versichere, dass mir eine entsprechende Frist-Verlängerung, eine "
                                        "Ausnahmeregelung oder eine Befreiung von der TSE Pflicht für mein Unternehmen "
                                        "seitens der zuständigen Finanzbehörde vorliegt."));
    m_chkAccept->setChecked(false);
    m_cmdAccept->setEnabled(false);
}

void frmDisabledKasse::Form_Resize()
{
    m_wizPane->move((width() - m_wizPane->width()) / 2, (height() - m_wizPane->height()) / 2);
}

void frmDisabledKasse::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmDisabledKasse::chkAccept_Click()
{
    m_cmdAccept->setEnabled(m_chkAccept->isChecked());
}

void frmDisabledKasse::CmdAccept_Click()
{
    if (ui::MsgBox(QStringLiteral("Sind Sie sicher, dass Sie mit einer nicht TSE Konformen Kassenlösung arbeiten "
                                  "möchten?"),
                   ui::vbYesNo | ui::vbDefaultButton2 | ui::vbQuestion, gAppName)
        != ui::vbYes)
        return;
    // A failed write is not reported: the next start simply shows this notice again.
    PassOver([] {
        if (gSystem)
            gSystem->WriteProfileString(QStringLiteral("GLOBAL"), QStringLiteral("EnabledNonTSEKasse"),
                                        QStringLiteral("1"), gFirmenPath + QStringLiteral("Config.ini"));
    });
    ui::MsgBox(QStringLiteral("Die Kassenfunktion für dieses Produkt wurde aktiviert.") + CrLf + CrLf
                   + QStringLiteral("Die Anwendung muss jetzt neu gestartet werden."),
               ui::vbInformation, gAppName);
    mdlDezuzorurodu50::CloseDatabases();
    mdlDezuzorurodu50::EndProgram();
}
