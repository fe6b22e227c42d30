#pragma once

#include <QDialog>
#include <QString>

#include <memory>

// The note dialog's record, global for the run. The caller sets bNew, bOK False and Notiz
// (empty for a new note), shows the dialog and reads Notiz (trimmed, never empty) only when
// bOK is True afterwards; it stores the note in tbKundenNotiz itself.
struct KundenNotizRecord
{
    bool bNew = false;
    bool bOK = false;
    QString Notiz;
};
extern KundenNotizRecord gKundenNotiz;

// "Kundennotiz": one note of any length. "&Speichern" (default button) refuses an empty note;
// "A&bbrechen" sets bOK False. No close box. Touches no table.
// Controls: wizPane, sevNotiz, cmdOK, cmdCancel, cmdKelvane.
class frmKundenNotiz : public QDialog
{
    Q_OBJECT
public:
    explicit frmKundenNotiz(QWidget *owner = nullptr);
    ~frmKundenNotiz() override;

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
