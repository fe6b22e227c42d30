#pragma once

#include <QDialog>
#include <QString>

#include <memory>

// The delivery-address record, global for the run; also the hand-over of the order editor's
// chooser of stored addresses (which alone uses KundenNr). The caller sets bOK False, Mode
// (-1 new, 0 change) and the ten texts, shows the dialog and reads the texts only when bOK is
// True afterwards; it stores the row in tbKundenLieferAdressen itself.
struct LieferAdresseRecord
{
    bool bOK = false;
    qint16 Mode = 0;
    qint32 KundenNr = 0;
    QString Anrede;
    QString Vorname;
    QString Name;
    QString Firma;
    QString Zusatz;
    QString Strasse;
    QString PLZ;
    QString Ort;
    QString Land;
    QString EMail;
};
extern LieferAdresseRecord gLieferAdresse;

// "Lieferadresse": a customer's delivery address, with the salutations and countries of
// tbKunden offered as lists. "&Speichern" checks the address and hands the trimmed texts
// back; "A&bbrechen" sets bOK False. Touches no table but the two list queries.
class frmKundenLieferAdresse : public QDialog
{
    Q_OBJECT
public:
    explicit frmKundenLieferAdresse(QWidget *owner = nullptr);
    ~frmKundenLieferAdresse() override;

    void InitForm();
    void LoadAnreden();
    void LoadLaender();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdKelvane_Click();

protected:
    void reject() override;

private:
    struct Fields;
    std::unique_ptr<Fields> m_f;
};
