/*
 * Runs the supplier part of an import page: a check box reveals a list filled from tbLieferanten
 * and a button for adding a supplier. The host supplies both the colours and the database
 * connection, so setHost has to come before applyColors and LoadLieferanten. Steps that can fail
 * run in passOver, so a failure there leaves the page usable. The form reads the result through
 * ticked and chosen.
 */
#include "SupplierChoice.h"

#include "ImportHost.h"
#include "ImportWizardDialog.h"
#include "frmLieferantenDetail.h"

#include <AdoConstants.h>
#include <Button.h>
#include <CColor.h>
#include <CaptionEdit.h>
#include <CheckBox.h>
#include <Connection.h>
#include <OleColor.h>
#include <Recordset.h>
#include <Variant.h>

#include <QVBoxLayout>

namespace VyxDataConnector {

namespace ui = platform::ui;

// The page is the parent of this object and of the three controls, so it deletes them all. The
// list and the button start hidden to match an unticked box.
SupplierChoice::SupplierChoice(QWidget *page, const QString &checkCaption) : QObject(page), m_page(page)
{
    m_chkLieferantUpdate = new ui::CheckBox(checkCaption, page);
    m_chkLieferantUpdate->setObjectName(QStringLiteral("chkLieferantUpdate"));
    m_sevLieferant = new ui::CaptionEdit(page);
    m_sevLieferant->setObjectName(QStringLiteral("sevLieferant"));
    m_sevLieferant->setCaption(QStringLiteral("Lieferant"));
    m_sevLieferant->setShowButton(true);
    m_sevLieferant->setVisible(false);
    m_cmdNewLieferant = new ui::Button(QStringLiteral("Neuen Lieferant hinzufügen"), page);
    m_cmdNewLieferant->setObjectName(QStringLiteral("cmdNewLieferant"));
    m_cmdNewLieferant->setVisible(false);
    // clicked fires when the user clicks, not on setChecked. Code that changes the tick must
    // therefore show or hide the list and the button itself.
    connect(m_chkLieferantUpdate, &QCheckBox::clicked, this, &SupplierChoice::chkLieferantUpdate_Click);
    connect(m_cmdNewLieferant, &QPushButton::clicked, this, &SupplierChoice::cmdNewLieferant_Click);
}

void SupplierChoice::addTo(QVBoxLayout *layout)
{
    layout->addWidget(m_chkLieferantUpdate);
    layout->addWidget(m_sevLieferant);
    layout->addWidget(m_cmdNewLieferant, 0, Qt::AlignLeft);
}

void SupplierChoice::applyColors()
{
    std::shared_ptr<VyxUtils::CColor> c = m_host ? m_host->Color() : nullptr;
    if (!c)
        return;
    // The list and each widget get their own passOver, so a colour that fails for one does not
    // keep the others from theirs.
    passOver([&] { c->SetSevEingabeColor(m_sevLieferant, 3, false); });
    for (QWidget *w : {static_cast<QWidget *>(m_chkLieferantUpdate), static_cast<QWidget *>(m_cmdNewLieferant)}) {
        passOver([&] {
            QPalette palette = w->palette();
            palette.setColor(QPalette::WindowText, ui::ColorFromOle(c->ButtonForeColor()));
            palette.setColor(QPalette::ButtonText, ui::ColorFromOle(c->ButtonForeColor()));
            w->setPalette(palette);
        });
    }
}

void SupplierChoice::LoadLieferanten()
{
    passOver([&] {
        // Cleared before the connection is looked up, so without a host or a connection the list
        // ends up empty instead of keeping old suppliers.
        m_sevLieferant->ClearList();
        std::shared_ptr<ado::Connection> connection = m_host ? m_host->ADOConnection() : nullptr;
        if (!connection)
            return;
        auto rs = std::make_shared<ado::Recordset>();
        rs->setCursorLocation(ado::adUseClient);
        rs->Open(QStringLiteral("SELECT LieferantNr, Firma FROM tbLieferanten ORDER BY Firma ASC;"), connection,
                 ado::adOpenStatic, ado::adLockBatchOptimistic);
        m_sevLieferant->SetRowSource(rs, QStringLiteral("LieferantNr"), QStringLiteral("Firma"));
        m_sevLieferant->setListColumnWidths({700});
    });
}

void SupplierChoice::chkLieferantUpdate_Click()
{
    if (m_chkLieferantUpdate->isChecked()) {
        m_sevLieferant->setVisible(true);
        m_cmdNewLieferant->setVisible(true);
        // Ticking selects the first supplier again, even if another was chosen before the box was
        // unticked. With an empty list nothing is chosen.
        passOver([&] {
            if (m_sevLieferant->ListCount() > 0)
                m_sevLieferant->setListIndex(0);
        });
    } else {
        m_sevLieferant->setVisible(false);
        m_cmdNewLieferant->setVisible(false);
    }
}

void SupplierChoice::cmdNewLieferant_Click()
{
    passOver([&] {
        // gNewLieferant is shared with the dialog. It is reset first so that a supplier saved in
        // an earlier call is not taken for the result of this one.
        gNewLieferant.bOK = false;
        gNewLieferant.LieferantNr = 0;
        frmLieferantenDetail dialog(m_page);
        dialog.setImportObject(m_host);
        dialog.exec();
        if (gNewLieferant.bOK) {
            // The list must be reloaded before the value is set, since the new supplier is not yet
            // among its rows.
            LoadLieferanten();
            m_sevLieferant->setValue(gNewLieferant.LieferantNr);
        }
    });
}

bool SupplierChoice::ticked() const
{
    return m_chkLieferantUpdate->isChecked();
}

std::optional<qint32> SupplierChoice::chosen() const
{
    // An entry must be selected and its value must be filled; an empty value gives nothing rather
    // than supplier number 0.
    if (m_sevLieferant->listIndex() < 0)
        return std::nullopt;
    const ado::Variant supplier = m_sevLieferant->value();
    if (supplier.isNull() || supplier.isEmpty())
        return std::nullopt;
    return supplier.toInt();
}

} // namespace VyxDataConnector
