/*
 * Sets up the shared cash movement dialog for a deposit.
 */
#include "frmKassenEinlage.h"

frmKassenEinlage::frmKassenEinlage(QWidget *owner)
    : KassenBewegungDialog(owner, QStringLiteral("frmKassenEinlage"), QStringLiteral("Kasseneinlage"), false)
{
}
