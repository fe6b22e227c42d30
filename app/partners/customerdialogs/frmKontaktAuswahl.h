#pragma once

#include <QDialog>

#include <memory>

// The contact picker's record, global for the run. The caller sets bOK False, Nr 0 and Typ
// (0 customers, 1 staff, 2 suppliers), shows the dialog and reads Nr only when bOK is True.
struct KontaktAuswahlRecord
{
    bool bOK = false;
    qint32 Nr = 0;
    qint32 Typ = 0;
};
extern KontaktAuswahlRecord gKontaktAuswahl;

// The contact picker (caption by kind): one customer, staff member or supplier from a drop-down list; OK
// refuses no choice (and the number 0), "A&bbrechen" sets bOK False.
class frmKontaktAuswahl : public QDialog
{
    Q_OBJECT
public:
    explicit frmKontaktAuswahl(QWidget *owner = nullptr);
    ~frmKontaktAuswahl() override;

    void Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    struct Fields;
    std::unique_ptr<Fields> m_f;
};
