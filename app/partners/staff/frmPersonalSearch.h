#pragma once

#include "partners/KontaktSuche.h"

// "Suchen" for a staff member: the term, with its surrounding blanks, against the number, the
// name, first name, street, postcode (at its start), town, country and e-mail; the rows listed
// as "Name, Vorname"; the preview on one tab; "Über&nehmen" gives "PERSONAL|<nr>".
class frmPersonalSearch : public KontaktSuche
{
    Q_OBJECT
public:
    explicit frmPersonalSearch(QWidget *owner = nullptr);

    static Line SearchLine();
};
