#pragma once

#include <Variant.h>

#include <QDialog>
#include <QHash>
#include <QString>

class QLabel;
class frmInventur;
namespace platform::ui {
class Button;
class CaptionEdit;
class TabStrip;
} // namespace platform::ui
namespace VyxWizardControls { class WizardPane; }

// "Artikel": creates an article row of the open stock-taking or edits the master data of the
// window's current row, as gInventurArtikel says (InventurArtikelRecord in frmInventur.h).
// Rows created here reach the article master when the stock-taking is finished. A save that
// really changes a text, unit, quantity, rate or price marks the row edited (Geaendert 2), so
// that the finish hands those values to the master; a price left as loaded is written back
// as stored.
// Controls: wizPane, sevEAN, sevWarenGruppe, sevBezeichnung, sevLangText, sevZusatz1..3,
// sevMenge, sevEinheit, sevVEEinheit, sevVEMenge, sevRegister (lblInfo, sevSteuerSatz,
// sevEKPreis, sevVKPreis1..3), cmdOK, cmdCancel.
class frmInventurArtikel : public QDialog
{
    Q_OBJECT
public:
    frmInventurArtikel(frmInventur &window, QWidget *parent = nullptr);
    ~frmInventurArtikel() override;

    void Form_Load();
    void LoadWarenGruppen();
    void LoadEinheiten();
    void LoadVEEinheiten();
    void InitGUI();
    void LoadArtikelDaten();
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    struct Loaded
    {
        QString text;        // the field's text as shown after loading
        ado::Variant stored; // the column's value behind it
    };
    platform::ui::CaptionEdit *field(const char *name, const QString &caption, int maxLength);
    // The values of a main-database column in use, Nulls left out.
    void fillList(platform::ui::CaptionEdit *list, const char *column);
    bool untouched(const platform::ui::CaptionEdit *field) const;
    // The stored value behind a field left as loaded, else the value typed.
    double numberIn(const platform::ui::CaptionEdit *field) const;
    static double typedNumber(const platform::ui::CaptionEdit *field);
    bool refuse(bool failed, const char *message, platform::ui::CaptionEdit *focus);

    frmInventur &m_window;
    VyxWizardControls::WizardPane *m_wizPane = nullptr;
    platform::ui::CaptionEdit *m_sevEAN = nullptr;
    platform::ui::CaptionEdit *m_sevWarenGruppe = nullptr;
    platform::ui::CaptionEdit *m_sevBezeichnung = nullptr;
    platform::ui::CaptionEdit *m_sevLangText = nullptr;
    platform::ui::CaptionEdit *m_sevZusatz[3] = {};
    platform::ui::CaptionEdit *m_sevMenge = nullptr;
    platform::ui::CaptionEdit *m_sevEinheit = nullptr;
    platform::ui::CaptionEdit *m_sevVEEinheit = nullptr;
    platform::ui::CaptionEdit *m_sevVEMenge = nullptr;
    platform::ui::TabStrip *m_sevRegister = nullptr;
    QLabel *m_lblInfo = nullptr;
    platform::ui::CaptionEdit *m_sevSteuerSatz = nullptr;
    platform::ui::CaptionEdit *m_sevEKPreis = nullptr;
    platform::ui::CaptionEdit *m_sevVKPreis[3] = {};
    platform::ui::Button *m_cmdOK = nullptr;
    platform::ui::Button *m_cmdCancel = nullptr;
    QHash<const platform::ui::CaptionEdit *, Loaded> m_loaded;
};
