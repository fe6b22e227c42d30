#pragma once

#include <Variant.h>

#include <QDialog>
#include <QString>

namespace platform::ui {
class Button;
class CaptionEdit;
} // namespace platform::ui
namespace VyxWizardControls { class WizardPane; }

// The record through which a report placeholder asks its value. The caller fills it with bOK
// False, shows frmBerichtInputBox modally over the main window and reads bOK and Value.
struct BerichtInputBoxRecord
{
    bool bOK = false;
    qint32 InputType = 0; // 0 text, 2 date, 4 number
    qint32 InputMode = 1; // 1 entry field, 2 selection list
    ado::Variant Value;   // in: the start value; out: the answer as text
    QString Caption;
    QString Title;
    QString Text;
    QString Label;
    // "WARENGRUPPE", "MITARBEITER", "LAND", "STATION", "ZAHLART", "BUCHUNGSKONTO", "KARTENTYP"
    // (any letter case); any other word fills no list.
    QString ListKind;
};
extern BerichtInputBoxRecord gBerichtInputBox;

// The criteria dialog of a report run: one value typed or chosen from a list the dialog fills
// from the main database. Every list but the staff list begins with "Alle", which comes back
// as the search wildcard. Controls: wizPane, sevEingabe, cmdOK, cmdCancel.
class frmBerichtInputBox : public QDialog
{
    Q_OBJECT
public:
    enum InputTypes { TypeText = 0, TypeDate = 2, TypeNumber = 4 };
    enum InputModes { ModeEntry = 1, ModeList = 2 };

    explicit frmBerichtInputBox(QWidget *owner = nullptr);
    ~frmBerichtInputBox() override;

    void Form_Load();
    void Form_Activate();
    // Refuses an empty answer, a non-number for the number type and a non-date for the date
    // type; otherwise hands the text back (the list's "Alle" as the search wildcard).
    void cmdOK_Click();
    void cmdCancel_Click();

    // The lists, each filling sevEingabe; a failing query ends its filling quietly.
    void LoadAuswahl();
    void LoadWarenGruppen();
    void LoadMitarbeiter();
    void LoadLaender();
    void LoadStationen();
    void LoadZahlArten();
    void LoadBuchungsKonten();
    void LoadKartenTypen();

    // The staff list's query in the dialect of the main connection.
    static QString MitarbeiterSql(bool sqlServer);

protected:
    bool event(QEvent *event) override;

private:
    void InitGUI();
    // "Alle", then the non-blank values of the column over the queries, each value once.
    void loadList(const QStringList &queries, const QString &column);

    VyxWizardControls::WizardPane *m_wizPane;
    platform::ui::CaptionEdit *m_sevEingabe;
    platform::ui::Button *m_cmdOK;
    platform::ui::Button *m_cmdCancel;
};
