/*
 * Looks the supplier list up by its form name and casts it to the interface.
 */
#include "LieferantenListe.h"

#include <Windows.h>

#include <QWidget>

LieferantenListe::~LieferantenListe() = default;

LieferantenListe *LieferantenListe::Find()
{
    return dynamic_cast<LieferantenListe *>(platform::ui::FormByName(QStringLiteral("frmLieferanten")));
}
