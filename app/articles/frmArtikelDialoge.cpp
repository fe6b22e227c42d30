// The window's hand-overs to its dialogs: each fills the dialog's record as the calling routine
// wants it and shows the dialog modally over the main window.
#include "frmArtikel.h"

#include "common/Globals.h"
#include "common/frmInputBox.h"
#include "shell/frmMDIMain.h"

#include <DialogSeam.h>

namespace {

bool notYet(const QString &what)
{
    platform::ui::MsgBox(QStringLiteral("%1 steht noch nicht zur Verfügung.").arg(what), platform::ui::vbInformation,
                         QStringLiteral("Systemmeldung..."));
    return false;
}

} // namespace

bool frmArtikel::ShowInputBox()
{
    frmInputBox(&m_main).exec();
    return gInputBox.bOK;
}

bool frmArtikel::ShowMoveToWarenGruppe(QString &)
{
    return notYet(QStringLiteral("Das Verschieben in eine Warengruppe"));
}

bool frmArtikel::ShowSteuerSaetze(double &, double &, bool &)
{
    return notYet(QStringLiteral("Das Ändern der Steuersätze"));
}

int frmArtikel::ShowArtikelDetail(bool, bool)
{
    notYet(QStringLiteral("Der Artikeldialog"));
    return 0;
}

int frmArtikel::ShowArtikelLieferant(bool, double)
{
    notYet(QStringLiteral("Der Dialog der Bestelldaten"));
    return 0;
}

bool frmArtikel::ShowArtikelSerienNummer()
{
    return notYet(QStringLiteral("Der Seriennummerndialog"));
}

void frmArtikel::DeleteWarenGruppe()
{
    notYet(QStringLiteral("Das Löschen einer Warengruppe"));
}
