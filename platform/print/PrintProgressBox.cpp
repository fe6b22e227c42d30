/*
 * Shows a job's progress and records the wish to cancel. The job runs in the caller's routine, so
 * the box handles events only when the constructor or setProgress calls processEvents. Nothing
 * here stops the job: the caller has to ask cancelled().
 */
#include "PrintProgressBox.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace print {

PrintProgressBox::PrintProgressBox(QWidget *owner, const QString &title)
    : QDialog(owner && owner->isVisible() ? owner : nullptr)
{
    setObjectName(QStringLiteral("dlgDruckFortschritt"));
    setWindowTitle(title.isEmpty() ? QStringLiteral("Drucken...") : title);
    // A hidden owner is not taken as parent; without a parent the box blocks the whole application
    // instead of one window.
    setWindowModality(parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
    auto *layout = new QVBoxLayout(this);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("lblText"));
    m_text->setWordWrap(true);
    m_text->setMinimumWidth(360);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("prgFortschritt"));
    m_bar->setRange(0, 100);
    auto *cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    cancel->setObjectName(QStringLiteral("cmdAbbrechen"));
    layout->addWidget(m_text);
    layout->addWidget(m_bar);
    layout->addWidget(cancel, 0, Qt::AlignRight);
    connect(cancel, &QPushButton::clicked, this, &PrintProgressBox::cmdAbbrechen_Click);
    show();
    QCoreApplication::processEvents();
}

PrintProgressBox::~PrintProgressBox() = default;

void PrintProgressBox::setProgress(const QString &text, int percent)
{
    m_text->setText(text);
    m_bar->setValue(percent);
    // A click on cancel is handled inside this call, so cancelled() can change with each
    // setProgress.
    QCoreApplication::processEvents();
}

bool PrintProgressBox::cancelled() const
{
    return m_cancelled;
}

void PrintProgressBox::cmdAbbrechen_Click()
{
    m_cancelled = true;
    m_text->setText(QStringLiteral("Der Druck wird abgebrochen..."));
}

void PrintProgressBox::reject()
{
    // QDialog::reject is not called, so Escape or the close button sets the flag and leaves the
    // box visible.
    cmdAbbrechen_Click();
}

} // namespace print
