#pragma once

#include "partners/KontaktSuche.h"

// "Suchen" for a supplier: the term against the number, the own customer number at the
// supplier (as a whole value), the company, addition, contact, street, postcode (at its start),
// town, country and e-mail; the preview on two tabs; "Über&nehmen" gives "LIEFERANT|<nr>".
class frmLieferantenSearch : public KontaktSuche
{
    Q_OBJECT
public:
    explicit frmLieferantenSearch(QWidget *owner = nullptr);

    static Line SearchLine();
};
