#pragma once

#include <QDialog>
#include <QString>

#include <memory>

// The contact-person dialog's record, global for the run. The caller sets bOK False, Mode
// (-1 new, 0 change) and the six texts, shows the dialog and reads the texts only when bOK
// is True afterwards; it stores the row in tbKundenAnsprechPartner itself.
struct KundenAnsprechPartnerRecord
{
    bool bOK = false;
    qint16 Mode = 0;
    QString AnsprechPartner;
    QString EMail;
    QString Internet;
    QString Telefon;
    QString Telefax;
    QString Mobil;
};
extern KundenAnsprechPartnerRecord gKundenAnsprechPartner;

// "Ansprechpartner": a customer's contact person. "&Speichern" (default button) refuses an
// empty name and hands the trimmed texts back; "A&bbrechen" sets bOK False. No close box,
// Esc does not close it. Touches no table.
// Controls: wizPane, sevAnsprechPartner, sevEMail, sevInternet, sevMobil, sevTelefon,
// sevTelefax, cmdOK, cmdCancel, cmdKelvane.
class frmKundenAnsprechPartner : public QDialog
{
    Q_OBJECT
public:
    explicit frmKundenAnsprechPartner(QWidget *owner = nullptr);
    ~frmKundenAnsprechPartner() override;

    void InitForm();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdKelvane_Click();

protected:
    void reject() override;

private:
    struct Fields;
    std::unique_ptr<Fields> m_f;
};
