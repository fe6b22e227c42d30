/*
 * Sets up the shared dialog for a withdrawal; bEntnahmeBank must be set beforehand.
 */
#include "frmKassenEntnahme.h"

frmKassenEntnahme::frmKassenEntnahme(QWidget *owner)
    : KassenBewegungDialog(owner, QStringLiteral("frmKassenEntnahme"), QStringLiteral("Kassenentnahme"),
                           gKassenBewegung.bEntnahmeBank)
{
}
