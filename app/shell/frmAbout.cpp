#include "frmAbout.h"

#include "AppVersion.h"
#include "common/DialogLook.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"
#include "startup/StartupSupport.h"

#include <Button.h>
#include <CError.h>
#include <WizardPane.h>

#include <QLabel>
#include <QVBoxLayout>

using mdlDezuzorurodu50::Internal::PassOver;

frmAbout::frmAbout(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("Info"));
    const DialogLook::Frame frame = DialogLook::BuildFrame(this, QStringLiteral("Informationen zum Produkt..."),
                                                           QStringLiteral("Produktname, Version und verwendete Module."));
    m_wizPane = frame.pane;
    m_lblInfo = new QLabel(m_wizPane);
    m_lblInfo->setObjectName(QStringLiteral("lblInfo"));
    m_lblInfo->setWordWrap(true);
    m_lblInfo->setAttribute(Qt::WA_TranslucentBackground);
    frame.fields->addWidget(m_lblInfo);
    m_cmdCancel = new platform::ui::Button(QStringLiteral("&Schließen"), m_wizPane);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cmdCancel->setAppearance(2);
    m_cmdCancel->setCancel(true);
    m_cmdCancel->setAutoDefault(false);
    frame.buttons->addWidget(m_cmdCancel);

    connect(m_cmdCancel, &platform::ui::Button::clicked, this, &frmAbout::cmdCancel_Click);

    Form_Load();
    DialogLook::FinishFrame(this, owner, QSize(7665, 4560), true);
    mdlDezuzorurodu50::CentreOnScreen(this);
}

frmAbout::~frmAbout() = default;

void frmAbout::Form_Load()
{
    InitGUI();
}

QString frmAbout::NoticeText()
{
    return QString::fromUtf8(AppVersion::LegalCopyright) + QLatin1Char('\n')
           + QStringLiteral("Berichts- und Druckmodul: Tessaro Report Engine %1.%2 (eigene Entwicklung)")
                 .arg(AppVersion::Major)
                 .arg(AppVersion::Minor);
}

void frmAbout::InitGUI()
{
    DialogLook::ApplyColors(m_wizPane, {}, {m_cmdCancel}, {m_lblInfo});
    if (const std::shared_ptr<VyxErrObject::CError> error = gError)
        PassOver([&] { m_wizPane->setHeaderTitle(error->AppName() + QStringLiteral(" - Version ") + error->AppVersion()); });
    PassOver([&] { m_lblInfo->setText(NoticeText()); });
}

void frmAbout::cmdCancel_Click()
{
    done(QDialog::Rejected);
}
